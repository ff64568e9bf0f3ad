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

#include "groep/classsession.h"
#include "groep/limits.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace tobbelwerk::groep;
using tobbelwerk::Checked;

namespace {

// Each identity pairs a sixteen-character id with a computer name. Two ClassFolder objects on one
// path, one per identity, act as two computers sharing the class folder. resultsFile() puts the id
// into the file name, so each computer keeps its own results file per child.
const ComputerIdentity kPcA{QStringLiteral("aaaaaaaaaaaaaaaa"), QStringLiteral("lokaal-a")};
const ComputerIdentity kPcB{QStringLiteral("bbbbbbbbbbbbbbbb"), QStringLiteral("lokaal-b")};

// The environment variable that makes this program a writer of records for
// the tests that need more than one process.
constexpr char kWriterVariable[] = "TST_GROEP_WRITER";

// Builds a record with everything but the id: callers that need distinct ids set r.id themselves,
// from newRecordId() or fixed numbers. The default time is fixed, so exports and date checks see a
// known day and clock time. The default attempt is 1, which is the only attempt the mastery rule
// counts.
CheckRecord check(const QString &childId, const QString &word, bool right, int attempt = 1,
                  const QDateTime &when = QDateTime(QDate(2026, 3, 2), QTime(9, 15, 30)))
{
    CheckRecord r;
    r.childId = childId;
    r.when = when;
    r.theme = QStringLiteral("lente");
    r.word = word;
    // A wrong answer is the word with its last letter dropped, so only the word's last unit counts
    // as wrong. For example, "kip" wrong gives the answer "ki": k and i are right and p is wrong.
    // The mastery rows rely on this.
    r.answer = right ? word : word.left(word.size() - 1);
    r.right = right;
    r.attempt = attempt;
    // Twelve point three four five seconds; the export shows this as "12,3", as recordsRoundTrip
    // checks for its second row.
    r.milliseconds = 12345;
    return r;
}

// A class folder with the given children, written as this program does.
ClassList makeClass(const ClassFolder &folder, const QStringList &names)
{
    // ClassList::add() returns an empty string on success and a reason otherwise, and it fills in
    // the id and proposes a sign. The list returned is the one added, in the order given, not as
    // read back from disk.
    ClassList list;
    for (const QString &name : names) {
        Child child;
        child.name = name;
        // The test macros end in a bare return on failure, which a function returning ClassList
        // cannot contain. Each macro is therefore wrapped in a lambda returning void. A failure
        // there is recorded, but the loop and the function still go on.
        [&] { QVERIFY2(list.add(child).isEmpty(), qPrintable(name)); }();
    }
    // The folder is made first because addChildren() refuses a non-standard folder that is not
    // there, as folderNotThere shows with its "niet bereikbaar" reason.
    QDir().mkpath(folder.path());
    // addChildren() gives an empty string when every child's files were written.
    [&] { QCOMPARE(folder.addChildren(list.children()), QString()); }();
    return list;
}

// Every byte of every file below `folder`.
QByteArray allBytes(const QString &folder)
{
    // Each file adds its path and then its bytes. Comparing two snapshots therefore catches
    // changed contents, added or removed files, and renames. QDir::Hidden includes dot-files.
    QByteArray bytes;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        bytes += path.toUtf8() + '\n';
        QFile file(path);
        // A file that cannot be opened adds only its path.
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
    // The spec has these fields, joined by '|': class folder, computer id, child id, record count,
    // local folder for the queue, and an optional pause in milliseconds. Any other field count
    // exits with 3 before anything is written.
    const QStringList parts = spec.split(u'|');
    if (parts.size() != 5 && parts.size() != 6)
        return 3;
    // With five parts, value(5) gives an empty string, and toInt() of that is 0, so there is no
    // pause.
    const int pause = parts.value(5).toInt();
    // The computer's name is "pc-" plus the first four characters of the id; only the id ends up
    // in file names.
    const ClassFolder folder(parts[0], {parts[1], QStringLiteral("pc-") + parts[1].left(4)});
    FolderRecorder recorder(folder, parts[4]);
    const int count = parts[3].toInt();
    // A count of 0 makes the condition always true, so the loop runs until the process is killed.
    for (int i = 0; count == 0 || i < count; ++i) {
        // Answers alternate between right and wrong, and attempts cycle 1, 2, 3, so the written
        // lines vary. The time is the real clock, which differs from the fixed default of check().
        CheckRecord r = check(parts[2], QStringLiteral("kip"), i % 2 == 0, 1 + i % 3, QDateTime::currentDateTime());
        r.id = newRecordId();
        recorder.record(r);
        if (pause > 0)
            QThread::msleep(pause);
        // In the endless mode each record is flushed before its id is printed in hex. The fflush
        // makes the line reach the parent at once instead of waiting in the stdio buffer, so
        // killDuringAppends can count every printed id as handed over.
        if (count == 0) {
            recorder.flush();
            std::printf("%llx\n", static_cast<unsigned long long>(r.id));
            std::fflush(stdout);
        }
    }
    // In the counted mode a single flush at the end writes what the recorder still holds.
    recorder.flush();
    // Exit code 0 means nothing is left waiting. Exit code 4 means records stayed in the queue,
    // which is what twoRunsShareOneQueue expects while the child's folder is away.
    return recorder.waiting() == 0 ? 0 : 4;
}

// Writes `bytes` to a new file (or over an old one).
void writeFile(const QString &path, const QByteArray &bytes)
{
    // WriteOnly truncates an existing file, so the bytes replace whatever was there.
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    // A short write fails the test here, so callers can rely on the file holding exactly `bytes`.
    QCOMPARE(file.write(bytes), bytes.size());
}

// Results of one child from one computer live in the child's folder as "resultaten-<computer
// id>.txt". The tests use this path to plant links, pipes and torn lines in a specific computer's
// file.
QString resultsFile(const ClassFolder &folder, const QString &childId, const ComputerIdentity &computer)
{
    return folder.childFolder(childId) + QStringLiteral("/resultaten-") + computer.id + QStringLiteral(".txt");
}

#if defined(Q_OS_UNIX)
// Reports the mode of the entry itself, links included, for comparing with octal values such as
// 0700 or 02770.
unsigned modeOf(const QString &path)
{
    struct stat info {};
    // lstat does not follow a link. The 07777 mask keeps the permission bits plus setuid, setgid
    // and sticky, so a group folder's 02770 can be compared whole. A missing path gives 0, which
    // matches no expected mode.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? unsigned(info.st_mode & 07777) : 0u;
}
#endif

// Links and pipes are made by Linux only: wine makes no Windows links (and
// shows Linux links as the files they point to). On Windows the reparse
// points are classified by windowsEntryKind() (tst_windowsfiles) and device
// names are refused there too.
#if defined(Q_OS_WIN)
#define SKIP_WITHOUT_POSIX_LINKS() QSKIP("Links, pipes and file modes are made on Linux only.")
#else
// Elsewhere the macro expands to a no-op expression, so callers write it unconditionally.
#define SKIP_WITHOUT_POSIX_LINKS() (void)0
#endif

// Records whose line is exactly 128 bytes, so that counts of a bound in
// bytes are whole numbers of lines.
QByteArray recordLines(const QString &childId, int count, quint64 firstId)
{
    // Each record is encoded once to measure it, then its computer name is padded with 'x' up to
    // 128 bytes and it is encoded again. For example, a first line of 100 bytes gets 28 x's. This
    // assumes the first encoding is under 128 bytes and that each 'x' adds one byte;
    // resultsBounded checks the 128.
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        CheckRecord r = check(childId, QStringLiteral("kip"), true);
        // Ids run from firstId upward by one per line. Callers that write several batches advance
        // their counter by the count, so no id repeats across files.
        r.id = firstId + quint64(i);
        r.computer = QStringLiteral("pc");
        QByteArray line = encodeRecordLine(r);
        r.computer += QString(128 - int(line.size()), u'x');
        line = encodeRecordLine(r);
        bytes += line;
    }
    return bytes;
}

}  // namespace

// Test slots are declared here and defined below. main() runs them through QTest::qExec unless the
// process was started as a record writer.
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

    // The slots from here on set up the files at the class folder's place on disk: missing
    // folders, links, pipes, size bounds, file modes and refused permissions.
    void folderNotThere_data();
    void folderNotThere();
    void childFolderMissingWaits();
    void linksNeverFollowed_data();
    void linksNeverFollowed();
    void onlyRegularFiles_data();
    void onlyRegularFiles();
    void resultsBounded_data();
    void resultsBounded();
    void readingStops();
    void fileModes_data();
    void fileModes();
    void permissionDeniedIsTold();
    void readingTheClass_data();
    void readingTheClass();
    void twoRunsShareOneQueue();
    void detailsMerge();
    void removedChildStaysRemoved();
    void recordTwiceCountsOnce();
    void folderChangeMovesRecords();
};

// Adding trims the name and collapses inner runs of spaces to one. When no sign is given, it
// proposes the first free one.
void TestGroep::classListRules()
{
    ClassList list;
    Child emma;
    emma.name = QStringLiteral("  Emma   de  Vries ");
    // An empty reason means the child was accepted.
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
    // A name differing only in capitals is refused as the same child; the reason contains "al een
    // kind".
    QVERIFY(list.add(again).contains(QStringLiteral("al een kind")));
    // Each of these is refused: an empty name, one starting with '=', one with '<', one with a
    // digit, and one of 31 letters.
    for (const QString &bad : {QStringLiteral(""), QStringLiteral("=SOM(A1)"), QStringLiteral("Tim<b>"),
                               QStringLiteral("Jan1"), QString(31, u'a')}) {
        Child c;
        c.name = bad;
        QVERIFY2(!list.add(c).isEmpty(), qPrintable(bad));
    }
    // Hyphen, apostrophe, "IJ", a diaeresis, and a dot after a space are all accepted inside a
    // name.
    for (const QString &good : {QStringLiteral("Anne-Fleur"), QStringLiteral("D'Angelo"), QStringLiteral("IJsbrand"),
                                QStringLiteral("Zoë"), QStringLiteral("Sam B.")}) {
        Child c;
        c.name = good;
        QVERIFY2(list.add(c).isEmpty(), qPrintable(good));
    }

    // Signs: one per child, changeable to a free one only.
    QVERIFY(list.setSign(samId, QStringLiteral("hond")).contains(QStringLiteral("Emma de Vries")));
    // "draak" is not a sign the program knows, so it is refused even though no child has it.
    QVERIFY(!list.setSign(samId, QStringLiteral("draak")).isEmpty());
    // A sign no child holds is accepted, and find() then shows the change.
    QCOMPARE(list.setSign(samId, QStringLiteral("ezel")), QString());
    QCOMPARE(list.find(samId)->sign, QStringLiteral("ezel"));
    // A number with a space inside is refused; surrounding spaces are trimmed away, as the next
    // two lines show.
    QVERIFY(!list.setNumber(samId, QStringLiteral("12 34")).isEmpty());
    QCOMPARE(list.setNumber(samId, QStringLiteral(" 20451 ")), QString());
    QCOMPARE(list.find(samId)->number, QStringLiteral("20451"));
    // Renaming to a name already in the class is refused, just as adding one is.
    QVERIFY(!list.rename(samId, QStringLiteral("Emma de Vries")).isEmpty());
    QCOMPARE(list.rename(samId, QStringLiteral("Sammie")), QString());
    // The first remove succeeds. A second remove and a rename of the removed child both return a
    // reason, because the id is no longer found.
    QCOMPARE(list.remove(samId), QString());
    QVERIFY(!list.remove(samId).isEmpty());
    QVERIFY(!list.rename(samId, QStringLiteral("Sam")).isEmpty());

    // A full class: forty children, forty different signs, then no more.
    ClassList full;
    // The names come out as "Kind aa", "Kind ba", and so on: i % 26 gives the first letter and i /
    // 26 the second, so i = 27 gives "Kind bb". All forty are letters only and differ from each
    // other.
    for (int i = 0; i < 40; ++i) {
        Child c;
        c.name = QStringLiteral("Kind ") + QChar(u'a' + i % 26) + QChar(u'a' + i / 26);
        QCOMPARE(full.add(c), QString());
    }
    const QStringList taken = full.takenSigns();
    // Forty distinct values in the set prove that every child got a different sign. The
    // forty-first child is then refused.
    QCOMPARE(QSet<QString>(taken.begin(), taken.end()).size(), 40);
    Child one;
    one.name = QStringLiteral("Nog een");
    QVERIFY(!full.add(one).isEmpty());
}

// Every row is imported against a class that already has one child with the sign "kip". That is
// why the first proposed sign in these rows is "hond".
void TestGroep::csvImport_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // For failing rows the strings are parts the reason must contain, not the whole reason.
    QTest::addColumn<QStringList>("expected");  // "name/sign/number" per child, or the reason's start
    QTest::addColumn<bool>("ok");

    // The BOM is dropped and the header row skipped. CRLF line ends and an empty line are
    // accepted. A missing sign and number get a proposed sign and an empty number.
    QTest::newRow("utf-8 with bom, header, ;")
        << QByteArray("\xEF\xBB\xBFnaam;plaatje;nummer\r\nZo\xC3\xAB;vis;1001\r\nChlo\xC3\xA9;;\r\n\r\nBram\r\n")
        << QStringList{"Zoë/vis/1001", "Chloé/hond/", "Bram/auto/"} << true;
    // Bytes that are not valid UTF-8 are read as Windows-1252, so 0xEB becomes "ë" and 0xE9
    // becomes "é". A comma works as the separator too.
    QTest::newRow("windows-1252, commas") << QByteArray("Zo\xEB,ezel\nIJsbrand,,42\nRen\xE9\n")
                                          << QStringList{"Zoë/ezel/", "IJsbrand/hond/42", "René/auto/"} << true;
    // Surrounding quotes are removed, both from names and from numbers.
    QTest::newRow("quoted fields") << QByteArray("\"Sam B.\";\"bal\"\n\"Anne-Fleur\";zon;\"7\"\n")
                                   << QStringList{"Sam B./bal/", "Anne-Fleur/zon/7"} << true;
    // A name holding a doubled quote is refused. The reason counts lines from 1, so the second
    // line is "Regel 2:".
    QTest::newRow("quote inside a name") << QByteArray("Ali\n\"Sam \"\"B\"\"\";bal\n") << QStringList{"Regel 2:"}
                                         << false;
    // The second child claims "hond" on the next line, so the first child is proposed "auto"
    // rather than "hond". Signs are only proposed after every given sign in the file is known.
    QTest::newRow("a sign given later is not proposed earlier")
        << QByteArray("Ali\nBo;hond\n") << QStringList{"Ali/auto/", "Bo/hond/"} << true;
    QTest::newRow("unknown sign") << QByteArray("Ali;hond\nBo;draak\n") << QStringList{"Regel 2:", "draak"} << false;
    // Line numbers count the header and the empty line too, so the repeated name is on "Regel 4".
    // The reason names the first spelling, since names are compared without regard to capitals.
    QTest::newRow("same name twice") << QByteArray("naam\nAli\n\nali\n") << QStringList{"Regel 4:", "Ali"} << false;
    // Two lines asking for the same sign fail on the second line, and the reason names the sign.
    QTest::newRow("same sign twice") << QByteArray("Ali;vis\nBo;vis\n") << QStringList{"Regel 2:", "vis"} << false;
    // A name that starts like a spreadsheet formula is refused outright rather than escaped.
    QTest::newRow("name like a formula") << QByteArray("=HYPERLINK(\"x\")\n") << QStringList{"Regel 1:"} << false;
    QTest::newRow("four columns") << QByteArray("Ali;vis;1;extra\n") << QStringList{"Regel 1:", "drie kolommen"}
                                  << false;
    QTest::newRow("unclosed quote") << QByteArray("Ali\n\"Bo;vis\n") << QStringList{"Regel 2:"} << false;
    QTest::newRow("bad number") << QByteArray("Ali;vis;12/34\n") << QStringList{"Regel 1:", "leerlingnummer"} << false;
    // A file with a header but no child lines is refused as having no children.
    QTest::newRow("header only") << QByteArray("naam;plaatje;nummer\n") << QStringList{"geen kinderen"} << false;
    // A zip signature with NUL bytes is refused as not being CSV at all. The explicit length keeps
    // the NULs in the byte array.
    QTest::newRow("binary") << QByteArray("PK\x03\x04\0\0", 6) << QStringList{"geen CSV"} << false;
    // A child already in the class is skipped and is not an error. The new child gets "hond",
    // since "kip" is taken by the existing child.
    QTest::newRow("already in the class") << QByteArray("Bram\nEmma;vis\n") << QStringList{"Bram/hond/"} << true;
}

// Builds the existing one-child class for each row, then compares either the refusal reason or the
// children added as "name/sign/number".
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
    // On a mismatch the reason is printed, which shows why a good file was refused.
    QVERIFY2(read.ok() == ok, qPrintable(read.reason()));
    if (!ok) {
        for (const QString &part : expected)
            QVERIFY2(read.reason().contains(part), qPrintable(read.reason()));
        // Every refusal reason, whatever the row, ends in a full stop.
        QVERIFY(read.reason().endsWith(u'.'));
        return;
    }
    QStringList got;
    for (const Child &child : read.value().added)
        got << child.name + u'/' + child.sign + u'/' + child.number;
    QCOMPARE(got, expected);
}

// Writes two records for one child through a folder and reads them back field by field. It then
// exports both as CSV and checks the exact text a spreadsheet receives.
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
    // The class is read back in name order, not in the order the children were added.
    QCOMPARE(names, (QStringList{"IJsbrand", "René", "Zoë"}));

    QCOMPARE(list.size(), 3);
    // children()[2] is the third child by name order. The offset of one hour and the 250
    // milliseconds test that both survive the encoding.
    CheckRecord r = check(read.list.children()[2].id, QStringLiteral("ijs"), false, 2,
                          QDateTime(QDate(2026, 11, 30), QTime(13, 5, 9, 250), Qt::OffsetFromUTC, 3600));
    r.id = newRecordId();
    // A tab, a backslash and an accented letter in the computer name test the line encoding. On
    // reading, the tab comes back as a space.
    r.computer = QStringLiteral("lokaal\t2 \\ é");
    r.ownTheme = true;
    // A semicolon and double quotes in the theme force quoting in the CSV export.
    r.theme = QStringLiteral("Herfst; bladeren \"ë\"");
    r.answer = QStringLiteral("ijz");
    r.milliseconds = 8449;
    r.listenedAgain = true;
    // appendRecord() returns true once the line is in the child's results file for this computer.
    QVERIFY(folder.appendRecord(r));
    CheckRecord later = check(r.childId, QStringLiteral("zee"), true, 1, r.when.addSecs(60));
    later.id = newRecordId();
    later.computer = QStringLiteral("lokaal-a");
    QVERIFY(folder.appendRecord(later));

    const RecordsRead back = folder.readRecords(read.list);
    QCOMPARE(back.problems, QStringList());
    QCOMPARE(back.records.size(), 2);
    // The order of records from readRecords() is not assumed, so the record is picked by its id.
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
    // The export starts with a UTF-8 BOM and a semicolon-separated header ending in CRLF.
    QVERIFY(csv.startsWith(
        "\xEF\xBB\xBFkind;nummer;datum;tijd;computer;thema;oefening;woord;antwoord;goed;poging;seconden;fout\r\n"));
    // mid(3) skips the BOM. Splitting on '\n' leaves the '\r' at the end of each row, and an empty
    // part after the last line end: header, two rows and that empty part make four.
    const QList<QByteArray> rows = csv.mid(3).split('\n');
    QCOMPARE(rows.size(), 4);  // header, two rows, the empty rest after the last line end
    // Expected for the wrong record: an empty number column, the date and time at the record's own
    // offset, the tab turned into a space, and the theme quoted with its quotes doubled. Then come
    // "schrijven" as the exercise, "nee" for wrong, and 8449 ms shown as "8,4" with a decimal
    // comma. The last column holds "s", the letter of "ijs" that "ijz" got wrong.
    QCOMPARE(
        QString::fromUtf8(rows[1]),
        QStringLiteral(
            "Zoë;;2026-11-30;13:05:09;lokaal 2 \\ é;\"Herfst; bladeren \"\"ë\"\"\";schrijven;ijs;ijz;nee;2;8,4;s\r"));
    // The second record is sixty seconds later, so its time reads one minute on. Its 12345 ms show
    // as "12,3", and "ja" marks it right.
    QVERIFY(rows[2].startsWith("Zo\xC3\xAB;;2026-11-30;13:06:09;lokaal-a;lente;schrijven;zee;zee;ja;1;12,3"));
    // csvField() puts an apostrophe before a value starting with '=', so a spreadsheet shows it as
    // text instead of evaluating it.
    QCOMPARE(csvField(QStringLiteral("=1+1")), QStringLiteral("'=1+1"));
}

void TestGroep::recordLineRefusals_data()
{
    QTest::addColumn<QByteArray>("line");
    // The one line that must decode. Every other row changes one part of it, and each of those
    // must be refused.
    const QByteArray good = "1\tab12\t2026-03-02T09:15:30.000+01:00\tpc\ti\tlente\tkip\tkip\t1\t1\t1500\t0";
    QTest::newRow("good") << good;
    // A first field of 2 is refused, so lines written in a newer line format are skipped rather
    // than misread.
    QTest::newRow("newer version") << QByteArray(good).replace(0, 1, "2");
    // Cutting six bytes removes the last field entirely, as a torn write would.
    QTest::newRow("torn") << good.left(good.size() - 6);
    // Two extra fields are refused. So is a thirteenth field that is in capitals, empty, or 21
    // letters long.
    QTest::newRow("extra field") << good + "\thakken\tx";
    QTest::newRow("exercise in capitals") << good + "\tHakken";
    QTest::newRow("exercise empty") << good + "\t";
    QTest::newRow("exercise too long") << good + "\t" + QByteArray(21, 'a');
    // An id of zero is refused.
    QTest::newRow("zero id") << QByteArray(good).replace("ab12", "0");
    // A day that does not exist in that month fails date parsing, and the line is refused.
    QTest::newRow("bad date") << QByteArray(good).replace("2026-03-02", "2026-02-30");
    // An attempt of 0 is refused.
    QTest::newRow("attempt 0") << QByteArray(good).replace("\t1\t1\t1500", "\t1\t0\t1500");
    // A negative time is refused.
    QTest::newRow("negative time") << QByteArray(good).replace("1500", "-1500");
    // The right/wrong field accepts only 0 and 1.
    QTest::newRow("right is 2") << QByteArray(good).replace("\tkip\t1\t", "\tkip\t2\t");
    // A backslash followed by a letter the encoding does not use is refused.
    QTest::newRow("bad escape") << QByteArray(good).replace("\tpc\t", "\tp\\xc\t");
    // A 0xFF byte makes the line invalid UTF-8, and it is refused.
    QTest::newRow("not utf-8") << QByteArray(good).replace("\tpc\t", "\tp\xFF\t");
    // A raw BEL control character is refused.
    QTest::newRow("control character") << QByteArray(good).replace("\tpc\t", "\tp\x07\t");
    // An empty word is refused.
    QTest::newRow("empty word") << QByteArray(good).replace("\tkip\tkip\t", "\t\tkip\t");
    // A 3000-byte field makes the line longer than the reader accepts.
    QTest::newRow("long line") << QByteArray(good).replace("\tpc\t", "\t" + QByteArray(3000, 'p') + "\t");
}

void TestGroep::recordLineRefusals()
{
    QFETCH(QByteArray, line);
    // The row tag alone decides the expectation: only "good" may decode.
    const bool good = QByteArray(QTest::currentDataTag()) == "good";
    // The child id comes from outside the line, as it would from the folder the file is in.
    // decodeRecordLine() returns an empty optional for any refused line.
    QCOMPARE(decodeRecordLine(line, QString(32, u'a')).has_value(), good);
}

// Each row gives a child's history and the state the rule gives each letter a to z in the writing
// view.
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
    // Four first-attempt rights out of four make k, i and p mastered.
    QTest::newRow("four of four right") << "kip+ kip+ kip+ kip+"
                                        << "........m.m....m..........";
    // Three rights out of three leave every letter practising, so three is too few.
    QTest::newRow("three of three right") << "kip+ kip+ kip+"
                                          << "........p.p....p..........";
    // The first check lost p, but p still has four rights among its last five checks, so it is
    // mastered.
    QTest::newRow("four of the last five") << "kip- kip+ kip+ kip+ kip+"
                                           << "........m.m....m..........";
    // The last five checks for p are -, -, +, +, +, which is three rights, so p falls back to
    // practising. The dropped letter p is the only one wrong in "kip-", so k and i keep five
    // rights and stay mastered.
    QTest::newRow("old rights pushed out") << "kip+ kip+ kip+ kip+ kip- kip- kip+ kip+ kip+"
                                           << "........m.m....p..........";
    // The four second attempts are ignored. p has only its four first-attempt wrongs and stays
    // practising. k and i were right in each "ki" answer, four rights out of four, so they are
    // mastered.
    QTest::newRow("second checks do not count") << "kip- kip2+ kip- kip2+ kip- kip2+ kip- kip2+"
                                                << "........m.m....p..........";
    // i is right in kip, vis, ik and lip, four of four, so it is mastered. k, l, o, p, s, v and z
    // have fewer checks and are practising. n, wrong in "zon-", is practising too. Letters never
    // checked stay '.'.
    QTest::newRow("letters across words") << "kip+ vis+ ik+ lip+ zon-"
                                          << "........m.pp.ppp..p..p...p";
}

// Turns the history into records for one child, thirty seconds apart. It then asks childProgress()
// for each letter's state and spells the states out as a 26-character string.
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
        // A digit before the '+' or '-' is the attempt number; it is removed from the word.
        if (word.back().isDigit()) {
            attempt = word.back().digitValue();
            word.chop(1);
        }
        records.append(check(QString(32, u'a'), word, right, attempt, when));
        when = when.addSecs(30);
    }
    // The records are handed over newest first. The expected states only hold if childProgress()
    // orders them by time itself.
    std::reverse(records.begin(), records.end());  // the rule sorts by time itself
    const ChildProgress got = childProgress(records);
    QString text;
    for (char16_t letter = u'a'; letter <= u'z'; ++letter) {
        const UnitState state = got.state(UnitView::Writing, QString(QChar(letter)));
        text += state == UnitState::NotPractised ? u'.' : state == UnitState::Practising ? u'p' : u'm';
    }
    QCOMPARE(text, states);
}

// Four checks of three words over two days. "zon" and "vis" are right at attempt 1. "kip" is wrong
// at attempt 1 and right at attempt 2, so only two count as right the first time. Both days and
// words come back sorted, even though the first record given is the latest.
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
    // The rule's text for the teacher mentions both numbers of the mastery rule: four rights among
    // the last five.
    QVERIFY(masteryRuleText().contains(u'5') && masteryRuleText().contains(u'4'));
}

// Three separate processes append to one class folder at the same time, each as a different
// computer. Each writes 1000 records. Two of them write for the first child, into different files
// because their computer ids differ.
void TestGroep::threeComputersAppend()
{
    QTemporaryDir dir;
    const ClassFolder folder(dir.filePath(QStringLiteral("klas")), kPcA);
    const ClassList list = makeClass(folder, {QStringLiteral("Ali"), QStringLiteral("Bo")});
    QList<QProcess *> writers;
    const QStringList computers = {QStringLiteral("1111111111111111"), QStringLiteral("2222222222222222"),
                                   QStringLiteral("3333333333333333")};
    for (int i = 0; i < 3; ++i) {
        // Each child process is this same test program. main() sees the writer variable and runs
        // runWriter() instead of the tests.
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
        // Each writer must end within two minutes and exit with 0, meaning nothing was left
        // waiting.
        QVERIFY(process->waitForFinished(120000));
        QCOMPARE(process->exitCode(), 0);
        delete process;
    }
    const RecordsRead read = folder.readRecords(folder.readClass().list);
    QCOMPARE(read.problems, QStringList());
    // 3000 records and 3000 distinct ids show that no line was lost, torn or written twice by the
    // concurrent appends.
    QCOMPARE(read.records.size(), 3000);
    QSet<quint64> ids;
    for (const CheckRecord &record : read.records)
        ids.insert(record.id);
    QCOMPARE(ids.size(), 3000);
    int forAli = 0;
    for (const CheckRecord &record : read.records)
        forAli += record.childId == list.children()[0].id;
    // Writers 0 and 2 wrote for the first child: 2 × 1000.
    QCOMPARE(forAli, 2000);
}

// A writer is killed in the middle of its stream of appends. Every id it printed as handed over
// must then be found in the folder, and at most one line may be damaged.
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
            // The printed ids are hex from "%llx", so they are read back in base 16. A partial
            // line stays in `pending` until its newline arrives.
            confirmed.insert(pending.left(end).toULongLong(nullptr, 16));
            pending.remove(0, end + 1);
        }
    }
    // On Unix, QProcess::kill() sends SIGKILL, so the writer gets no chance to finish a line or
    // flush.
    writer.kill();  // SIGKILL, in the middle of its appends
    QVERIFY(writer.waitForFinished(10000));

    const RecordsRead read = folder.readRecords(list);
    QSet<quint64> found;
    for (const CheckRecord &record : read.records)
        found.insert(record.id);
    // More may be found than confirmed, because records written after the last id the test read
    // are in the folder too.
    QVERIFY(found.size() >= confirmed.size());
    for (quint64 id : confirmed)
        QVERIFY2(found.contains(id), "a record handed to the system before the kill is missing");
    // At most the one line being written at the kill is torn.
    QVERIFY(read.problems.size() <= 1);
}

// Three whole records and then the first 30 bytes of a fourth, with no line end, stand for an
// interrupted write.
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
    // Only the start of the line is written, with no newline, so the file ends mid-line.
    torn.write(encodeRecordLine(fourth).left(30));
    torn.close();
    // The fragment counts as one problem and costs only its own record; the three complete ones
    // are read.
    QCOMPARE(folder.readRecords(list).records.size(), 3);
    QCOMPARE(folder.readRecords(list).problems.size(), 1);
    // The next record starts on a line of its own.
    CheckRecord fifth = check(id, QStringLiteral("bal"), false);
    fifth.id = 5;
    // This append must not glue onto the fragment. Because record 5 reads back, the append starts
    // on a fresh line.
    QVERIFY(folder.appendRecord(fifth));
    const RecordsRead read = folder.readRecords(list);
    QList<quint64> ids;
    for (const CheckRecord &record : read.records)
        ids << record.id;
    // The ids come back in file order, with the torn fourth record missing.
    QCOMPARE(ids, (QList<quint64>{1, 2, 3, 5}));
}

// A FolderRecorder keeps records in a queue file in its local folder while the class folder cannot
// be reached. A later recorder on the same local folder picks the queue up and writes it out once
// the folder is back.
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
        // With the share present, the flush writes the record and nothing waits.
        QCOMPARE(recorder.waiting(), 0);

        // The share is gone: the child plays on, records wait.
        QVERIFY(QDir().rename(path, path + QStringLiteral("-weg")));
        recorder.record(check(ali, QStringLiteral("twee"), true));
        recorder.record(check(list.children()[1].id, QStringLiteral("drie"), false));
        recorder.flush();
        QCOMPARE(recorder.waiting(), 2);
        // Even with records to write, the recorder does not create the missing class folder on the
        // local disk.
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
        // retry() is called once the share is back and before the flush that empties the queue.
        // After that flush the queue file is deleted.
        recorder.retry();
        recorder.flush();
        QCOMPARE(recorder.waiting(), 0);
        QVERIFY(!QFileInfo::exists(recorder.queueFile()));
    }
#if defined(Q_OS_UNIX)
    {
        // Ali's file is a link (to /dev/full): never written through, the
        // record waits.
        const QString file =
            folder.childFolder(ali) + QStringLiteral("/resultaten-") + kPcA.id + QStringLiteral(".txt");
        QVERIFY(QFile::rename(file, file + QStringLiteral(".bewaard")));
        // The child's own results file is replaced by a link to /dev/full. The recorder does not
        // write through the link, so the record stays queued instead of being lost.
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), file));
        FolderRecorder recorder(folder, localFolder);
        recorder.record(check(ali, QStringLiteral("vijf"), true));
        recorder.flush();
        QCOMPARE(recorder.waiting(), 1);
        QVERIFY(QFile::remove(file));
        // The real results file is put back, so the queued record can be written on the next
        // retry.
        QVERIFY(QFile::rename(file + QStringLiteral(".bewaard"), file));
        recorder.retry();
        recorder.flush();
        QCOMPARE(recorder.waiting(), 0);
    }
#endif
    // Every record written across all the stages ends up in the folder exactly once, with no
    // problems reported.
    const RecordsRead read = folder.readRecords(list);
    QCOMPARE(read.problems, QStringList());
    QStringList words;
    QList<CheckRecord> records = read.records;
    for (const CheckRecord &record : records)
        words << record.word;
    words.sort();
#if defined(Q_OS_UNIX)
    QCOMPARE(words, (QStringList{"drie", "een", "twee", "vier", "vijf"}));
#else
    QCOMPARE(words, (QStringList{"drie", "een", "twee", "vier"}));  // "vijf" went through the link
#endif
}

// A class folder damaged by hand: garbage lines, a bad name, and entries the program did not make.
// Reading it must still give what is readable, report each kind of damage once, and leave every
// byte as it was.
void TestGroep::damagedFilesReadWhatCan()
{
    QTemporaryDir dir;
    const ClassFolder folder(dir.filePath(QStringLiteral("klas")), kPcA);
    const ClassList list = makeClass(folder, {QStringLiteral("Ali"), QStringLiteral("Bo"), QStringLiteral("Cas")});
    const QString ali = list.children()[0].id;
    const QString bo = list.children()[1].id;
    CheckRecord r = check(ali, QStringLiteral("kip"), true);
    QVERIFY(folder.appendRecord(r));
    // Appends rather than truncates, so good lines already in the file stay.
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
    // Two bad details lines for the second child: a time that is not a number, and an unknown
    // field name.
    write(kids + bo + QStringLiteral("/gegevens-") + kPcB.id + QStringLiteral(".txt"),
          "1\tabc\tnaam\tX\t\n1\t5\tkleur\trood\t\n");
    // The third child's only name line sets a name with '<' and '>', which breaks the name rules,
    // so that child is left out of the list.
    write(kids + list.children()[2].id + QStringLiteral("/gegevens-") + kPcB.id + QStringLiteral(".txt"),
          "1\t99999999999999\tnaam\t<script>\tCas\n");
    // A file and a folder under "kinderen" that are not named as child folders count as strange
    // entries.
    write(kids + QStringLiteral("Emma.txt"), "Emma");
    QVERIFY(QDir().mkpath(kids + QStringLiteral("niet-een-kind")));
    // The snapshot is taken before any reading, so the final comparison shows reading changed
    // nothing.
    const QByteArray before = allBytes(folder.path());

    const ClassRead read = folder.readClass();
    QStringList names;
    for (const Child &child : read.list.children())
        names << child.name;
    QCOMPARE(names, (QStringList{"Ali", "Bo"}));
    // Three problems, each on a single line ending in a full stop, whatever the damage.
    QCOMPARE(read.problems.size(), 3);  // Cas's name, two bad lines, the strange entries
    for (const QString &problem : read.problems)
        QVERIFY2(problem.endsWith(u'.') && !problem.contains(u'\n'), qPrintable(problem));
    const RecordsRead records = folder.readRecords(read.list);
    QCOMPARE(records.records.size(), 1);
    QCOMPARE(records.problems.size(), 1);
    QVERIFY(records.problems[0].contains(QStringLiteral("3 regels")));
    QCOMPARE(allBytes(folder.path()), before);  // nothing rewritten by reading
}

// Two ClassFolder objects on one path act as two computers. Both add a child and both rename the
// same child from the same old name. Reading back keeps both children and reports both clashes.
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
    // fromB is an empty list, so it proposes "hond" for its child, the same sign the first child
    // already has. Reading reports that as a sign held by two children.
    QCOMPARE(onB.addChildren(fromB.children()), QString());
    // Both rename Ali without knowing of the other's change.
    Child a = list.children()[0];
    Child renamedOnA = a;
    renamedOnA.name = QStringLiteral("Alibaba");
    Child renamedOnB = a;
    renamedOnB.name = QStringLiteral("Alie");
    // Both changes start from the same old value, so neither computer has seen the other's rename.
    QCOMPARE(onA.writeChange(a, renamedOnA), QString());
    QCOMPARE(onB.writeChange(a, renamedOnB), QString());

    const ClassRead read = onA.readClass();
    QCOMPARE(read.list.size(), 2);
    // After the clash, reading in this run gives the second computer's name.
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

// Removing a child must erase her name, number and words from every file, on both computers'
// sides. After that, any computer must refuse to write for her, even when her folder appears
// again.
void TestGroep::removeChildLeavesNoTrace()
{
    QTemporaryDir dir;
    const ClassFolder onA(dir.filePath(QStringLiteral("klas")), kPcA);
    const ClassFolder onB(onA.path(), kPcB);
    ClassList list;
    for (const QString &name : {QStringLiteral("Zoë"), QStringLiteral("Bram")}) {
        Child child;
        child.name = name;
        // Only the first child has a number, so its digits can be searched for afterwards.
        child.number = name == u"Zoë" ? QStringLiteral("770431") : QString();
        QCOMPARE(list.add(child), QString());
    }
    QDir().mkpath(onA.path());
    QCOMPARE(onA.addChildren(list.children()), QString());
    const Child zoe = list.children()[0];
    Child zoeRenamed = zoe;
    zoeRenamed.name = QStringLiteral("Zoëtje");
    QCOMPARE(onB.writeChange(zoe, zoeRenamed), QString());
    // Both computers write records for both children, so there are results files from two
    // computers to erase.
    for (const ClassFolder *folder : {&onA, &onB}) {
        QVERIFY(folder->appendRecord(check(zoe.id, QStringLiteral("zoet"), true)));
        QVERIFY(folder->appendRecord(check(list.children()[1].id, QStringLiteral("bram"), true)));
    }

    QCOMPARE(onA.removeChild(zoe.id), QString());
    // A computer that did not hear of it yet writes nothing more for her.
    bool gone = false;
    // With a `gone` flag, appendRecord() returns false and reports that the child was removed,
    // instead of recreating her folder.
    QVERIFY(!onB.appendRecord(check(zoe.id, QStringLiteral("zon"), true), &gone));
    QVERIFY(gone);

    const QByteArray everything = allBytes(onA.path());
    // The UTF-8 bytes of her name also match inside the longer name given on the second computer,
    // so one search covers both spellings.
    for (const QByteArray &trace :
         {QByteArray("Zo\xC3\xAB"), QByteArray("770431"), QByteArray("zoet"), QByteArray("zon")})
        QVERIFY2(!everything.contains(trace), trace.constData());
    const ClassRead read = onA.readClass();
    QCOMPARE(read.list.size(), 1);
    // The other child's two records, one from each computer, are untouched.
    QCOMPARE(onA.readRecords(read.list).records.size(), 2);  // Bram's, from both computers

    // Her folder brought back by a synchronisation service stays ignored.
    QDir().mkpath(onA.childFolder(zoe.id));
    QFile copy(onA.childFolder(zoe.id) + QStringLiteral("/gegevens-") + kPcB.id + QStringLiteral(".txt"));
    QVERIFY(copy.open(QIODevice::WriteOnly));
    copy.write("1\t1\tnaam\tZoe\t\n");
    copy.close();
    QCOMPARE(onA.readClass().list.size(), 1);
}

// Ten records on ten consecutive days, alternating between the two computers' files. Erasing
// before the seventh day removes six records, from both files, and keeps the four of the seventh
// day and later.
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
    // `removed` counts records across every computer's file, not only this computer's.
    QCOMPARE(removed, 6);
    const QList<CheckRecord> left = onA.readRecords(list).records;
    QCOMPARE(left.size(), 4);
    for (const CheckRecord &record : left)
        QVERIFY(record.when.date() >= QDate(2026, 1, 11));
}

// The identity is kept in a file named "computer" in the given folder. Reading it twice gives the
// same id. After four of its bytes are overwritten, a new and still valid id is made.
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
    // Only the stored bytes change; the test does not depend on what they hold.
    bytes.replace(17, 4, "ffff");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const ComputerIdentity copy = computerIdentity(dir.path());
    QVERIFY(isComputerId(copy.id));
    QVERIFY(copy.id != first.id);
}

// pickClassFolder() takes the first non-blank of its first three arguments and falls back to the
// fourth. The first beats the second and the second beats the third. A trailing slash is removed,
// and blank text counts as empty.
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

// Each row gives arguments and the start of the expected error, or empty when they must be
// accepted.
void TestGroep::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");  // start of the error, or empty

    QTest::newRow("import") << QStringList{"--groep-import", "a.csv"} << QString();
    // The file may follow "--groep-export" after an '=' instead of as the next argument.
    QTest::newRow("export with folder") << QStringList{"--groep-export=b.csv", "--groep-map", "/srv/klas"} << QString();
    QTest::newRow("missing file") << QStringList{"--groep-import"} << QStringLiteral("Na --groep-import");
    // A folder alone is not a request; one of the two commands must be given.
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
    // Parsing does no file work; an error is a sentence stored in the request.
    const GroepRequest request = parseGroepArguments(arguments);
    QVERIFY2(error.isEmpty() ? request.error.isEmpty() : request.error.startsWith(error), qPrintable(request.error));
}

// Runs import and export in-process through runGroepRequest(). The exit codes seen here: 0 for
// success, 2 for bad input or no class, and 1 when the output file cannot be written.
void TestGroep::commandLineImportAndExport()
{
    QTemporaryDir dir;
    const QString map = dir.filePath(QStringLiteral("klas"));
    QVERIFY(QDir().mkpath(map));
    // Standard output and error are joined, so a message can be checked wherever it was written.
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
    // Exporting a folder that holds no class exits with 2 and says there is no group.
    QCOMPARE(run({"--groep-export", dir.filePath("leeg.csv"), "--groep-map", map}, &said), 2);
    QVERIFY(said.contains(QStringLiteral("geen groep")));

    // A header, a child with sign and number, one with the name only, and one with empty fields:
    // three children added.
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
    // A CSV file that does not exist exits with 2.
    QCOMPARE(run({"--groep-import", dir.filePath("er-niet.csv"), "--groep-map", map}), 2);
    // A class folder that does not exist exits with 2; the import does not create it.
    QCOMPARE(run({"--groep-import", file("x.csv", "Daan\n"), "--groep-map", dir.filePath("geen-map")}), 2);

    const ClassFolder folder(map, kPcA);
    const ClassList list = folder.readClass().list;
    QCOMPARE(list.size(), 3);
    // findByName() matches a lowercased name to the stored one, and the record gets the fixed
    // default time of check().
    QVERIFY(folder.appendRecord(check(list.findByName(QStringLiteral("zoë"))->id, QStringLiteral("vis"), true)));
    const QString exported = dir.filePath(QStringLiteral("uit.csv"));
    QCOMPARE(run({"--groep-export", exported, "--groep-map", map}), 0);
    QFile csv(exported);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = csv.readAll().split('\n');
    // Header, one record row, and the empty part after the last line end.
    QCOMPARE(rows.size(), 3);
    // The exported row shows the number given in the CSV and the default date and time of the
    // record.
    QVERIFY(rows[1].startsWith("Zo\xC3\xAB;12;2026-03-02;09:15:30;"));
    // A file that cannot be written: exit 1, nothing left behind.
    QCOMPARE(run({"--groep-export", dir.filePath("geen-map/uit.csv"), "--groep-map", map}), 1);
    // The failed export does not create the missing folder it was asked to write into.
    QVERIFY(!QFileInfo::exists(dir.filePath("geen-map")));
}

// Runs the real program with the display variables removed. Import, export and help work without
// any window and give the exit codes checked here.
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
    // The Windows-1252 name is reported in UTF-8 together with its sign.
    QCOMPARE(run({"--groep-import", csv, "--groep-map", dir.path()}, &said), 0);
    QVERIFY2(said.contains("Zo\xC3\xAB (plaatje: vis)"), said.constData());
    // The same list again adds nobody.
    QCOMPARE(run({"--groep-import", csv, "--groep-map", dir.path()}, &said), 0);
    QVERIFY2(said.contains("alle 2 kinderen stonden al in de groep"), said.constData());
    // "--groep-map=" with the path joined also works.
    QCOMPARE(run({"--groep-export", dir.filePath("uit.csv"), "--groep-map=" + dir.path()}), 0);
    QVERIFY(QFileInfo(dir.filePath("uit.csv")).size() > 3);
    // Exporting into a folder that does not exist exits with 1.
    QCOMPARE(run({"--groep-export", dir.filePath("nergens/uit.csv"), "--groep-map", dir.path()}), 1);
    // "--groep-export" without a file exits with 2.
    QCOMPARE(run({"--groep-export"}), 2);
    QCOMPARE(run({"--help"}, &said), 0);
    QVERIFY(said.contains("--groep-import") && said.contains("--groep-export") && said.contains("--groep-map"));
}

// Each row puts one kind of entry at the class folder's place. It gives the state expected, the
// reason addChildren() must give (%1 is the path), and whether the folder can be used afterwards.
void TestGroep::folderNotThere_data()
{
    QTest::addColumn<QString>("what");  // what is at the folder's place
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("reason");  // %1: the folder
    QTest::addColumn<bool>("made");

    QTest::newRow("share not mounted") << "nothing" << int(FolderState::Missing)
                                       << "De map van de groep (%1) is nu niet bereikbaar." << false;
    QTest::newRow("a file") << "file" << int(FolderState::NotAFolder)
                            << "De map van de groep (%1) is geen map maar een bestand." << false;
    // The standard folder is missing at first but is made when the first children are added, so no
    // reason is given.
    QTest::newRow("standard folder, first class") << "standard" << int(FolderState::Missing) << "" << true;
    // The teacher's folder may itself be a link (a mapped share).
    QTest::newRow("a link to the share") << "link" << int(FolderState::Reachable) << "" << true;
    // A link whose target does not exist counts as missing, and the program does not create the
    // target.
    QTest::newRow("a link to nowhere") << "dangling" << int(FolderState::Missing)
                                       << "De map van de groep (%1) is nu niet bereikbaar." << false;
}

void TestGroep::folderNotThere()
{
    QFETCH(QString, what);
    QFETCH(int, state);
    QFETCH(QString, reason);
    QFETCH(bool, made);
    if (what == u"link" || what == u"dangling")
        SKIP_WITHOUT_POSIX_LINKS();
    QTemporaryDir dir;
    // With QStandardPaths test mode on in main(), standardClassFolder() points inside the test
    // location, not the user's data.
    const QString path = what == u"standard" ? standardClassFolder() : dir.filePath(QStringLiteral("share/2b"));
    // Removes any standard folder a previous run left, so the "standard" row starts with it
    // missing.
    QDir(standardClassFolder()).removeRecursively();
    // For the file and link rows the parent "share" exists. For "nothing" and "standard" it does
    // not.
    if (what != u"nothing" && what != u"standard")
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("share"))));
    if (what == u"file")
        writeFile(path, "geen map");
    if (what == u"link" || what == u"dangling") {
        if (what == u"link")
            QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("server/2b"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("server/2b")), path));
    }
    const ClassFolder folder(path, kPcA);
    QCOMPARE(int(folder.state()), state);
    QCOMPARE(folder.isStandard(), what == u"standard");
    Child emma;
    emma.id = newChildId();
    emma.name = QStringLiteral("Emma");
    emma.sign = QStringLiteral("vis");
    // The reason carries the path in native separators; success gives an empty string.
    QCOMPARE(folder.addChildren({emma}), reason.isEmpty() ? QString() : reason.arg(QDir::toNativeSeparators(path)));
    QCOMPARE(folder.state() == FolderState::Reachable, made);
    const bool shareMade = what != u"nothing" && what != u"standard";
    // The parent folder exists afterwards only where the test made it. addChildren() never creates
    // a missing share.
    QCOMPARE(QFileInfo::exists(dir.filePath(QStringLiteral("share"))), shareMade);
    if (made) {
        QCOMPARE(folder.readClass().list.size(), 1);
        QVERIFY(folder.appendRecord(check(emma.id, QStringLiteral("vis"), true)));
        QCOMPARE(folder.readRecords(emma).records.size(), 1);
        if (what == u"standard") {
#if defined(Q_OS_UNIX)
            // The standard folder the program makes is private to the user: mode 0700.
            QCOMPARE(modeOf(path), 0700u);
#endif
            // Removed again, so it does not remain in the test location.
            QDir(path).removeRecursively();
        }
        return;
    }
    // Reading tells why; a record waits in the queue, and the share is not
    // made on the local disk when it is written.
    QCOMPARE(folder.readClass().problems, QStringList{reason.arg(QDir::toNativeSeparators(path))});
    // A direct append is refused as unreachable rather than creating the folder.
    QCOMPARE(int(folder.appendLineFor(emma.id, "x\n")), int(AppendResult::Unreachable));
    FolderRecorder recorder(folder, dir.filePath(QStringLiteral("lokaal")));
    recorder.record(check(emma.id, QStringLiteral("vis"), true));
    recorder.flush();
    QCOMPARE(recorder.waiting(), 1);
    // The recorder keeps the record queued and reports the same sentence as its last problem.
    QCOMPARE(recorder.lastProblem(), reason.arg(QDir::toNativeSeparators(path)));
    QCOMPARE(QFileInfo::exists(dir.filePath(QStringLiteral("share"))), shareMade);
    // For a dangling link, the link's target folder is not created either.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("server"))));
}

// Records queue per child: a missing child folder holds up only that child's records. A child
// removed while her record waits loses that record, and the other records are still written.
void TestGroep::childFolderMissingWaits()
{
    // Ali's folder is away for a moment (a synchronisation not finished, a
    // folder moved): her records wait; Bo's are written; Cas is removed
    // meanwhile and her waiting record goes, without holding the others up.
    QTemporaryDir dir;
    const ClassFolder folder(dir.filePath(QStringLiteral("klas")), kPcA);
    const ClassList list = makeClass(folder, {QStringLiteral("Ali"), QStringLiteral("Bo"), QStringLiteral("Cas")});
    const QString ali = list.children()[0].id;
    const QString bo = list.children()[1].id;
    const QString cas = list.children()[2].id;
    const QString local = dir.filePath(QStringLiteral("lokaal"));
    const QString away = dir.filePath(QStringLiteral("weg"));
    // Moving the first child's folder away leaves the class folder itself reachable.
    QVERIFY(QDir().rename(folder.childFolder(ali), away));
    {
        FolderRecorder recorder(folder, local);
        recorder.record(check(ali, QStringLiteral("een"), true));
        recorder.flush();
        QCOMPARE(recorder.waiting(), 1);
        QVERIFY(recorder.lastProblem().startsWith(QStringLiteral("De map van een kind staat (nog) niet")));
        recorder.record(check(bo, QStringLiteral("twee"), true));
        recorder.record(check(ali, QStringLiteral("drie"), true));
        recorder.flush();
        // The second child's record is written even though the first child's older record still
        // waits ahead of it.
        QCOMPARE(recorder.waiting(), 2);  // Ali's two
        // The recorder does not recreate a missing child folder.
        QVERIFY(!QFileInfo::exists(folder.childFolder(ali)));
        // The whole share away: Cas's record waits too.
        QVERIFY(QDir().rename(folder.path(), folder.path() + QStringLiteral("-weg")));
        recorder.record(check(cas, QStringLiteral("vier"), true));
        recorder.flush();
        // With the whole class folder gone, the third child's record waits as well.
        QCOMPARE(recorder.waiting(), 3);
        // The class folder is put back before the recorder is destroyed, so its queue stays in the
        // local folder for the next recorder.
        QVERIFY(QDir().rename(folder.path() + QStringLiteral("-weg"), folder.path()));
    }
    // The third child is removed while her record is still in the queue.
    QCOMPARE(folder.removeChild(cas), QString());
    QVERIFY(QDir().rename(away, folder.childFolder(ali)));
    FolderRecorder recorder(folder, local);
    recorder.flush();
    // One flush writes every queued record it still can and drops the removed child's one, so
    // nothing waits.
    QCOMPARE(recorder.waiting(), 0);
    QStringList words;
    for (const CheckRecord &record : folder.readRecords(folder.readClass().list).records)
        words << record.word;
    // The first child's two words come in the order they were recorded, then the second child's.
    QCOMPARE(words, (QStringList{"een", "drie", "twee"}));  // Ali's in order, then Bo's
    // Dropping the removed child's record did not bring her folder back.
    QVERIFY(!QFileInfo::exists(folder.childFolder(cas)));
}

void TestGroep::linksNeverFollowed_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("said");  // the reason or problem given, or empty

    // The one sentence each read gives when it finds a link anywhere in the class folder.
    const QString link = QStringLiteral("In de groepsmap staat een snelkoppeling naar elders; die is niet gevolgd.");
    QTest::newRow("remove a child folder that links out")
        << "remove link out"
        << "De map van dit kind was een snelkoppeling naar elders; alleen de snelkoppeling is gewist, niet wat "
           "erachter staat.";
    QTest::newRow("remove a twin linked to a child")
        << "remove twin"
        << "De map van dit kind was een snelkoppeling naar elders; alleen de snelkoppeling is gewist, niet wat "
           "erachter staat.";
    QTest::newRow("append through a linked results file") << "append" << QString();
    QTest::newRow("append through a dangling link") << "dangling" << QString();
    QTest::newRow("erase old results through a link") << "erase" << link;
    QTest::newRow("read results through a link") << "read results" << link;
    QTest::newRow("read a linked child folder") << "read class" << link;
    QTest::newRow("change a child through a linked details file") << "change" << link;
    QTest::newRow("remove a child with a link inside") << "remove inside" << QString();
}

// For each action, a link inside the class folder points outside it, or back into it. The outside
// files must keep every byte. Removing deletes only the link, and reads and writes give the reason
// or problem set in the row.
void TestGroep::linksNeverFollowed()
{
    SKIP_WITHOUT_POSIX_LINKS();
    QFETCH(QString, action);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const ClassFolder folder(dir.filePath(QStringLiteral("klas")), kPcA);
    const ClassList list = makeClass(folder, {QStringLiteral("Ali")});
    const Child ali = list.children()[0];
    QVERIFY(folder.appendRecord(check(ali.id, QStringLiteral("kip"), true)));
    // Outside the class folder: files of someone else.
    const QString outside = dir.filePath(QStringLiteral("buiten"));
    QVERIFY(QDir().mkpath(outside));
    writeFile(outside + QStringLiteral("/geheim.txt"), "van iemand anders\n");
    writeFile(outside + QStringLiteral("/oud.txt"), encodeRecordLine(check(ali.id, QStringLiteral("oud"), true, 1,
                                                                           QDateTime(QDate(2020, 1, 6), QTime(9, 0)))));
    // Snapshot of the outside folder, compared after every action.
    const QByteArray outsideBefore = allBytes(outside);
    // An id with no child behind it, used as the name of a linked child folder.
    const QString twin = newChildId();
    // The second computer's results file for the child, which does not exist until a link is made
    // there.
    const QString bFile = resultsFile(folder, ali.id, kPcB);

    QString reason;
    QStringList problems;
    if (action == u"remove link out" || action == u"remove twin") {
        // The twin folder is a link either to outside or to the child's own folder. removeChild()
        // deletes only the link, gives the reason in the row, and marks the id as removed.
        QVERIFY(QFile::link(action == u"remove twin" ? folder.childFolder(ali.id) : outside, folder.childFolder(twin)));
        reason = folder.removeChild(twin);
        QCOMPARE(entryKind(folder.childFolder(twin)), EntryKind::Missing);
        QVERIFY(folder.isRemoved(twin));
    } else if (action == u"append" || action == u"dangling") {
        const QString own = resultsFile(folder, ali.id, kPcA);
        QVERIFY(QFile::remove(own));
        // The child's own results file becomes a link, either to the outside record file or to a
        // name that does not exist there.
        QVERIFY(QFile::link(outside + (action == u"append" ? QStringLiteral("/oud.txt") : QStringLiteral("/nieuw.txt")),
                            own));
        // A direct append is refused because the entry is not a regular file, so nothing is
        // written through the link.
        QCOMPARE(int(folder.appendLineFor(ali.id, encodeRecordLine(check(ali.id, QStringLiteral("zon"), true)))),
                 int(AppendResult::NotAFile));
        FolderRecorder recorder(folder, dir.filePath(QStringLiteral("lokaal")));
        recorder.record(check(ali.id, QStringLiteral("zon"), true));
        recorder.flush();
        // The recorder keeps the record waiting and names the link ("snelkoppeling") in its
        // problem.
        QCOMPARE(recorder.waiting(), 1);
        QVERIFY(recorder.lastProblem().contains(QStringLiteral("snelkoppeling")));
    } else if (action == u"erase") {
        // The outside record is old enough to be erased if it were followed. `removed` is 1,
        // counting only the class's own record, and the reason names the link.
        QVERIFY(QFile::link(outside + QStringLiteral("/oud.txt"), bFile));
        int removed = -1;
        reason = folder.eraseResultsBefore(QDate(2030, 1, 1), &removed);
        QCOMPARE(removed, 1);  // the class's own one
    } else if (action == u"read results") {
        QVERIFY(QFile::link(outside + QStringLiteral("/oud.txt"), bFile));
        const RecordsRead read = folder.readRecords(list);
        // Only the class's own record is read; the linked outside record is not.
        QCOMPARE(read.records.size(), 1);
        QCOMPARE(read.records[0].word, QStringLiteral("kip"));
        problems = read.problems;
    } else if (action == u"read class") {
        // A second child folder links to the existing child's folder. The class still has one
        // child, and the link is reported.
        QVERIFY(QFile::link(folder.childFolder(ali.id), folder.childFolder(twin)));
        const ClassRead read = folder.readClass();
        QCOMPARE(read.list.size(), 1);
        problems = read.problems;
    } else if (action == u"change") {
        const QString details =
            folder.childFolder(ali.id) + QStringLiteral("/gegevens-") + kPcB.id + QStringLiteral(".txt");
        // The second computer's details file is a link to the outside text file. writeChange()
        // refuses and gives the link sentence, and the text file is not changed.
        QVERIFY(QFile::link(outside + QStringLiteral("/geheim.txt"), details));
        const ClassFolder onB(folder.path(), kPcB);
        Child renamed = ali;
        renamed.name = QStringLiteral("Alibaba");
        reason = onB.writeChange(ali, renamed);
        // The link is removed again so the comparison with the snapshot stays about the outside
        // folder only.
        QVERIFY(QFile::remove(details));
    } else if (action == u"remove inside") {
        // The child's folder holds a link to a folder outside and a results file linking to an
        // outside file. Removing her deletes the links themselves and leaves their targets alone.
        QVERIFY(QFile::link(outside, folder.childFolder(ali.id) + QStringLiteral("/map")));
        QVERIFY(QFile::link(outside + QStringLiteral("/geheim.txt"), bFile));
        reason = folder.removeChild(ali.id);
        QCOMPARE(entryKind(folder.childFolder(ali.id)), EntryKind::Missing);
    }
    QCOMPARE(allBytes(outside), outsideBefore);
    // No append created a file at the dangling link's target.
    QVERIFY(!QFileInfo::exists(outside + QStringLiteral("/nieuw.txt")));
    if (action == u"remove twin") {
        int files = 0;
        // listFolder() with a limit of 100 entries; only regular files are counted.
        for (const FolderEntry &entry : listFolder(folder.childFolder(ali.id), 100))
            files += entry.kind == EntryKind::File;
        // The child's folder, which the twin link pointed at, still holds her two files.
        QCOMPARE(files, 2);  // her details and her results, untouched
    }
    // Read actions report through their problems list; the other actions return a reason string.
    if (action.startsWith(u"read"))
        QVERIFY2(problems.contains(said), qPrintable(problems.join(u'\n')));
    else
        QCOMPARE(reason, said);
}

void TestGroep::onlyRegularFiles_data()
{
    QTest::addColumn<QString>("fifo");  // which file is a pipe

    QTest::newRow("another computer's results") << "results";
    QTest::newRow("another computer's details") << "details";
    QTest::newRow("this computer's results") << "own results";
}

// A named pipe stands in one file of the class folder. Reading the class or its records reports
// the pipe and skips it. A record for this computer waits only when its own results file is the
// pipe.
void TestGroep::onlyRegularFiles()
{
    SKIP_WITHOUT_POSIX_LINKS();
#if defined(Q_OS_UNIX)
    // A pipe would block every open and read; each is refused at once.
    QFETCH(QString, fifo);
    QTemporaryDir dir;
    const ClassFolder folder(dir.filePath(QStringLiteral("klas")), kPcA);
    const ClassList list = makeClass(folder, {QStringLiteral("Ali")});
    const QString ali = list.children()[0].id;
    const QString path = fifo == u"details"
                             ? folder.childFolder(ali) + QStringLiteral("/gegevens-") + kPcB.id + QStringLiteral(".txt")
                         : fifo == u"results" ? resultsFile(folder, ali, kPcB)
                                              : resultsFile(folder, ali, kPcA);
    // mkfifo returns 0 on success; the pipe has no writer, so opening it for reading would block.
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const QString sentence = QStringLiteral(
        "In de groepsmap staat 1 bestand dat geen gewoon bestand is (bijvoorbeeld een pijp); dat is niet "
        "gelezen.");
    const ClassRead read = folder.readClass();
    QCOMPARE(read.list.size(), 1);
    // A details pipe is reported when the class is read; a results pipe is reported when records
    // are read.
    QCOMPARE(read.problems, fifo == u"details" ? QStringList{sentence} : QStringList());
    const RecordsRead records = folder.readRecords(read.list);
    QCOMPARE(records.problems, fifo == u"details" ? QStringList() : QStringList{sentence});
    // The export reads the same way and ends.
    QString out;
    QString err;
    // The export finishes with exit 0 and puts the same sentence on standard error.
    QCOMPARE(
        runGroepRequest(parseGroepArguments({QStringLiteral("--groep-export"), dir.filePath(QStringLiteral("u.csv")),
                                             QStringLiteral("--groep-map"), folder.path()}),
                        &out, &err),
        0);
    QVERIFY2(err.contains(sentence), qPrintable(err));
    // A record for a pipe is not reported as written: it waits.
    FolderRecorder recorder(folder, dir.filePath(QStringLiteral("lokaal")));
    recorder.record(check(ali, QStringLiteral("vis"), true));
    recorder.flush();
    // Only this computer's own results file is written by the recorder, so a pipe elsewhere does
    // not hold the record up.
    QCOMPARE(recorder.waiting(), fifo == u"own results" ? 1 : 0);
#endif
}

// Each row fills the folder with result files of 128-byte lines, then checks how many records are
// read per child and from which files. It also checks whether the reader says some results were
// not read.
void TestGroep::resultsBounded_data()
{
    QTest::addColumn<int>("children");
    QTest::addColumn<int>("files");  // per child, each of `lines` lines of 128 bytes
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("expectedEach");    // records read of each child
    QTest::addColumn<QStringList>("newest");  // words of the records read (the newest files)
    QTest::addColumn<bool>("told");

    // One child: 3 files of 2 MiB; her bound is 4 MiB: the two newest.
    QTest::newRow("one child over her bound") << 1 << 3 << 16384 << 32768 << QStringList{"fob", "foc"} << true;
    // Two files are exactly 4 MiB, which fits the bound without a problem being reported.
    QTest::newRow("one child within") << 1 << 2 << 16384 << 32768 << QStringList{"foa", "fob"} << false;
    // Five children of 4 MiB: 20 MiB, over the class's 16 MiB; each gets
    // a fifth: 3,355,443 bytes, 26,214 whole lines.
    QTest::newRow("class over its bound") << 5 << 1 << 32768 << 26214 << QStringList{"foa"} << true;
}

void TestGroep::resultsBounded()
{
    QFETCH(int, children);
    QFETCH(int, files);
    QFETCH(int, lines);
    QFETCH(int, expectedEach);
    QFETCH(QStringList, newest);
    QFETCH(bool, told);
    // Confirms that recordLines() gives exactly 128 bytes, so the byte bounds in the rows divide
    // into whole lines.
    QCOMPARE(recordLines(newChildId(), 1, 0x1000000000000000).size(), 128);
    QCOMPARE(kMaxChildResultsBytes, 4 * 1024 * 1024);
    QCOMPARE(kMaxClassResultsBytes, 16 * 1024 * 1024);
    QTemporaryDir dir;
    const ClassFolder folder(dir.filePath(QStringLiteral("klas")), kPcA);
    QStringList names;
    for (int i = 0; i < children; ++i)
        names << QStringLiteral("Kind") + QChar(u'a' + i);
    const ClassList list = makeClass(folder, names);
    const QDateTime old(QDate(2026, 1, 5), QTime(8, 0));
    // One counter for all files and children keeps every id in the folder distinct.
    quint64 id = 0x1000000000000000;
    for (const Child &child : list.children()) {
        for (int f = 0; f < files; ++f) {
            // The file number is padded to sixteen digits, so each file is named like a results
            // file from a different computer.
            const QString path =
                folder.childFolder(child.id) + QStringLiteral("/resultaten-%1.txt").arg(f, 16, 10, QChar(u'0'));
            QByteArray bytes = recordLines(child.id, lines, id);
            id += quint64(lines);
            // Each file gets its own word, "foa", "fob" or "foc", the same length as "kip". The
            // lines stay 128 bytes, and the words read back show which files were read.
            bytes.replace("\tkip\t", QByteArray("\tfo") + char('a' + f) + '\t');
            writeFile(path, bytes);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // File f is set f days later than the first, so file 0 is the oldest. The expected
            // words show that the files read are the ones with the latest modification times.
            QVERIFY(file.setFileTime(old.addDays(f), QFileDevice::FileModificationTime));
        }
    }
    const RecordsRead read = folder.readRecords(list);
    QCOMPARE(read.records.size(), qsizetype(expectedEach) * children);
    QSet<QString> words;
    for (const CheckRecord &record : read.records)
        words.insert(record.word);
    QStringList found(words.begin(), words.end());
    found.sort();
    QCOMPARE(found, newest);
    // The problem about unread results, when there is one, comes first and is the only one.
    const bool saidSo = !read.problems.isEmpty()
                        && read.problems.first().contains(QStringLiteral("meer resultaten in de groepsmap dan in één "
                                                                         "keer worden gelezen"));
    QCOMPARE(saidSo, told);
    QCOMPARE(read.problems.size(), told ? 1 : 0);
}

// 5000 lines of 128 bytes is 640,000 bytes, within the child's bound, so a read that is not
// stopped returns all of them. With the stop flag set, both reads return at once, marked stopped
// and empty.
void TestGroep::readingStops()
{
    QTemporaryDir dir;
    const ClassFolder folder(dir.filePath(QStringLiteral("klas")), kPcA);
    const ClassList list = makeClass(folder, {QStringLiteral("Ali"), QStringLiteral("Bo")});
    writeFile(resultsFile(folder, list.children()[0].id, kPcA), recordLines(list.children()[0].id, 5000, 1));
    std::atomic<bool> stop{false};
    QCOMPARE(folder.readRecords(list, &stop).records.size(), 5000);
    QVERIFY(!folder.readRecords(list, &stop).stopped);
    stop = true;
    const RecordsRead records = folder.readRecords(list, &stop);
    QVERIFY(records.stopped);
    QCOMPARE(records.records.size(), 0);
    const ClassRead read = folder.readClass(&stop);
    QVERIFY(read.stopped);
    QCOMPARE(read.list.size(), 0);
}

// The modes follow the class folder, not the umask. A private class folder gives subfolders 0700
// and files 0600, even with umask 000. A setgid folder with group rights gives subfolders 02770
// and files 0660, even with umask 077.
void TestGroep::fileModes_data()
{
    QTest::addColumn<unsigned>("umaskValue");
    QTest::addColumn<unsigned>("classMode");
    QTest::addColumn<unsigned>("folderMode");
    QTest::addColumn<unsigned>("fileMode");

    QTest::newRow("own folder") << 022u << 0755u << 0700u << 0600u;
    QTest::newRow("own folder, umask 000") << 0u << 0700u << 0700u << 0600u;
    QTest::newRow("group folder") << 022u << 02770u << 02770u << 0660u;
    QTest::newRow("group folder, umask 077") << 077u << 02770u << 02770u << 0660u;
}

void TestGroep::fileModes()
{
    SKIP_WITHOUT_POSIX_LINKS();
#if defined(Q_OS_UNIX)
    QFETCH(unsigned, umaskValue);
    QFETCH(unsigned, classMode);
    QFETCH(unsigned, folderMode);
    QFETCH(unsigned, fileMode);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("klas"));
    QVERIFY(QDir().mkpath(path));
    // chmod applies the row's mode exactly, so it is not reduced by the umask, as the mkpath above
    // would be.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), classMode), 0);
    // The umask is set after the folder is made and before every write of the program, and the old
    // one is kept to put back.
    const mode_t was = ::umask(mode_t(umaskValue));
    const ClassFolder folder(path, kPcA);
    const ClassList list = makeClass(folder, {QStringLiteral("Ali"), QStringLiteral("Bo")});
    const QString ali = list.children()[0].id;
    QVERIFY(folder.appendRecord(check(ali, QStringLiteral("kip"), true)));
    // Removing the second child creates the "verwijderd" folder and an entry named by the child's
    // id.
    QCOMPARE(folder.removeChild(list.children()[1].id), QString());
    QVERIFY(folder.appendRecord(check(ali, QStringLiteral("oud"), true, 1, QDateTime(QDate(2020, 1, 6), QTime(9, 0)))));
    // Erasing the old record rewrites this computer's results file, so the mode of a rewritten
    // file is checked too.
    QCOMPARE(folder.eraseResultsBefore(QDate(2021, 1, 1)), QString());
    ::umask(was);
    QCOMPARE(modeOf(path + QStringLiteral("/kinderen")), folderMode);
    QCOMPARE(modeOf(folder.childFolder(ali)), folderMode);
    QCOMPARE(modeOf(path + QStringLiteral("/verwijderd")), folderMode);
    QCOMPARE(modeOf(path + QStringLiteral("/verwijderd/") + list.children()[1].id), fileMode);
    QCOMPARE(modeOf(folder.childFolder(ali) + QStringLiteral("/gegevens-") + kPcA.id + QStringLiteral(".txt")),
             fileMode);
    QCOMPARE(modeOf(resultsFile(folder, ali, kPcA)), fileMode);  // made anew by the erasing
    // Deleting the file and appending again under the row's umask checks the mode of a results
    // file that an append creates.
    QVERIFY(QFile::remove(resultsFile(folder, ali, kPcA)));
    ::umask(mode_t(umaskValue));
    QVERIFY(folder.appendRecord(check(ali, QStringLiteral("vis"), true)));
    ::umask(was);
    QCOMPARE(modeOf(resultsFile(folder, ali, kPcA)), fileMode);  // made by appending
#endif
}

// A child folder without write permission keeps the record waiting. The recorder counts the
// refusal and reports it with the class folder's path. After permission returns, a retry writes
// the record and clears the problem.
void TestGroep::permissionDeniedIsTold()
{
    SKIP_WITHOUT_POSIX_LINKS();
#if defined(Q_OS_UNIX)
#if defined(Q_OS_UNIX)
    // root ignores permission bits, so the write would succeed and the test could not see a
    // refusal.
    if (::geteuid() == 0)
        QSKIP("root may write everywhere");
#endif
    QTemporaryDir dir;
    const ClassFolder folder(dir.filePath(QStringLiteral("klas")), kPcA);
    const ClassList list = makeClass(folder, {QStringLiteral("Ali")});
    const QString ali = list.children()[0].id;
    // 0500 lets the owner list the folder but not create or change files in it.
    QCOMPARE(::chmod(QFile::encodeName(folder.childFolder(ali)).constData(), 0500), 0);
    FolderRecorder recorder(folder, dir.filePath(QStringLiteral("lokaal")));
    recorder.record(check(ali, QStringLiteral("kip"), true));
    recorder.flush();
    QCOMPARE(recorder.waiting(), 1);
    // The refused write is counted separately from an unreachable folder.
    QCOMPARE(recorder.permissionDenied(), 1);
    QCOMPARE(recorder.lastProblem(),
             QStringLiteral("Tobbelwerk mag niet schrijven in de map van de groep (%1); vraag de beheerder om "
                            "schrijfrechten. De resultaten wachten tot dan.")
                 .arg(QDir::toNativeSeparators(folder.path())));
    QCOMPARE(::chmod(QFile::encodeName(folder.childFolder(ali)).constData(), 0700), 0);
    // Once write permission is back, retry() then flush() write the record, and the last problem
    // is cleared.
    recorder.retry();
    recorder.flush();
    QCOMPARE(recorder.waiting(), 0);
    QCOMPARE(recorder.lastProblem(), QString());
#endif
}

// Each row builds one kind of class folder, then compares the number of children read and the
// exact problem sentences.
void TestGroep::readingTheClass_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("problems");

    // Two computers each made the same three names, so there are six children with different ids.
    // Each proposed sign is held twice, and the repeated names are listed in alphabetical order.
    QTest::newRow("two imports at once")
        << "twice" << 6
        << QStringList{"Het plaatje zon hoort bij twee kinderen; geef een van hen een ander plaatje.",
                       "Het plaatje auto hoort bij twee kinderen; geef een van hen een ander plaatje.",
                       "Het plaatje hond hoort bij twee kinderen; geef een van hen een ander plaatje.",
                       "Deze kinderen staan twee keer in de groep: Cas, Daan, Emma."};
    // Only 40 children are read; the five added last are left out and counted in the sentence.
    QTest::newRow("45 children")
        << "45" << 40
        << QStringList{"In de groepsmap staan 45 kinderen, meer dan de 40 van een groep; de 5 die het laatst zijn "
                       "toegevoegd, staan niet in de lijst."};
    // 1001 child folders: 601 are left out and the 400 opened are checked. 399 of those have no
    // name, which leaves one usable child.
    QTest::newRow("1,000 empty folders")
        << "empty" << 1
        << QStringList{"In de groepsmap staan 1001 kinderen, meer dan de 40 van een groep; de 601 die het laatst "
                       "zijn toegevoegd, staan niet in de lijst.",
                       "399 kinderen in de groepsmap hebben geen bruikbare naam; ze staan niet in de lijst."};
    QTest::newRow("strange entries in a child's folder")
        << "strange" << 1
        << QStringList{"In de groepsmap staan bestanden die niet van dit programma zijn; die zijn niet gelezen."};
    // Two of the four words break the a to z rule and are skipped as unreadable lines. The other
    // two are read.
    QTest::newRow("words not of a to z")
        << "words" << 1
        << QStringList{"In de groepsmap zijn 2 regels van de resultaten van Ali onleesbaar; die zijn overgeslagen."};
}

void TestGroep::readingTheClass()
{
    QFETCH(QString, folder);
    QFETCH(int, size);
    QFETCH(QStringList, problems);
    QTemporaryDir dir;
    const ClassFolder onA(dir.filePath(QStringLiteral("klas")), kPcA);
    const ClassFolder onB(onA.path(), kPcB);
    QStringList recordProblems;
    if (folder == u"twice") {
        makeClass(onA, {QStringLiteral("Emma"), QStringLiteral("Daan"), QStringLiteral("Cas")});
        makeClass(onB, {QStringLiteral("Emma"), QStringLiteral("Daan"), QStringLiteral("Cas")});
    } else if (folder == u"45") {
        QVERIFY(QDir().mkpath(onA.path() + QStringLiteral("/kinderen")));
        for (int i = 0; i < 45; ++i) {
            const QString id = newChildId();
            QVERIFY(QDir().mkpath(onA.childFolder(id)));
            // Added one after another: the last five are left out.
            writeFile(onA.childFolder(id) + QStringLiteral("/gegevens-") + kPcA.id + QStringLiteral(".txt"),
                      "1\t" + QByteArray::number(1000 + i) + "\tnaam\tKind" + char('a' + i / 26) + char('a' + i % 26)
                          + "\t\n1\t" + QByteArray::number(1000 + i) + "\tplaatje\t" + QByteArray(signs()[i % 40].word)
                          + "\t\n");
        }
    } else if (folder == u"empty") {
        // Ali's folder comes first by its id, so it is among those opened.
        QVERIFY(QDir().mkpath(onA.path()));
        // The fields are given in order: id, name, sign, and an empty number.
        QCOMPARE(onA.addChildren({Child{QString(32, u'0'), QStringLiteral("Ali"), QStringLiteral("vis"), {}}}),
                 QString());
        // Each empty folder has a fresh valid child id but no details file.
        for (int i = 0; i < 1000; ++i)
            QVERIFY(QDir().mkdir(onA.childFolder(newChildId())));
    } else {
        const ClassList list = makeClass(onA, {QStringLiteral("Ali")});
        const QString ali = list.children()[0].id;
        if (folder == u"strange") {
            writeFile(onA.childFolder(ali) + QStringLiteral("/foto.jpg"), "jpg");
            QVERIFY(QDir().mkdir(onA.childFolder(ali) + QStringLiteral("/oud")));
        } else {
            QByteArray bytes;
            quint64 id = 1;
            for (const char *word : {"kip", "KIP", "k\xC3\xADp", "vis"}) {
                CheckRecord r = check(ali, QStringLiteral("xyz"), true);
                r.id = id++;
                // "xyz" is replaced after encoding, so the file holds word fields the encoder was
                // never given: one in capitals and one with an accented letter.
                bytes += encodeRecordLine(r).replace("\txyz\t", QByteArray("\t") + word + '\t');
            }
            // The lines are put in the second computer's results file, which readRecords() reads
            // along with the rest.
            writeFile(resultsFile(onA, ali, kPcB), bytes);
            const RecordsRead read = onA.readRecords(list);
            QCOMPARE(read.records.size(), 2);
            recordProblems = read.problems;
        }
    }
    const ClassRead read = onA.readClass();
    QCOMPARE(read.list.size(), size);
    // For the words row, the record problems collected above are compared; the class itself reads
    // without problems.
    QCOMPARE(folder == u"words" ? recordProblems : read.problems, problems);
}

// Two writer processes for the same computer share one local folder. With the child's folder away,
// all 200 records of each go into the one queue file. A later recorder then writes all 400, so
// neither run lost the other's queued records.
void TestGroep::twoRunsShareOneQueue()
{
    // Two runs of the program on one account, Ali's folder not there (a
    // synchronisation not finished): both queue in one file and rewrite it
    // with every record.
    QTemporaryDir dir;
    const ClassFolder folder(dir.filePath(QStringLiteral("klas")), kPcA);
    const ClassList list = makeClass(folder, {QStringLiteral("Ali")});
    const QString ali = list.children()[0].id;
    const QString away = dir.filePath(QStringLiteral("weg"));
    QVERIFY(QDir().rename(folder.childFolder(ali), away));
    const QString local = dir.filePath(QStringLiteral("lokaal"));
    QList<QProcess *> writers;
    for (int i = 0; i < 2; ++i) {
        auto *process = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(
            QString::fromLatin1(kWriterVariable),
            QStringList{folder.path(), kPcA.id, ali, QStringLiteral("200"), local, QStringLiteral("1")}.join(u'|'));
        process->setProcessEnvironment(env);
        process->start(QCoreApplication::applicationFilePath(), {});
        writers << process;
    }
    for (QProcess *process : writers) {
        QVERIFY(process->waitForFinished(120000));
        // Exit code 4 from runWriter() means records were still waiting, as they must be while the
        // child's folder is away.
        QCOMPARE(process->exitCode(), 4);  // records left waiting
        delete process;
    }
    QVERIFY(QDir().rename(away, folder.childFolder(ali)));
    FolderRecorder recorder(folder, local);
    recorder.flush();
    QCOMPARE(recorder.waiting(), 0);
    const RecordsRead read = folder.readRecords(list);
    QCOMPARE(read.problems, QStringList());
    // 200 records from each of the two runs, all written after the folder returned.
    QCOMPARE(read.records.size(), 400);
}

// Details files hold one change per line, in the form version, time, field, new value, previous
// value. Reading merges every computer's file in time order. A change made after reading the last
// value is not a clash; a damaged or impossible line is skipped and counted.
void TestGroep::detailsMerge()
{
    QTemporaryDir dir;
    const ClassFolder onA(dir.filePath(QStringLiteral("klas")), kPcA);
    const ClassFolder onB(onA.path(), kPcB);
    const ClassList list = makeClass(onA, {QStringLiteral("Ali"), QStringLiteral("Bo")});
    const Child ali = list.children()[0];
    const Child bo = list.children()[1];
    // A renames; B, having read it, renames again: no clash.
    Child step = ali;
    step.name = QStringLiteral("Alia");
    QCOMPARE(onA.writeChange(ali, step), QString());
    // The second computer reads the first one's rename, so its own change starts from that value.
    Child step2 = onB.readClass().list.find(ali.id) ? *onB.readClass().list.find(ali.id) : Child{};
    QCOMPARE(step2.name, QStringLiteral("Alia"));
    Child step3 = step2;
    step3.name = QStringLiteral("Aliaa");
    // Based on the current name, this rename is accepted without a clash.
    QCOMPARE(onB.writeChange(step2, step3), QString());
    // A damaged line in the middle of B's file: the lines after it count.
    const QString bDetails = onB.childFolder(bo.id) + QStringLiteral("/gegevens-") + kPcB.id + QStringLiteral(".txt");
    // The damaged middle line is skipped, and the line after it still sets the number to 77.
    writeFile(bDetails, "1\t5000000000000\tnaam\tBoris\tBo\nzomaar\xFF\n1\t5000000000001\tnummer\t77\t\n");
    // A time no clock gives must not push a later change before it.
    const QString cDetails = onB.childFolder(ali.id) + QStringLiteral("/gegevens-cccccccccccccccc.txt");
    // The largest signed 64-bit value as a time, from a third computer. The line is skipped: the
    // name stays "Aliaa", and it is the second of the two lines reported unreadable.
    writeFile(cDetails, "1\t9223372036854775807\tnaam\tNooit\tAliaa\n");
    ClassRead read = onA.readClass();
    QCOMPARE(read.list.find(ali.id)->name, QStringLiteral("Aliaa"));
    QCOMPARE(read.list.find(bo.id)->name, QStringLiteral("Boris"));
    QCOMPARE(read.list.find(bo.id)->number, QStringLiteral("77"));
    QCOMPARE(read.problems,
             QStringList{"In de groepsmap zijn 2 regels van de groepslijst onleesbaar; die zijn overgeslagen."});
    Child renamed = *read.list.find(ali.id);
    renamed.name = QStringLiteral("Alibaba");
    // This rename, at a real time, wins over the far-future line.
    QCOMPARE(onA.writeChange(*read.list.find(ali.id), renamed), QString());
    QCOMPARE(onA.readClass().list.find(ali.id)->name, QStringLiteral("Alibaba"));
    // Two real clashes: name and number changed on both without seeing the
    // other's change.
    const Child boris = *read.list.find(bo.id);
    Child onAChange = boris;
    onAChange.name = QStringLiteral("Bob");
    onAChange.number = QStringLiteral("1");
    Child onBChange = boris;
    onBChange.name = QStringLiteral("Bobby");
    onBChange.number = QStringLiteral("2");
    // Both computers change name and number from the same old values, which gives two clashes.
    QCOMPARE(onA.writeChange(boris, onAChange), QString());
    QCOMPARE(onB.writeChange(boris, onBChange), QString());
    read = onA.readClass();
    const QString now = read.list.find(bo.id)->name;
    // Either computer's name may win; the test only requires one of the two.
    QVERIFY(now == u"Bob" || now == u"Bobby");
    QStringList clashes = read.problems.filter(QStringLiteral("Op twee computers"));
    // One clash is reported for the name and one for the number, in that order.
    QCOMPARE(clashes.size(), 2);
    QVERIFY(clashes[0].startsWith(QStringLiteral("Op twee computers is tegelijk de naam van ")));
    QVERIFY(clashes[1].startsWith(QStringLiteral("Op twee computers is tegelijk het leerlingnummer van ")));
}

// After removal, a folder for the child brought back with a details file does not bring her back.
// A direct append is refused, and a recorder drops the record instead of queueing it.
void TestGroep::removedChildStaysRemoved()
{
    QTemporaryDir dir;
    const ClassFolder onA(dir.filePath(QStringLiteral("klas")), kPcA);
    const ClassFolder onB(onA.path(), kPcB);
    const ClassList list = makeClass(onA, {QStringLiteral("Zoë"), QStringLiteral("Bram")});
    const QString zoe = list.findByName(QStringLiteral("Zoë"))->id;
    QCOMPARE(onA.removeChild(zoe), QString());
    // A synchronisation service brings her folder back with a copy.
    QVERIFY(QDir().mkpath(onA.childFolder(zoe)));
    writeFile(onA.childFolder(zoe) + QStringLiteral("/gegevens-") + kPcB.id + QStringLiteral(".txt"),
              "1\t1\tnaam\tZoë\t\n");
    bool gone = false;
    QVERIFY(!onB.appendRecord(check(zoe, QStringLiteral("zon"), true), &gone));
    QVERIFY(gone);
    // The refused append created no results file in the revived folder.
    QVERIFY(!QFileInfo::exists(resultsFile(onA, zoe, kPcB)));
    FolderRecorder recorder(onB, dir.filePath(QStringLiteral("lokaal")));
    recorder.record(check(zoe, QStringLiteral("zon"), true));
    recorder.flush();
    // The removed child's record is dropped, not kept in the queue.
    QCOMPARE(recorder.waiting(), 0);  // dropped, not kept
    QVERIFY(!QFileInfo::exists(resultsFile(onA, zoe, kPcB)));
    QCOMPARE(onA.readClass().list.size(), 1);
}

// The same record, by id, appended twice by one computer and once by another is read once, with no
// problem reported.
void TestGroep::recordTwiceCountsOnce()
{
    QTemporaryDir dir;
    const ClassFolder onA(dir.filePath(QStringLiteral("klas")), kPcA);
    const ClassFolder onB(onA.path(), kPcB);
    const ClassList list = makeClass(onA, {QStringLiteral("Ali")});
    CheckRecord r = check(list.children()[0].id, QStringLiteral("kip"), true);
    r.id = 0x1234;
    QVERIFY(onA.appendRecord(r));
    QVERIFY(onA.appendRecord(r));
    QVERIFY(onB.appendRecord(r));
    const RecordsRead read = onA.readRecords(list);
    QCOMPARE(read.records.size(), 1);
    QCOMPARE(read.problems, QStringList());
}

// The class folder is chosen globally with chooseClassFolder(). A ClassSession records for its
// current player into the chosen folder. After folderChanged() there is no player, and records
// made with no player go nowhere.
void TestGroep::folderChangeMovesRecords()
{
    QTemporaryDir dir;
    const ClassFolder first(dir.filePath(QStringLiteral("eerste")), kPcA);
    const ClassFolder second(dir.filePath(QStringLiteral("tweede")), kPcA);
    const ClassList one = makeClass(first, {QStringLiteral("Ali")});
    const ClassList two = makeClass(second, {QStringLiteral("Bo")});
    chooseClassFolder(first.path());
    {
        ClassSession session;
        session.setPlayer(one.children()[0]);
        // The record carries no child id; the session fills it in from the current player.
        session.record(check({}, QStringLiteral("een"), true));
        chooseClassFolder(second.path());
        // Tells the session that the chosen folder changed; the player from the old class is
        // cleared.
        session.folderChanged();
        QVERIFY(!session.player());
        session.record(check({}, QStringLiteral("niemand"), true));  // nobody plays: dropped
        session.setPlayer(two.children()[0]);
        session.record(check({}, QStringLiteral("twee"), true));
        // The flush writes whatever the session still holds before the session is destroyed.
        session.recorder().flush();
    }
    // The choice is reset, so it does not stay in the settings after this test.
    chooseClassFolder({});
    const RecordsRead inFirst = first.readRecords(one);
    const RecordsRead inSecond = second.readRecords(two);
    QCOMPARE(inFirst.records.size(), 1);
    QCOMPARE(inFirst.records[0].word, QStringLiteral("een"));
    QCOMPARE(inSecond.records.size(), 1);
    QCOMPARE(inSecond.records[0].word, QStringLiteral("twee"));
}

// The same executable serves as the test program and as the record writer started by the
// multi-process tests.
int main(int argc, char *argv[])
{
    // The writer check comes before QCoreApplication and QTest, so a writer process appends its
    // records and exits without running any test.
    if (qEnvironmentVariableIsSet(kWriterVariable))
        return runWriter(qEnvironmentVariable(kWriterVariable));
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tobbelwerk-test"));
    // As the program names itself (Windows: settings in an INI file; the
    // registry would want an organisation's name).
    QCoreApplication::setOrganizationDomain(QStringLiteral("example.org"));
#if defined(Q_OS_WIN)
    QSettings::setDefaultFormat(QSettings::IniFormat);
#endif
    // Qt's test mode sends standard locations, and so the standard class folder and settings, to a
    // test area instead of the user's real data.
    QStandardPaths::setTestModeEnabled(true);
    TestGroep test;
    // Arguments are passed on, so the usual QTest options such as choosing a slot still work.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_groep.moc"
