// The class: its rules, the CSV import, the check records in a class folder
// shared by several computers, the unit rule and the command line.

#include "groep/checkrecord.h"
#include "groep/classfolder.h"
#include "groep/classlist.h"
#include "groep/csvimport.h"
#include "groep/groepcommand.h"
#include "groep/groepexport.h"
#include "groep/linefile.h"
#include "groep/progress.h"
#include "groep/recorder.h"
#include "groep/signs.h"

#include <QDirIterator>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace tobbelwerk::groep;
using tobbelwerk::Checked;

namespace {

const ComputerIdentity kPcA{QStringLiteral("aaaaaaaaaaaaaaaa"), QStringLiteral("lokaal-a")};
const ComputerIdentity kPcB{QStringLiteral("bbbbbbbbbbbbbbbb"), QStringLiteral("lokaal-b")};

// The environment variable that makes this program a writer of records for
// the tests that need more than one process.
constexpr char kWriterVariable[] = "TST_GROEP_WRITER";

CheckRecord check(const QString &childId, const QString &word, bool right, int attempt = 1,
                  const QDateTime &when = QDateTime(QDate(2026, 3, 2), QTime(9, 15, 30)))
{
    CheckRecord r;
    r.childId = childId;
    r.when = when;
    r.theme = QStringLiteral("lente");
    r.word = word;
    r.answer = right ? word : word.left(word.size() - 1);
    r.right = right;
    r.attempt = attempt;
    r.milliseconds = 12345;
    return r;
}

// A class folder with the given children, written as this program does.
ClassList makeClass(const ClassFolder &folder, const QStringList &names)
{
    ClassList list;
    for (const QString &name : names) {
        Child child;
        child.name = name;
        [&] { QVERIFY2(list.add(child).isEmpty(), qPrintable(name)); }();
    }
    QDir().mkpath(folder.path());
    [&] { QCOMPARE(folder.addChildren(list.children()), QString()); }();
    return list;
}

// Every byte of every file below `folder`.
QByteArray allBytes(const QString &folder)
{
    QByteArray bytes;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        bytes += path.toUtf8() + '\n';
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll();
    }
    return bytes;
}

// Run as a child process: appends records through a FolderRecorder.
// Arguments in the variable: folder, computer id, child id, count (0: until
// killed, printing each record's id once it is handed to the kernel).
int runWriter(const QString &spec)
{
    const QStringList parts = spec.split(u'|');
    if (parts.size() != 5)
        return 3;
    const ClassFolder folder(parts[0], {parts[1], QStringLiteral("pc-") + parts[1].left(4)});
    FolderRecorder recorder(folder, parts[4]);
    const int count = parts[3].toInt();
    for (int i = 0; count == 0 || i < count; ++i) {
        CheckRecord r = check(parts[2], QStringLiteral("kip"), i % 2 == 0, 1 + i % 3, QDateTime::currentDateTime());
        r.id = newRecordId();
        recorder.record(r);
        if (count == 0) {
            recorder.flush();
            std::printf("%llx\n", static_cast<unsigned long long>(r.id));
            std::fflush(stdout);
        }
    }
    recorder.flush();
    return recorder.waiting() == 0 ? 0 : 4;
}

}  // namespace

class TestGroep : public QObject
{
    Q_OBJECT

private slots:
    void classListRules();
    void csvImport_data();
    void csvImport();
    void recordsRoundTrip();
    void recordLineRefusals_data();
    void recordLineRefusals();
    void mastery_data();
    void mastery();
    void summary();
    void threeComputersAppend();
    void killDuringAppends();
    void tornLineCostsOneRecord();
    void unreachableFolderQueues();
    void damagedFilesReadWhatCan();
    void twoComputersChangeOneChild();
    void removeChildLeavesNoTrace();
    void eraseOldResults();
    void computerIdentityAfterCloning();
    void classFolderChoice();
    void commandLine_data();
    void commandLine();
    void commandLineImportAndExport();
    void programRunsTheCommands();
};

void TestGroep::classListRules()
{
    ClassList list;
    Child emma;
    emma.name = QStringLiteral("  Emma   de  Vries ");
    QCOMPARE(list.add(emma), QString());
    QCOMPARE(list.children()[0].name, QStringLiteral("Emma de Vries"));
    QCOMPARE(list.children()[0].sign, QStringLiteral("hond"));  // the first sign proposed
    Child sam;
    sam.name = QStringLiteral("Sam");
    QCOMPARE(list.add(sam), QString());
    QCOMPARE(list.children()[1].sign, QStringLiteral("auto"));  // a different one
    const QString emmaId = list.children()[0].id;
    const QString samId = list.children()[1].id;
    QVERIFY(isChildId(emmaId) && emmaId != samId);

    // Names: capitals do not make another child; letters only at the start.
    Child again;
    again.name = QStringLiteral("emma DE vries");
    QVERIFY(list.add(again).contains(QStringLiteral("al een kind")));
    for (const QString &bad : {QStringLiteral(""), QStringLiteral("=SOM(A1)"), QStringLiteral("Tim<b>"),
                               QStringLiteral("Jan1"), QString(31, u'a')}) {
        Child c;
        c.name = bad;
        QVERIFY2(!list.add(c).isEmpty(), qPrintable(bad));
    }
    for (const QString &good : {QStringLiteral("Anne-Fleur"), QStringLiteral("D'Angelo"), QStringLiteral("IJsbrand"),
                                QStringLiteral("Zoë"), QStringLiteral("Sam B.")}) {
        Child c;
        c.name = good;
        QVERIFY2(list.add(c).isEmpty(), qPrintable(good));
    }

    // Signs: one per child, changeable to a free one only.
    QVERIFY(list.setSign(samId, QStringLiteral("hond")).contains(QStringLiteral("Emma de Vries")));
    QVERIFY(!list.setSign(samId, QStringLiteral("draak")).isEmpty());
    QCOMPARE(list.setSign(samId, QStringLiteral("ezel")), QString());
    QCOMPARE(list.find(samId)->sign, QStringLiteral("ezel"));
    QVERIFY(!list.setNumber(samId, QStringLiteral("12 34")).isEmpty());
    QCOMPARE(list.setNumber(samId, QStringLiteral(" 20451 ")), QString());
    QCOMPARE(list.find(samId)->number, QStringLiteral("20451"));
    QVERIFY(!list.rename(samId, QStringLiteral("Emma de Vries")).isEmpty());
    QCOMPARE(list.rename(samId, QStringLiteral("Sammie")), QString());
    QCOMPARE(list.remove(samId), QString());
    QVERIFY(!list.remove(samId).isEmpty());
    QVERIFY(!list.rename(samId, QStringLiteral("Sam")).isEmpty());

    // A full class: forty children, forty different signs, then no more.
    ClassList full;
    for (int i = 0; i < 40; ++i) {
        Child c;
        c.name = QStringLiteral("Kind ") + QChar(u'a' + i % 26) + QChar(u'a' + i / 26);
        QCOMPARE(full.add(c), QString());
    }
    const QStringList taken = full.takenSigns();
    QCOMPARE(QSet<QString>(taken.begin(), taken.end()).size(), 40);
    Child one;
    one.name = QStringLiteral("Nog een");
    QVERIFY(!full.add(one).isEmpty());
}

void TestGroep::csvImport_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");  // "name/sign/number" per child, or the reason's start
    QTest::addColumn<bool>("ok");

    QTest::newRow("utf-8 with bom, header, ;")
        << QByteArray("\xEF\xBB\xBFnaam;plaatje;nummer\r\nZo\xC3\xAB;vis;1001\r\nChlo\xC3\xA9;;\r\n\r\nBram\r\n")
        << QStringList{"Zoë/vis/1001", "Chloé/hond/", "Bram/auto/"} << true;
    QTest::newRow("windows-1252, commas") << QByteArray("Zo\xEB,ezel\nIJsbrand,,42\nRen\xE9\n")
                                          << QStringList{"Zoë/ezel/", "IJsbrand/hond/42", "René/auto/"} << true;
    QTest::newRow("quoted fields") << QByteArray("\"Sam B.\";\"bal\"\n\"Anne-Fleur\";zon;\"7\"\n")
                                   << QStringList{"Sam B./bal/", "Anne-Fleur/zon/7"} << true;
    QTest::newRow("quote inside a name") << QByteArray("Ali\n\"Sam \"\"B\"\"\";bal\n") << QStringList{"Regel 2:"}
                                         << false;
    QTest::newRow("a sign given later is not proposed earlier")
        << QByteArray("Ali\nBo;hond\n") << QStringList{"Ali/auto/", "Bo/hond/"} << true;
    QTest::newRow("unknown sign") << QByteArray("Ali;hond\nBo;draak\n") << QStringList{"Regel 2:", "draak"} << false;
    QTest::newRow("same name twice") << QByteArray("naam\nAli\n\nali\n") << QStringList{"Regel 4:", "Ali"} << false;
    QTest::newRow("same sign twice") << QByteArray("Ali;vis\nBo;vis\n") << QStringList{"Regel 2:", "vis"} << false;
    QTest::newRow("name like a formula") << QByteArray("=HYPERLINK(\"x\")\n") << QStringList{"Regel 1:"} << false;
    QTest::newRow("four columns") << QByteArray("Ali;vis;1;extra\n") << QStringList{"Regel 1:", "drie kolommen"}
                                  << false;
    QTest::newRow("unclosed quote") << QByteArray("Ali\n\"Bo;vis\n") << QStringList{"Regel 2:"} << false;
    QTest::newRow("bad number") << QByteArray("Ali;vis;12/34\n") << QStringList{"Regel 1:", "leerlingnummer"} << false;
    QTest::newRow("header only") << QByteArray("naam;plaatje;nummer\n") << QStringList{"geen kinderen"} << false;
    QTest::newRow("binary") << QByteArray("PK\x03\x04\0\0", 6) << QStringList{"geen CSV"} << false;
    QTest::newRow("already in the class") << QByteArray("Bram\nEmma;vis\n") << QStringList{"Bram/hond/"} << true;
}

void TestGroep::csvImport()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    QFETCH(bool, ok);
    ClassList existing;
    Child emma;
    emma.name = QStringLiteral("Emma");
    emma.sign = QStringLiteral("kip");
    QCOMPARE(existing.add(emma), QString());

    const Checked<ClassImport> read = readClassCsv(bytes, existing);
    QVERIFY2(read.ok() == ok, qPrintable(read.reason()));
    if (!ok) {
        for (const QString &part : expected)
            QVERIFY2(read.reason().contains(part), qPrintable(read.reason()));
        QVERIFY(read.reason().endsWith(u'.'));
        return;
    }
    QStringList got;
    for (const Child &child : read.value().added)
        got << child.name + u'/' + child.sign + u'/' + child.number;
    QCOMPARE(got, expected);
}

void TestGroep::recordsRoundTrip()
{
    QTemporaryDir dir;
    const ClassFolder folder(dir.filePath(QStringLiteral("klas")), kPcA);
    const ClassList list =
        makeClass(folder, {QStringLiteral("Zoë"), QStringLiteral("René"), QStringLiteral("IJsbrand")});
    const ClassRead read = folder.readClass();
    QCOMPARE(read.problems, QStringList());
    QStringList names;
    for (const Child &child : read.list.children())
        names << child.name;
    QCOMPARE(names, (QStringList{"IJsbrand", "René", "Zoë"}));

    QCOMPARE(list.size(), 3);
    CheckRecord r = check(read.list.children()[2].id, QStringLiteral("ijs"), false, 2,
                          QDateTime(QDate(2026, 11, 30), QTime(13, 5, 9, 250), Qt::OffsetFromUTC, 3600));
    r.id = newRecordId();
    r.computer = QStringLiteral("lokaal\t2 \\ é");
    r.ownTheme = true;
    r.theme = QStringLiteral("Herfst; bladeren \"ë\"");
    r.answer = QStringLiteral("ijz");
    r.milliseconds = 8449;
    r.listenedAgain = true;
    QVERIFY(folder.appendRecord(r));
    CheckRecord later = check(r.childId, QStringLiteral("zee"), true, 1, r.when.addSecs(60));
    later.id = newRecordId();
    later.computer = QStringLiteral("lokaal-a");
    QVERIFY(folder.appendRecord(later));

    const RecordsRead back = folder.readRecords(read.list);
    QCOMPARE(back.problems, QStringList());
    QCOMPARE(back.records.size(), 2);
    const CheckRecord &got = back.records[0].id == r.id ? back.records[0] : back.records[1];
    QCOMPARE(got.id, r.id);
    QCOMPARE(got.childId, r.childId);
    QCOMPARE(got.when, r.when);
    QCOMPARE(got.when.offsetFromUtc(), 3600);
    QCOMPARE(got.computer, QStringLiteral("lokaal 2 \\ é"));  // no control characters kept
    QCOMPARE(got.ownTheme, true);
    QCOMPARE(got.theme, r.theme);
    QCOMPARE(got.word, r.word);
    QCOMPARE(got.answer, r.answer);
    QCOMPARE(got.right, false);
    QCOMPARE(got.attempt, 2);
    QCOMPARE(got.milliseconds, 8449);
    QCOMPARE(got.listenedAgain, true);

    // The export: BOM, the header, the row as a Dutch spreadsheet reads it.
    const QByteArray csv = exportCsv(read.list, back.records);
    QVERIFY(csv.startsWith(
        "\xEF\xBB\xBFkind;nummer;datum;tijd;computer;thema;oefening;woord;antwoord;goed;poging;seconden\r\n"));
    const QList<QByteArray> rows = csv.mid(3).split('\n');
    QCOMPARE(rows.size(), 4);  // header, two rows, the empty rest after the last line end
    QCOMPARE(
        QString::fromUtf8(rows[1]),
        QStringLiteral(
            "Zoë;;2026-11-30;13:05:09;lokaal 2 \\ é;\"Herfst; bladeren \"\"ë\"\"\";schrijven;ijs;ijz;nee;2;8,4\r"));
    QVERIFY(rows[2].startsWith("Zo\xC3\xAB;;2026-11-30;13:06:09;lokaal-a;lente;schrijven;zee;zee;ja;1;12,3"));
    QCOMPARE(csvField(QStringLiteral("=1+1")), QStringLiteral("'=1+1"));
}

void TestGroep::recordLineRefusals_data()
{
    QTest::addColumn<QByteArray>("line");
    const QByteArray good = "1\tab12\t2026-03-02T09:15:30.000+01:00\tpc\ti\tlente\tkip\tkip\t1\t1\t1500\t0";
    QTest::newRow("good") << good;
    QTest::newRow("newer version") << QByteArray(good).replace(0, 1, "2");
    QTest::newRow("torn") << good.left(good.size() - 6);
    QTest::newRow("extra field") << good + "\thakken\tx";
    QTest::newRow("exercise in capitals") << good + "\tHakken";
    QTest::newRow("exercise empty") << good + "\t";
    QTest::newRow("exercise too long") << good + "\t" + QByteArray(21, 'a');
    QTest::newRow("zero id") << QByteArray(good).replace("ab12", "0");
    QTest::newRow("bad date") << QByteArray(good).replace("2026-03-02", "2026-02-30");
    QTest::newRow("attempt 0") << QByteArray(good).replace("\t1\t1\t1500", "\t1\t0\t1500");
    QTest::newRow("negative time") << QByteArray(good).replace("1500", "-1500");
    QTest::newRow("right is 2") << QByteArray(good).replace("\tkip\t1\t", "\tkip\t2\t");
    QTest::newRow("bad escape") << QByteArray(good).replace("\tpc\t", "\tp\\xc\t");
    QTest::newRow("not utf-8") << QByteArray(good).replace("\tpc\t", "\tp\xFF\t");
    QTest::newRow("control character") << QByteArray(good).replace("\tpc\t", "\tp\x07\t");
    QTest::newRow("empty word") << QByteArray(good).replace("\tkip\tkip\t", "\t\tkip\t");
    QTest::newRow("long line") << QByteArray(good).replace("\tpc\t", "\t" + QByteArray(3000, 'p') + "\t");
}

void TestGroep::recordLineRefusals()
{
    QFETCH(QByteArray, line);
    const bool good = QByteArray(QTest::currentDataTag()) == "good";
    QCOMPARE(decodeRecordLine(line, QString(32, u'a')).has_value(), good);
}

void TestGroep::mastery_data()
{
    // A history: "word+" right the first time, "word-" wrong the first time
    // with its last letter left out (only that unit is wrong), "word2+" a
    // second check; in time order.
    QTest::addColumn<QString>("history");
    QTest::addColumn<QString>("states");  // one character a..z: . not practised, p practising, m mastered

    QTest::newRow("nothing") << ""
                             << "..........................";
    //                                                     abcdefghijklmnopqrstuvwxyz
    QTest::newRow("one word wrong") << "kip-"
                                    << "........p.p....p..........";
    QTest::newRow("four of four right") << "kip+ kip+ kip+ kip+"
                                        << "........m.m....m..........";
    QTest::newRow("three of three right") << "kip+ kip+ kip+"
                                          << "........p.p....p..........";
    QTest::newRow("four of the last five") << "kip- kip+ kip+ kip+ kip+"
                                           << "........m.m....m..........";
    QTest::newRow("old rights pushed out") << "kip+ kip+ kip+ kip+ kip- kip- kip+ kip+ kip+"
                                           << "........m.m....p..........";
    QTest::newRow("second checks do not count") << "kip- kip2+ kip- kip2+ kip- kip2+ kip- kip2+"
                                                << "........m.m....p..........";
    QTest::newRow("letters across words") << "kip+ vis+ ik+ lip+ zon-"
                                          << "........m.pp.ppp..p..p...p";
}

void TestGroep::mastery()
{
    QFETCH(QString, history);
    QFETCH(QString, states);
    QList<CheckRecord> records;
    QDateTime when(QDate(2026, 3, 2), QTime(9, 0));
    for (const QString &item : history.split(u' ', Qt::SkipEmptyParts)) {
        const bool right = item.endsWith(u'+');
        QString word = item.chopped(1);
        int attempt = 1;
        if (word.back().isDigit()) {
            attempt = word.back().digitValue();
            word.chop(1);
        }
        records.append(check(QString(32, u'a'), word, right, attempt, when));
        when = when.addSecs(30);
    }
    std::reverse(records.begin(), records.end());  // the rule sorts by time itself
    const ChildProgress got = childProgress(records);
    QString text;
    for (char16_t letter = u'a'; letter <= u'z'; ++letter) {
        const UnitState state = got.state(UnitView::Writing, QString(QChar(letter)));
        text += state == UnitState::NotPractised ? u'.' : state == UnitState::Practising ? u'p' : u'm';
    }
    QCOMPARE(text, states);
}

void TestGroep::summary()
{
    const QString id(32, u'a');
    const QDateTime monday(QDate(2026, 3, 2), QTime(9, 0));
    const ChildSummary s = summarise({
        check(id, QStringLiteral("zon"), true, 1, monday.addDays(2)),
        check(id, QStringLiteral("kip"), false, 1, monday),
        check(id, QStringLiteral("kip"), true, 2, monday.addSecs(40)),
        check(id, QStringLiteral("vis"), true, 1, monday.addSecs(90)),
    });
    QCOMPARE(s.checks, 4);
    QCOMPARE(s.words, 3);
    QCOMPARE(s.rightFirstTime, 2);
    QCOMPARE(s.days, (QList<QDate>{QDate(2026, 3, 2), QDate(2026, 3, 4)}));
    QCOMPARE(s.wordsPractised, (QStringList{"kip", "vis", "zon"}));
    QVERIFY(masteryRuleText().contains(u'5') && masteryRuleText().contains(u'4'));
}

void TestGroep::threeComputersAppend()
{
    QTemporaryDir dir;
    const ClassFolder folder(dir.filePath(QStringLiteral("klas")), kPcA);
    const ClassList list = makeClass(folder, {QStringLiteral("Ali"), QStringLiteral("Bo")});
    QList<QProcess *> writers;
    const QStringList computers = {QStringLiteral("1111111111111111"), QStringLiteral("2222222222222222"),
                                   QStringLiteral("3333333333333333")};
    for (int i = 0; i < 3; ++i) {
        auto *process = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Two writers for one child, one for the other.
        env.insert(QString::fromLatin1(kWriterVariable),
                   QStringList{folder.path(), computers[i], list.children()[i % 2].id, QStringLiteral("1000"),
                               dir.filePath(QStringLiteral("lokaal%1").arg(i))}
                       .join(u'|'));
        process->setProcessEnvironment(env);
        process->start(QCoreApplication::applicationFilePath(), {});
        writers << process;
    }
    for (QProcess *process : writers) {
        QVERIFY(process->waitForFinished(120000));
        QCOMPARE(process->exitCode(), 0);
        delete process;
    }
    const RecordsRead read = folder.readRecords(folder.readClass().list);
    QCOMPARE(read.problems, QStringList());
    QCOMPARE(read.records.size(), 3000);
    QSet<quint64> ids;
    for (const CheckRecord &record : read.records)
        ids.insert(record.id);
    QCOMPARE(ids.size(), 3000);
    int forAli = 0;
    for (const CheckRecord &record : read.records)
        forAli += record.childId == list.children()[0].id;
    QCOMPARE(forAli, 2000);
}

void TestGroep::killDuringAppends()
{
    QTemporaryDir dir;
    const ClassFolder folder(dir.filePath(QStringLiteral("klas")), kPcA);
    const ClassList list = makeClass(folder, {QStringLiteral("Ali")});
    QProcess writer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kWriterVariable),
               QStringList{folder.path(), kPcB.id, list.children()[0].id, QStringLiteral("0"),
                           dir.filePath(QStringLiteral("lokaal"))}
                   .join(u'|'));
    writer.setProcessEnvironment(env);
    writer.start(QCoreApplication::applicationFilePath(), {});
    QSet<quint64> confirmed;
    QByteArray pending;
    while (confirmed.size() < 300) {
        QVERIFY(writer.waitForReadyRead(30000));
        pending += writer.readAllStandardOutput();
        while (pending.contains('\n')) {
            const qsizetype end = pending.indexOf('\n');
            confirmed.insert(pending.left(end).toULongLong(nullptr, 16));
            pending.remove(0, end + 1);
        }
    }
    writer.kill();  // SIGKILL, in the middle of its appends
    QVERIFY(writer.waitForFinished(10000));

    const RecordsRead read = folder.readRecords(list);
    QSet<quint64> found;
    for (const CheckRecord &record : read.records)
        found.insert(record.id);
    QVERIFY(found.size() >= confirmed.size());
    for (quint64 id : confirmed)
        QVERIFY2(found.contains(id), "a record handed to the system before the kill is missing");
    // At most the one line being written at the kill is torn.
    QVERIFY(read.problems.size() <= 1);
}

void TestGroep::tornLineCostsOneRecord()
{
    QTemporaryDir dir;
    const ClassFolder folder(dir.filePath(QStringLiteral("klas")), kPcA);
    const ClassList list = makeClass(folder, {QStringLiteral("Ali")});
    const QString id = list.children()[0].id;
    for (int i = 0; i < 3; ++i) {
        CheckRecord r = check(id, QStringLiteral("bal"), true);
        r.id = quint64(i + 1);
        QVERIFY(folder.appendRecord(r));
    }
    // The power went while the fourth was written.
    const QString file = folder.childFolder(id) + QStringLiteral("/resultaten-") + kPcA.id + QStringLiteral(".txt");
    QFile torn(file);
    QVERIFY(torn.open(QIODevice::Append));
    CheckRecord fourth = check(id, QStringLiteral("bal"), true);
    fourth.id = 4;
    torn.write(encodeRecordLine(fourth).left(30));
    torn.close();
    QCOMPARE(folder.readRecords(list).records.size(), 3);
    QCOMPARE(folder.readRecords(list).problems.size(), 1);
    // The next record starts on a line of its own.
    CheckRecord fifth = check(id, QStringLiteral("bal"), false);
    fifth.id = 5;
    QVERIFY(folder.appendRecord(fifth));
    const RecordsRead read = folder.readRecords(list);
    QList<quint64> ids;
    for (const CheckRecord &record : read.records)
        ids << record.id;
    QCOMPARE(ids, (QList<quint64>{1, 2, 3, 5}));
}

void TestGroep::unreachableFolderQueues()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("share"));
    const ClassFolder folder(path, kPcA);
    const ClassList list = makeClass(folder, {QStringLiteral("Ali"), QStringLiteral("Bo")});
    const QString ali = list.children()[0].id;
    const QString localFolder = dir.filePath(QStringLiteral("lokaal"));
    {
        FolderRecorder recorder(folder, localFolder);
        recorder.record(check(ali, QStringLiteral("een"), true));
        recorder.flush();
        QCOMPARE(recorder.waiting(), 0);

        // The share is gone: the child plays on, records wait.
        QVERIFY(QDir().rename(path, path + QStringLiteral("-weg")));
        recorder.record(check(ali, QStringLiteral("twee"), true));
        recorder.record(check(list.children()[1].id, QStringLiteral("drie"), false));
        recorder.flush();
        QCOMPARE(recorder.waiting(), 2);
        QVERIFY(!QFileInfo::exists(path));  // the recorder never makes the share itself
        QVERIFY(QFileInfo(recorder.queueFile()).size() > 0);
    }
    {
        // A new run picks the queue up; still no share.
        FolderRecorder recorder(folder, localFolder);
        recorder.flush();
        QCOMPARE(recorder.waiting(), 2);
        recorder.record(check(ali, QStringLiteral("vier"), true));
        recorder.flush();
        QCOMPARE(recorder.waiting(), 3);

        // Back: written in order on the next try.
        QVERIFY(QDir().rename(path + QStringLiteral("-weg"), path));
        recorder.retry();
        recorder.flush();
        QCOMPARE(recorder.waiting(), 0);
        QVERIFY(!QFileInfo::exists(recorder.queueFile()));
    }
    {
        // A full disk: every write to Ali's file fails (it leads to /dev/full).
        const QString file =
            folder.childFolder(ali) + QStringLiteral("/resultaten-") + kPcA.id + QStringLiteral(".txt");
        QVERIFY(QFile::rename(file, file + QStringLiteral(".bewaard")));
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), file));
        FolderRecorder recorder(folder, localFolder);
        recorder.record(check(ali, QStringLiteral("vijf"), true));
        recorder.flush();
        QCOMPARE(recorder.waiting(), 1);
        QVERIFY(QFile::remove(file));
        QVERIFY(QFile::rename(file + QStringLiteral(".bewaard"), file));
        recorder.retry();
        recorder.flush();
        QCOMPARE(recorder.waiting(), 0);
    }
    const RecordsRead read = folder.readRecords(list);
    QCOMPARE(read.problems, QStringList());
    QStringList words;
    QList<CheckRecord> records = read.records;
    for (const CheckRecord &record : records)
        words << record.word;
    words.sort();
    QCOMPARE(words, (QStringList{"drie", "een", "twee", "vier", "vijf"}));
}

void TestGroep::damagedFilesReadWhatCan()
{
    QTemporaryDir dir;
    const ClassFolder folder(dir.filePath(QStringLiteral("klas")), kPcA);
    const ClassList list = makeClass(folder, {QStringLiteral("Ali"), QStringLiteral("Bo"), QStringLiteral("Cas")});
    const QString ali = list.children()[0].id;
    const QString bo = list.children()[1].id;
    CheckRecord r = check(ali, QStringLiteral("kip"), true);
    QVERIFY(folder.appendRecord(r));
    auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write(bytes);
    };
    const QString kids = folder.path() + QStringLiteral("/kinderen/");
    // Garbage added to a results file and to Bo's details; Cas's name is
    // replaced by one that breaks the rules; files that are not ours.
    write(kids + ali + QStringLiteral("/resultaten-") + kPcA.id + QStringLiteral(".txt"),
          QByteArray("onzin\n") + QByteArray(5000, 'x') + "\n\x01\x02\x03\n");
    write(kids + bo + QStringLiteral("/gegevens-") + kPcB.id + QStringLiteral(".txt"),
          "1\tabc\tnaam\tX\t\n1\t5\tkleur\trood\t\n");
    write(kids + list.children()[2].id + QStringLiteral("/gegevens-") + kPcB.id + QStringLiteral(".txt"),
          "1\t99999999999999\tnaam\t<script>\tCas\n");
    write(kids + QStringLiteral("Emma.txt"), "Emma");
    QVERIFY(QDir().mkpath(kids + QStringLiteral("niet-een-kind")));
    const QByteArray before = allBytes(folder.path());

    const ClassRead read = folder.readClass();
    QStringList names;
    for (const Child &child : read.list.children())
        names << child.name;
    QCOMPARE(names, (QStringList{"Ali", "Bo"}));
    QCOMPARE(read.problems.size(), 3);  // Cas's name, two bad lines, the strange entries
    for (const QString &problem : read.problems)
        QVERIFY2(problem.endsWith(u'.') && !problem.contains(u'\n'), qPrintable(problem));
    const RecordsRead records = folder.readRecords(read.list);
    QCOMPARE(records.records.size(), 1);
    QCOMPARE(records.problems.size(), 1);
    QVERIFY(records.problems[0].contains(QStringLiteral("3 regels")));
    QCOMPARE(allBytes(folder.path()), before);  // nothing rewritten by reading
}

void TestGroep::twoComputersChangeOneChild()
{
    QTemporaryDir dir;
    const ClassFolder onA(dir.filePath(QStringLiteral("klas")), kPcA);
    const ClassFolder onB(onA.path(), kPcB);
    const ClassList list = makeClass(onA, {QStringLiteral("Ali")});
    // Both computers add a child at the same time: both are kept.
    ClassList fromB;
    Child bo;
    bo.name = QStringLiteral("Bo");
    QCOMPARE(fromB.add(bo), QString());
    QCOMPARE(onB.addChildren(fromB.children()), QString());
    // Both rename Ali without knowing of the other's change.
    Child a = list.children()[0];
    Child renamedOnA = a;
    renamedOnA.name = QStringLiteral("Alibaba");
    Child renamedOnB = a;
    renamedOnB.name = QStringLiteral("Alie");
    QCOMPARE(onA.writeChange(a, renamedOnA), QString());
    QCOMPARE(onB.writeChange(a, renamedOnB), QString());

    const ClassRead read = onA.readClass();
    QCOMPARE(read.list.size(), 2);
    QCOMPARE(read.list.find(a.id)->name, QStringLiteral("Alie"));
    // Reported: the rename, and the sign both computers proposed.
    QCOMPARE(read.problems.size(), 2);
    QVERIFY(read.problems.join(u' ').contains(QStringLiteral("twee computers")));
    QVERIFY(read.problems.join(u' ').contains(QStringLiteral("hond hoort bij twee kinderen")));
    // A change made knowing the last value is no clash.
    Child known = *read.list.find(a.id);
    Child renamedAgain = known;
    renamedAgain.name = QStringLiteral("Ali");
    QCOMPARE(onA.writeChange(known, renamedAgain), QString());
    QCOMPARE(onA.readClass().list.find(a.id)->name, QStringLiteral("Ali"));
}

void TestGroep::removeChildLeavesNoTrace()
{
    QTemporaryDir dir;
    const ClassFolder onA(dir.filePath(QStringLiteral("klas")), kPcA);
    const ClassFolder onB(onA.path(), kPcB);
    ClassList list;
    for (const QString &name : {QStringLiteral("Zoë"), QStringLiteral("Bram")}) {
        Child child;
        child.name = name;
        child.number = name == u"Zoë" ? QStringLiteral("770431") : QString();
        QCOMPARE(list.add(child), QString());
    }
    QDir().mkpath(onA.path());
    QCOMPARE(onA.addChildren(list.children()), QString());
    const Child zoe = list.children()[0];
    Child zoeRenamed = zoe;
    zoeRenamed.name = QStringLiteral("Zoëtje");
    QCOMPARE(onB.writeChange(zoe, zoeRenamed), QString());
    for (const ClassFolder *folder : {&onA, &onB}) {
        QVERIFY(folder->appendRecord(check(zoe.id, QStringLiteral("zoet"), true)));
        QVERIFY(folder->appendRecord(check(list.children()[1].id, QStringLiteral("bram"), true)));
    }

    QCOMPARE(onA.removeChild(zoe.id), QString());
    // A computer that did not hear of it yet writes nothing more for her.
    bool gone = false;
    QVERIFY(!onB.appendRecord(check(zoe.id, QStringLiteral("zon"), true), &gone));
    QVERIFY(gone);

    const QByteArray everything = allBytes(onA.path());
    for (const QByteArray &trace :
         {QByteArray("Zo\xC3\xAB"), QByteArray("770431"), QByteArray("zoet"), QByteArray("zon")})
        QVERIFY2(!everything.contains(trace), trace.constData());
    const ClassRead read = onA.readClass();
    QCOMPARE(read.list.size(), 1);
    QCOMPARE(onA.readRecords(read.list).records.size(), 2);  // Bram's, from both computers

    // Her folder brought back by a synchronisation service stays ignored.
    QDir().mkpath(onA.childFolder(zoe.id));
    QFile copy(onA.childFolder(zoe.id) + QStringLiteral("/gegevens-") + kPcB.id + QStringLiteral(".txt"));
    QVERIFY(copy.open(QIODevice::WriteOnly));
    copy.write("1\t1\tnaam\tZoe\t\n");
    copy.close();
    QCOMPARE(onA.readClass().list.size(), 1);
}

void TestGroep::eraseOldResults()
{
    QTemporaryDir dir;
    const ClassFolder onA(dir.filePath(QStringLiteral("klas")), kPcA);
    const ClassFolder onB(onA.path(), kPcB);
    const ClassList list = makeClass(onA, {QStringLiteral("Ali")});
    const QString id = list.children()[0].id;
    const QDateTime start(QDate(2026, 1, 5), QTime(10, 0));
    for (int day = 0; day < 10; ++day)
        QVERIFY((day % 2 ? onA : onB).appendRecord(check(id, QStringLiteral("bal"), true, 1, start.addDays(day))));
    int removed = -1;
    QCOMPARE(onA.eraseResultsBefore(QDate(2026, 1, 11), &removed), QString());
    QCOMPARE(removed, 6);
    const QList<CheckRecord> left = onA.readRecords(list).records;
    QCOMPARE(left.size(), 4);
    for (const CheckRecord &record : left)
        QVERIFY(record.when.date() >= QDate(2026, 1, 11));
}

void TestGroep::computerIdentityAfterCloning()
{
    QTemporaryDir dir;
    const ComputerIdentity first = computerIdentity(dir.path());
    QVERIFY(isComputerId(first.id));
    QCOMPARE(computerIdentity(dir.path()).id, first.id);
    // The same file on a copy of the disk image, where the computer's own
    // marks differ: a new id.
    QFile file(dir.filePath(QStringLiteral("computer")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    bytes.replace(17, 4, "ffff");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const ComputerIdentity copy = computerIdentity(dir.path());
    QVERIFY(isComputerId(copy.id));
    QVERIFY(copy.id != first.id);
}

void TestGroep::classFolderChoice()
{
    const QString standard = QStringLiteral("/home/juf/.local/share/tobbelwerk/groep");
    QCOMPARE(pickClassFolder({}, {}, {}, standard), standard);
    QCOMPARE(pickClassFolder({}, {}, QStringLiteral("/srv/school/2b/"), standard), QStringLiteral("/srv/school/2b"));
    QCOMPARE(pickClassFolder({}, QStringLiteral("/mnt/wolk/klas"), QStringLiteral("/srv/school/2b"), standard),
             QStringLiteral("/mnt/wolk/klas"));
    QCOMPARE(
        pickClassFolder(QStringLiteral("kiosk"), QStringLiteral("/mnt/wolk/klas"), QStringLiteral("/srv"), standard),
        QStringLiteral("kiosk"));
    QCOMPARE(pickClassFolder({}, QStringLiteral("  "), {}, standard), standard);
}

void TestGroep::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");  // start of the error, or empty

    QTest::newRow("import") << QStringList{"--groep-import", "a.csv"} << QString();
    QTest::newRow("export with folder") << QStringList{"--groep-export=b.csv", "--groep-map", "/srv/klas"} << QString();
    QTest::newRow("missing file") << QStringList{"--groep-import"} << QStringLiteral("Na --groep-import");
    QTest::newRow("only a folder") << QStringList{"--groep-map", "/srv"} << QStringLiteral("Geef --groep-import");
    QTest::newRow("twice") << QStringList{"--groep-export", "a", "--groep-export", "b"}
                           << QStringLiteral("--groep-export mag");
    QTest::newRow("unknown") << QStringList{"--groep-export", "a", "--snel"}
                             << QStringLiteral("Onbekende optie: --snel");
}

void TestGroep::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const GroepRequest request = parseGroepArguments(arguments);
    QVERIFY2(error.isEmpty() ? request.error.isEmpty() : request.error.startsWith(error), qPrintable(request.error));
}

void TestGroep::commandLineImportAndExport()
{
    QTemporaryDir dir;
    const QString map = dir.filePath(QStringLiteral("klas"));
    QVERIFY(QDir().mkpath(map));
    auto run = [](const QStringList &arguments, QString *out = nullptr) {
        QString o;
        QString e;
        const int code = runGroepRequest(parseGroepArguments(arguments), &o, &e);
        if (out)
            *out = o + e;
        return code;
    };
    auto file = [&dir](const QString &name, const QByteArray &bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return path;
    };
    QString said;
    QVERIFY(!ClassFolder::hasClass(map));
    QCOMPARE(run({"--groep-export", dir.filePath("leeg.csv"), "--groep-map", map}, &said), 2);
    QVERIFY(said.contains(QStringLiteral("geen groep")));

    QCOMPARE(run({"--groep-import", file("goed.csv", "naam;plaatje;nummer\nZo\xC3\xAB;vis;12\nBram\nIJsbrand;;\n"),
                  "--groep-map", map},
                 &said),
             0);
    QVERIFY2(said.contains(QStringLiteral("3 kinderen")), qPrintable(said));
    QVERIFY(ClassFolder::hasClass(map));
    const QByteArray afterImport = allBytes(map);
    QCOMPARE(run({"--groep-import", file("fout.csv", "Daan\nDAAN\n"), "--groep-map", map}, &said), 2);
    QVERIFY2(said.contains(QStringLiteral("Regel 2")), qPrintable(said));
    QCOMPARE(allBytes(map), afterImport);  // nothing changed
    QCOMPARE(run({"--groep-import", dir.filePath("er-niet.csv"), "--groep-map", map}), 2);
    QCOMPARE(run({"--groep-import", file("x.csv", "Daan\n"), "--groep-map", dir.filePath("geen-map")}), 2);

    const ClassFolder folder(map, kPcA);
    const ClassList list = folder.readClass().list;
    QCOMPARE(list.size(), 3);
    QVERIFY(folder.appendRecord(check(list.findByName(QStringLiteral("zoë"))->id, QStringLiteral("vis"), true)));
    const QString exported = dir.filePath(QStringLiteral("uit.csv"));
    QCOMPARE(run({"--groep-export", exported, "--groep-map", map}), 0);
    QFile csv(exported);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = csv.readAll().split('\n');
    QCOMPARE(rows.size(), 3);
    QVERIFY(rows[1].startsWith("Zo\xC3\xAB;12;2026-03-02;09:15:30;"));
    // A file that cannot be written: exit 1, nothing left behind.
    QCOMPARE(run({"--groep-export", dir.filePath("geen-map/uit.csv"), "--groep-map", map}), 1);
    QVERIFY(!QFileInfo::exists(dir.filePath("geen-map")));
}

void TestGroep::programRunsTheCommands()
{
    // The program itself: the commands run before any window, with the
    // exit codes of the other commands; help lists them.
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("leerlingen.csv"));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("naam;plaatje\nZo\xEB;vis\nBram\n");  // Windows-1252, as a spreadsheet writes it
    file.close();
    auto run = [](const QStringList &arguments, QByteArray *output = nullptr) {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(TOBBELWERK_BINARY), arguments);
        if (!program.waitForFinished(60000))
            return -1;
        if (output)
            *output = program.readAllStandardOutput() + program.readAllStandardError();
        return program.exitCode();
    };
    QByteArray said;
    QCOMPARE(run({"--groep-import", csv, "--groep-map", dir.path()}, &said), 0);
    QVERIFY2(said.contains("Zo\xC3\xAB (plaatje: vis)"), said.constData());
    // The same list again adds nobody.
    QCOMPARE(run({"--groep-import", csv, "--groep-map", dir.path()}, &said), 0);
    QVERIFY2(said.contains("alle 2 kinderen stonden al in de groep"), said.constData());
    QCOMPARE(run({"--groep-export", dir.filePath("uit.csv"), "--groep-map=" + dir.path()}), 0);
    QVERIFY(QFileInfo(dir.filePath("uit.csv")).size() > 3);
    QCOMPARE(run({"--groep-export", dir.filePath("nergens/uit.csv"), "--groep-map", dir.path()}), 1);
    QCOMPARE(run({"--groep-export"}), 2);
    QCOMPARE(run({"--help"}, &said), 0);
    QVERIFY(said.contains("--groep-import") && said.contains("--groep-export") && said.contains("--groep-map"));
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet(kWriterVariable))
        return runWriter(qEnvironmentVariable(kWriterVariable));
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tobbelwerk-test"));
    QStandardPaths::setTestModeEnabled(true);
    TestGroep test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_groep.moc"
