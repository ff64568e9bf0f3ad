// The class's CSV files: a list of children as spreadsheets write it
// (header names, empty rows, encodings, a longer list imported again, names
// that would show wrongly), and the export a spreadsheet opens as it is.

#include "groep/csvimport.h"
#include "groep/groepexport.h"

#include <QTest>

using namespace tobbelwerk;
using namespace tobbelwerk::groep;

namespace {

// The class a list is imported into: Emma (kip, 7) and Zoë (ezel, 8).
ClassList existingClass()
{
    // The empty first field is the id; with kip and ezel and the numbers 7 and 8 taken, the rows
    // about a taken sign, a renamed child and a number of another child have something to collide
    // with.
    ClassList list;
    list.add({{}, QStringLiteral("Emma"), QStringLiteral("kip"), QStringLiteral("7")});
    list.add({{}, QStringLiteral("Zoë"), QStringLiteral("ezel"), QStringLiteral("8")});
    return list;
}

// Every child made here has the picture hond; the number stays empty unless given, as for Bram in
// the export.
Child child(const QString &id, const QString &name, const QString &number = {})
{
    return {id, name, QStringLiteral("hond"), number};
}

// A right check of the word kip in theme lente on pc-1, timed by `ms`; the attempt is never set
// here, and the exported rows show 1 for it. Without `exercise` the record keeps its own value,
// which the export writes as schrijven.
CheckRecord check(const QString &childId, const QString &when, qint64 ms, const QString &exercise = {})
{
    CheckRecord r;
    r.id = newRecordId();
    r.childId = childId;
    // Parsed as ISO 8601; the export sorts each child's rows by this value and writes its date and
    // its time as two fields.
    r.when = QDateTime::fromString(when, Qt::ISODate);
    r.computer = QStringLiteral("pc-1");
    r.theme = QStringLiteral("lente");
    r.word = QStringLiteral("kip");
    r.answer = QStringLiteral("kip");
    r.right = true;
    r.milliseconds = ms;
    if (!exercise.isEmpty())
        r.exercise = exercise;
    return r;
}

// Two fixed 32-character ids let the expected rows name the children; the third id used in the
// export test belongs to no child in the list.
const QString kAnna = QStringLiteral("a0000000000000000000000000000001");
const QString kBram = QStringLiteral("b0000000000000000000000000000002");

}  // namespace

class TestGroepCsv : public QObject
{
    Q_OBJECT

private slots:
    void importAsSpreadsheetsWriteIt_data();
    void importAsSpreadsheetsWriteIt();
    void importSummaryInOneSentence_data();
    void importSummaryInOneSentence();
    void exportRowsByChildThenTime();
    void exportSecondsRounding_data();
    void exportSecondsRounding();
    void formulaApostrophe_data();
    void formulaApostrophe();
};

void TestGroepCsv::importAsSpreadsheetsWriteIt_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // "name/sign/number" per child added and then "+N" for the rows that were
    // children of the class already; or the parts of the reason.
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("ok");

    // Rows holding only separators, or nothing at all, are skipped rather than refused; Ali's
    // empty picture gets hond and her number stays empty.
    QTest::newRow("trailing empty rows") << QByteArray("naam;plaatje;nummer\r\nAli;;\r\n;;\r\n\r\n;;\r\n")
                                         << QStringList{"Ali/hond/", "+0"} << true;
    // Without a header the columns are taken as name, picture, number; here the separator is a
    // comma.
    QTest::newRow("commas, trailing ,,") << QByteArray("Ali,bal,3\n,,\n\n") << QStringList{"Ali/bal/3", "+0"} << true;
    // Header names are matched whatever their case and wherever they stand; an unknown column such
    // as Achternaam is ignored, and Bo's empty picture becomes hond.
    QTest::newRow("header in another order, capitals, extra column")
        << QByteArray("Leerlingnummer;Achternaam;PLAATJE;Roepnaam\n12;Yilmaz;vis;Ali\n13;de Vries;;Bo\n")
        << QStringList{"Ali/vis/12", "Bo/hond/13", "+0"} << true;
    QTest::newRow("voornaam and nummer") << QByteArray("Voornaam,Nummer\nAli,3\n") << QStringList{"Ali/hond/3", "+0"}
                                         << true;
    QTest::newRow("roepnaam wins over voornaam")
        << QByteArray("voornaam;roepnaam\nAlexander;Lex\n") << QStringList{"Lex/hond/", "+0"} << true;
    // Without a picture column the pictures are handed out in turn: hond for the first child, auto
    // for the second.
    QTest::newRow("names only") << QByteArray("Ali\nBo\n") << QStringList{"Ali/hond/", "Bo/auto/", "+0"} << true;
    // The byte order mark and the quotes around the header word still let it be recognised, so
    // Naam is not imported as a child.
    QTest::newRow("names only, header") << QByteArray("\xEF\xBB\xBF\"Naam\"\nAli\n") << QStringList{"Ali/hond/", "+0"}
                                        << true;
    // A tab works as a separator as well.
    QTest::newRow("tabs") << QByteArray("naam\tplaatje\nAli\tbal\n") << QStringList{"Ali/bal/", "+0"} << true;
    QTest::newRow("CR LF, error on line 3")
        << QByteArray("Ali\r\nBo\r\nC@t\r\nDirk\r\n") << QStringList{"Regel 3:", "letters"} << false;
    QTest::newRow("CR LF and an empty line, error on line 4")
        << QByteArray("Ali\r\n\r\nBo\r\nAli\r\n") << QStringList{"Regel 4:", "regel 1"} << false;
    // Bytes that are not UTF-8 anywhere in the file are read as windows-1252, giving the accented
    // names of the expected list.
    QTest::newRow("pure windows-1252") << QByteArray("Chlo\xE9\nRen\xE9;zon\n")
                                       << QStringList{"Chloé/hond/", "René/zon/", "+0"} << true;
    // One stray windows byte in an otherwise UTF-8 file is refused at its line rather than reading
    // the whole file as windows-1252; a byte order mark decides for UTF-8 in the same way.
    QTest::newRow("utf-8 with one windows byte")
        << QByteArray("\xC3\x9Cmit\nBo\nChlo\xE9\n") << QStringList{"Regel 3:", "UTF-8"} << false;
    QTest::newRow("byte order mark and a windows byte") << QByteArray("\xEF\xBB\xBF"
                                                                      "Ali\nRen\xE9\n")
                                                        << QStringList{"Regel 2:", "UTF-8"} << false;
    QTest::newRow("stored in NFC") << QByteArray("Chloe\xCC\x81\n") << QStringList{"Chloé/hond/", "+0"} << true;
    QTest::newRow("NFC and NFD twins") << QByteArray("Chlo\xC3\xA9\nBo\nChloe\xCC\x81\n")
                                       << QStringList{"Regel 3:", "regel 1"} << false;
    // A name mixing Latin with Cyrillic or Greek letters is refused, while a name all in Cyrillic
    // is accepted as it stands.
    QTest::newRow("latin and cyrillic mixed")
        << QByteArray("Anna\n\xD0\x90nna\n") << QStringList{"Regel 2:", "Latijnse en Cyrillische"} << false;
    QTest::newRow("latin and greek mixed")
        << QByteArray("\xCE\x9Fscar\n") << QStringList{"Regel 1:", "Griekse"} << false;
    QTest::newRow("all cyrillic is a name")
        << QByteArray("\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0\n") << QStringList{"Анна/hond/", "+0"} << true;
    // Characters that draw nothing are refused with niet te zien, whether alone on a line or
    // inside a name.
    QTest::newRow("hangul filler") << QByteArray("Ali\n\xE3\x85\xA4\n") << QStringList{"Regel 2:", "niet te zien"}
                                   << false;
    QTest::newRow("zero width space") << QByteArray("A\xE2\x80\x8Bli\n") << QStringList{"Regel 1:", "niet te zien"}
                                      << false;
    // Three combining marks on one letter are refused with a reason naming 2 tekens; the two-mark
    // name below is accepted.
    QTest::newRow("three marks on a letter")
        << QByteArray("Ali\nBa\xCC\x81\xCC\x82\xCC\x83s\n") << QStringList{"Regel 2:", "2 tekens"} << false;
    QTest::newRow("two marks on a letter")
        << QByteArray("Ngh\xE1\xBB\x87\n") << QStringList{"Nghệ/hond/", "+0"} << true;
    // emma and ZOË match the class's Emma and Zoë whatever their case, so they count as +2 and
    // only Ali is added; their empty numbers do not stop the match.
    QTest::newRow("longer list again") << QByteArray("naam;nummer\nemma;\nZO\xC3\x8B;\nAli;\n")
                                       << QStringList{"Ali/hond/", "+2"} << true;
    // The class's own list imported again adds nobody, so the expected list holds only the count.
    QTest::newRow("the same list again") << QByteArray("Emma\nZo\xC3\xAB\n") << QStringList{"+2"} << true;
    // Zoë written decomposed still finds the class's Zoë.
    QTest::newRow("a name of the class in NFD")
        << QByteArray("Zoe\xCC\x88\nAli\n") << QStringList{"Ali/hond/", "+1"} << true;
    // Number 7 belongs to Emma, so Emmaatje counts as a child already in the class instead of a
    // new one.
    QTest::newRow("renamed in the class, same number")
        << QByteArray("naam;nummer\nEmmaatje;7\nAli;9\n") << QStringList{"Ali/hond/9", "+1"} << true;
    // The name points to Emma and number 8 to Zoë; the row is refused with both names instead of
    // one being chosen.
    QTest::newRow("name of one, number of another")
        << QByteArray("naam;nummer\nEmma;8\n") << QStringList{"Regel 2:", "Emma", "Zoë"} << false;
    QTest::newRow("one child by name and by number")
        << QByteArray("naam;nummer\nEmma;\nEm;7\n") << QStringList{"Regel 3:", "Emma", "regel 2"} << false;
    QTest::newRow("a number twice") << QByteArray("naam;nummer\nAli;5\nBo;5\n")
                                    << QStringList{"Regel 3:", "leerlingnummer 5"} << false;
    // A picture in the file that a child of the class already has is refused with the name of that
    // child.
    QTest::newRow("a sign taken in the class") << QByteArray("Ali;kip\n") << QStringList{"Regel 1:", "Emma"} << false;
    QTest::newRow("header without a name column")
        << QByteArray("nummer;plaatje\n7;vis\n") << QStringList{"Regel 1:", "geen kolom"} << false;
    // A row with a number but no name is refused, not skipped as an empty row would be.
    QTest::newRow("a row without a name")
        << QByteArray("naam;nummer\nAli;1\n;2\n") << QStringList{"Regel 3:", "naam"} << false;
    // A header followed only by empty rows leaves nothing to add, and that is refused as geen
    // kinderen.
    QTest::newRow("header only") << QByteArray("Roepnaam;Leerlingnummer\r\n;;\r\n") << QStringList{"geen kinderen"}
                                 << false;
}

// A list as a spreadsheet saves it: children added once, the header never
// a child, the class's own children found again; a bad row refuses all
// with its line.
void TestGroepCsv::importAsSpreadsheetsWriteIt()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    QFETCH(bool, ok);
    // readClassCsv weighs the bytes against the class: a good result carries the new children and
    // the count of rows already in the class, a refused one its reason.
    const Checked<ClassImport> read = readClassCsv(bytes, existingClass());
    // The reason is printed when ok differs, so an unexpected refusal shows its text.
    QVERIFY2(read.ok() == ok, qPrintable(read.reason()));
    if (!ok) {
        for (const QString &part : expected)
            QVERIFY2(read.reason().contains(part), qPrintable(read.reason()));
        // Each reason is one sentence ending in a full stop, as the teacher reads it.
        QVERIFY(read.reason().endsWith(u'.'));
        return;
    }
    QStringList got;
    // Added children in file order, then the count as +N, so one comparison checks names,
    // pictures, numbers and count together.
    for (const Child &added : read.value().added)
        got << added.name + u'/' + added.sign + u'/' + added.number;
    got << QStringLiteral("+%1").arg(read.value().alreadyInClass);
    QCOMPARE(got, expected);
}

void TestGroepCsv::importSummaryInOneSentence_data()
{
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("already");
    QTest::addColumn<QString>("text");
    // The words follow the numbers: 1 gives kind and stond, 0 already drops the second clause, and
    // 0 added gives niemand with the number already in the class.
    QTest::newRow("longer list") << 3 << 22 << QStringLiteral("3 kinderen toegevoegd; 22 stonden al in de groep.");
    QTest::newRow("one and one") << 1 << 1 << QStringLiteral("1 kind toegevoegd; 1 stond al in de groep.");
    QTest::newRow("new class") << 2 << 0 << QStringLiteral("Er zijn 2 kinderen toegevoegd.");
    QTest::newRow("one child") << 1 << 0 << QStringLiteral("Er is 1 kind toegevoegd.");
    QTest::newRow("nothing new") << 0 << 5
                                 << QStringLiteral("Er is niemand toegevoegd: alle 5 kinderen stonden al in de groep.");
}

void TestGroepCsv::importSummaryInOneSentence()
{
    QFETCH(int, added);
    QFETCH(int, already);
    QFETCH(QString, text);
    ClassImport import;
    import.added.resize(added);
    import.alreadyInClass = already;
    QCOMPARE(importSummary(import), text);
}

// The header names, the exercise after the theme (a record without one is
// of the word exercise), children in the list's order, each child's rows
// in time order whatever order the records came in.
void TestGroepCsv::exportRowsByChildThenTime()
{
    // The list's order, Anna then Bram, is the order of the children in the export.
    ClassList list;
    list.insertAsRead(child(kAnna, QStringLiteral("Anna"), QStringLiteral("12")));
    list.insertAsRead(child(kBram, QStringLiteral("Bram")));
    // The records come shuffled: Bram first, Anna's in no time order, and two of hers one second
    // apart, so the sort has to look at seconds.
    const QList<CheckRecord> records = {
        check(kBram, QStringLiteral("2026-03-02T10:00:00"), 1000, exercises::plakken),
        check(kAnna, QStringLiteral("2026-03-03T09:00:00"), 2000, exercises::hakken),
        check(QStringLiteral("c0000000000000000000000000000003"), QStringLiteral("2026-03-01T09:00:00"), 1),
        check(kAnna, QStringLiteral("2026-03-02T09:00:05"), 3000),
        check(kAnna, QStringLiteral("2026-03-02T09:00:04"), 4000, exercises::beginklank),
    };
    // Rows end in CR LF, so splitting on LF leaves a CR at the end of each row and an empty last
    // piece.
    const QList<QByteArray> rows = exportCsv(list, records).split('\n');
    // The header opens with a byte order mark and uses ; as separator; the record of the unknown
    // third id has no row; Bram's missing number is an empty field; 4000 ms gives 4,0 with a
    // decimal comma; fout stays empty because every answer was right.
    QCOMPARE(
        rows,
        (QList<QByteArray>{
            "\xEF\xBB\xBFkind;nummer;datum;tijd;computer;thema;oefening;woord;antwoord;goed;poging;seconden;fout\r",
            "Anna;12;2026-03-02;09:00:04;pc-1;lente;beginklank;kip;kip;ja;1;4,0;\r",
            "Anna;12;2026-03-02;09:00:05;pc-1;lente;schrijven;kip;kip;ja;1;3,0;\r",
            "Anna;12;2026-03-03;09:00:00;pc-1;lente;hakken;kip;kip;ja;1;2,0;\r",
            "Bram;;2026-03-02;10:00:00;pc-1;lente;plakken;kip;kip;ja;1;1,0;\r",
            "",
        }));
}

void TestGroepCsv::exportSecondsRounding_data()
{
    QTest::addColumn<qint64>("milliseconds");
    QTest::addColumn<QByteArray>("seconds");
    // Milliseconds become seconds with one decimal, rounded half up: 12 349 ms is 12.349 s, giving
    // 12,3; 12 350 ms gives 12,4; 99 950 ms carries over to 100,0.
    QTest::newRow("12.34") << qint64(12'340) << QByteArray("12,3");
    QTest::newRow("12.349") << qint64(12'349) << QByteArray("12,3");
    QTest::newRow("12.35 half up") << qint64(12'350) << QByteArray("12,4");
    QTest::newRow("0.05 half up") << qint64(50) << QByteArray("0,1");
    QTest::newRow("0.049") << qint64(49) << QByteArray("0,0");
    QTest::newRow("0") << qint64(0) << QByteArray("0,0");
    QTest::newRow("99.95 to the next whole") << qint64(99'950) << QByteArray("100,0");
    // A whole day, 86 400 000 ms, is written with no thousands separator.
    QTest::newRow("24 hours") << qint64(86'400'000) << QByteArray("86400,0");
}

void TestGroepCsv::exportSecondsRounding()
{
    QFETCH(qint64, milliseconds);
    QFETCH(QByteArray, seconds);
    ClassList list;
    list.insertAsRead(child(kAnna, QStringLiteral("Anna")));
    const QList<QByteArray> rows =
        exportCsv(list, {check(kAnna, QStringLiteral("2026-03-02T09:00:00"), milliseconds)}).split('\n');
    // The header, the one record's row, and the empty piece after the last CR LF.
    QCOMPARE(rows.size(), 3);
    // seconden is the last field but one (fout follows, empty here).
    const QList<QByteArray> fields = rows[1].split(';');
    // fout is empty, so the last field holds only the CR of the line end.
    QCOMPARE(fields.constLast(), QByteArray("\r"));
    QCOMPARE(fields.at(fields.size() - 2), seconds);
}

void TestGroepCsv::formulaApostrophe_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    // Text starting with =, +, -, @, tab or CR gets a leading apostrophe, so a spreadsheet shows
    // it as text.
    QTest::newRow("=") << QStringLiteral("=1+1") << QStringLiteral("'=1+1");
    QTest::newRow("+") << QStringLiteral("+31 6") << QStringLiteral("'+31 6");
    QTest::newRow("-") << QStringLiteral("-3") << QStringLiteral("'-3");
    QTest::newRow("@") << QStringLiteral("@SOM(A1)") << QStringLiteral("'@SOM(A1)");
    QTest::newRow("tab") << QStringLiteral("\t=1") << QStringLiteral("'\t=1");
    // A CR, a ; separator, a quote or a line feed puts the whole field in quotes, with inner
    // quotes doubled; the apostrophe goes inside the quotes.
    QTest::newRow("carriage return, quoted") << QStringLiteral("\r=1") << QStringLiteral("\"'\r=1\"");
    QTest::newRow("= and ; quoted") << QStringLiteral("=A1;B1") << QStringLiteral("\"'=A1;B1\"");
    // An = after the first character is left alone.
    QTest::newRow("= later") << QStringLiteral("a=b") << QStringLiteral("a=b");
    QTest::newRow("quotes doubled") << QStringLiteral("\"x\"") << QStringLiteral("\"\"\"x\"\"\"");
    QTest::newRow("line feed") << QStringLiteral("a\nb") << QStringLiteral("\"a\nb\"");
    // An empty text stays empty, with no quotes and no apostrophe.
    QTest::newRow("empty") << QString() << QString();
}

// What a spreadsheet would run as a formula gets a leading apostrophe.
void TestGroepCsv::formulaApostrophe()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    QCOMPARE(csvField(text), field);
}

QTEST_GUILESS_MAIN(TestGroepCsv)
#include "tst_groepcsv.moc"
