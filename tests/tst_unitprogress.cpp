// Sound units in the class's records: what a record says per unit (the
// letter alignment of the word exercise, the boxes of Hakken, the hearing
// exercises), the unit rule at the edges of its window, a child's page data,
// the class's order of the units and the practice picker.

#include "groep/practicepicker.h"
#include "groep/progress.h"
#include "groep/sheetwords.h"
#include "groep/unitevidence.h"
#include "klanken/klanken.h"

#include <QTest>

using namespace tobbelwerk::groep;
namespace klanken = tobbelwerk::klanken;

namespace {

// Fixed start time that every record and every "now" in these tests is offset from, so no result
// depends on the clock.
const QDateTime kMonday(QDate(2026, 3, 2), QTime(9, 0));

// Builds one check record for the same child and theme. By default it is a first try at kMonday,
// so only the exercise, word, answer and right flag vary between calls.
CheckRecord makeRecord(const QString &exercise, const QString &word, const QString &answer, bool right, int attempt = 1,
                       const QDateTime &when = kMonday)
{
    CheckRecord r;
    // The same 32-character id that oldRecordsAndUnreadable passes to decodeRecordLine.
    r.childId = QString(32, u'a');
    r.when = when;
    r.theme = QStringLiteral("lente");
    r.exercise = exercise;
    r.word = word;
    r.answer = answer;
    r.right = right;
    r.attempt = attempt;
    return r;
}

// A history in words, in time order, 30 s apart from kMonday (plus `days`):
// "kip+" right the first time, "kip-" wrong with nothing typed, "huis=hus"
// wrong with "hus" typed, "kip2+" a second check, "letterklank/ui=ei" another
// exercise.
QList<CheckRecord> history(const QString &text, int days = 0)
{
    QList<CheckRecord> records;
    QDateTime when = kMonday.addDays(days);
    // Splitting skips empty tokens, so a trailing space, as in the repeated "huis=hus " strings,
    // adds no record.
    for (const QString &token : text.split(u' ', Qt::SkipEmptyParts)) {
        QString item = token;
        QString exercise = exercises::schrijven;
        // Without an "exercise/" prefix the record belongs to the word exercise,
        // exercises::schrijven.
        if (const qsizetype slash = item.indexOf(u'/'); slash >= 0) {
            exercise = item.left(slash);
            item = item.mid(slash + 1);
        }
        QString answer;
        bool right = false;
        // In the "=" form everything after the sign is the typed answer and the record stays
        // wrong: "huis=hus" gives word huis, answer hus, right false.
        if (const qsizetype equals = item.indexOf(u'='); equals >= 0) {
            answer = item.mid(equals + 1);
            item = item.left(equals);
        } else {
            // Otherwise the last character is the mark and is chopped off; only "+" makes the
            // record right.
            right = item.endsWith(u'+');
            item.chop(1);
        }
        // A digit left at the end is the attempt number. "kip2+" becomes word kip, attempt 2;
        // "huis2=hus" would also give attempt 2.
        int attempt = 1;
        if (item.back().isDigit()) {
            attempt = item.back().digitValue();
            item.chop(1);
        }
        // A right record's answer is the word itself. A wrong one keeps what was typed, which is
        // empty for "kip-".
        records << makeRecord(exercise, item, right ? item : answer, right, attempt, when);
        // Each record comes 30 seconds after the one before, so the token order is the time order.
        when = when.addSecs(30);
    }
    return records;
}

// "+" right, "-" wrong, per unit of the evidence.
QString marks(const RecordEvidence &evidence)
{
    // One mark per unit, in the order the evidence lists them, e.g. "+-+" for huis answered hus.
    QString text;
    for (const UnitEvidence &unit : evidence.units)
        text += unit.right ? u'+' : u'-';
    return text;
}

// Unit names joined by single spaces, e.g. "h ui s", so rows can compare them as one string.
QString units(const RecordEvidence &evidence)
{
    QStringList list;
    for (const UnitEvidence &unit : evidence.units)
        list << unit.unit;
    return list.join(u' ');
}

}  // namespace

// Each private slot is a QtTest function; a slot named x_data supplies the rows that x runs once
// per row.
class TestUnitProgress : public QObject
{
    Q_OBJECT
private slots:
    void writingAlignment_data();
    void writingAlignment();
    void evidencePerExercise_data();
    void evidencePerExercise();
    void oldRecordsAndUnreadable();
    void unitRule_data();
    void unitRule();
    void childPageData();
    void whoNeedsHelp();
    void percentages_data();
    void percentages();
    void classOrder();
    void picker_data();
    void picker();
    void reviewSpacing();
    void sheetWords_data();
    void sheetWords();
};

// Each row gives a word and the typed answer, then the expected mark for every unit of
// klanken::splitWord(word), and the wrong units sorted and joined by spaces.
void TestUnitProgress::writingAlignment_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("marks");  // per unit of the word
    QTest::addColumn<QString>("wrong");  // wrongUnits(), joined

    QTest::newRow("a letter of a two-letter unit left out") << "huis"
                                                            << "hus"
                                                            << "+-+"
                                                            << "ui";
    QTest::newRow("a two-letter unit swapped") << "huis"
                                               << "hius"
                                               << "+-+"
                                               << "ui";
    // Of the doubled k in kikker only one is written, so the fourth unit, the second k, is the
    // wrong one.
    QTest::newRow("a doubled consonant written once") << "kikker"
                                                      << "kiker"
                                                      << "+++-++"
                                                      << "k";
    // A long and a short vowel are different units, so "man" for "maan" marks aa wrong and "kaat"
    // for "kat" marks a wrong.
    QTest::newRow("a long vowel written short") << "maan"
                                                << "man"
                                                << "+-+"
                                                << "aa";
    QTest::newRow("a short vowel written long") << "kat"
                                                << "kaat"
                                                << "+-+"
                                                << "a";
    // An extra letter before or after the word is charged to the unit next to it: kkat and skat
    // mark the first k wrong, kipp marks the last p wrong.
    QTest::newRow("a letter doubled at the start") << "kat"
                                                   << "kkat"
                                                   << "-++"
                                                   << "k";
    QTest::newRow("a letter added before the word") << "kat"
                                                    << "skat"
                                                    << "-++"
                                                    << "k";
    QTest::newRow("a letter added at the end") << "kip"
                                               << "kipp"
                                               << "++-"
                                               << "p";
    QTest::newRow("a letter changed") << "vis"
                                      << "fis"
                                      << "-++"
                                      << "v";
    // "g" for "ch" in schoen marks the whole two-letter unit ch wrong, not a single letter.
    QTest::newRow("a letter of ch changed") << "schoen"
                                            << "sgoen"
                                            << "+-++"
                                            << "ch";
    // With nothing typed every unit is wrong; the expected list is alphabetical because the test
    // sorts it.
    QTest::newRow("nothing typed") << "kat"
                                   << ""
                                   << "---"
                                   << "a k t";
    // Case is ignored, so in "KIB" only the b for p counts against kip.
    QTest::newRow("capitals are the same letters") << "kip"
                                                   << "KIB"
                                                   << "++-"
                                                   << "p";
    QTest::newRow("the same word is right") << "huis"
                                            << "huis"
                                            << "+++"
                                            << "";
}

// Every record here is stored as wrong, even the row where the answer equals the word. The marks
// must therefore come from comparing word and answer, not from the right flag.
void TestUnitProgress::writingAlignment()
{
    QFETCH(QString, word);
    QFETCH(QString, answer);
    QFETCH(QString, marks);
    QFETCH(QString, wrong);
    const CheckRecord record = makeRecord(exercises::schrijven, word, answer, false);
    const RecordEvidence evidence = evidenceOf(record);
    QVERIFY(evidence.readable);
    QCOMPARE(evidence.view, UnitView::Writing);
    // There is one evidence entry per unit of the word, whatever the length of the answer;
    // "nothing typed" still gives three entries for kat.
    QCOMPARE(units(evidence), klanken::splitWord(word).join(u' '));
    QCOMPARE(::marks(evidence), marks);
    // Sorted before comparing, so the test holds whatever order wrongUnits returns.
    QStringList wrongSorted = wrongUnits(record);
    wrongSorted.sort();
    QCOMPARE(wrongSorted.join(u' '), wrong);
}

// Rows per exercise. "hearing" is the expected view and is only checked for readable records;
// units and marks are empty whenever the record yields no per-unit evidence.
void TestUnitProgress::evidencePerExercise_data()
{
    QTest::addColumn<QString>("exercise");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("attempt");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("hearing");
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("marks");

    // Hakken answers are boxes separated by spaces. "_" is an empty box and counts as a wrong
    // unit, and a missing last box marks the last unit wrong. A box outside the unit table makes
    // the whole record unreadable instead.
    const QString hakken = exercises::hakken;
    QTest::newRow("hakken right") << hakken << "huis"
                                  << "h ui s" << 1 << true << false << "h ui s"
                                  << "+++";
    QTest::newRow("hakken u for ui") << hakken << "huis"
                                     << "h u s" << 1 << true << false << "h ui s"
                                     << "+-+";
    QTest::newRow("hakken empty box") << hakken << "huis"
                                      << "h _ s" << 1 << true << false << "h ui s"
                                      << "+-+";
    QTest::newRow("hakken a box short") << hakken << "huis"
                                        << "h ui" << 1 << true << false << "h ui s"
                                        << "++-";
    QTest::newRow("hakken box outside the table") << hakken << "huis"
                                                  << "h sch s" << 1 << false << false << ""
                                                  << "";
    // For plakken only the first touch is evidence: attempt 2 stays readable but yields no units.
    const QString plakken = exercises::plakken;
    QTest::newRow("plakken, a picture of another vowel") << plakken << "maan"
                                                         << "man" << 1 << true << true << "m aa n"
                                                         << "+-+";
    QTest::newRow("plakken, a later touch says nothing") << plakken << "maan"
                                                         << "zon" << 2 << true << true << ""
                                                         << "";
    // In letterklank the word is a single unit. A word that is not a unit, like "sch" here, makes
    // the record unreadable.
    const QString letterklank = exercises::letterklank;
    QTest::newRow("letterklank wrong") << letterklank << "ui"
                                       << "ei" << 1 << true << true << "ui"
                                       << "-";
    QTest::newRow("letterklank right") << letterklank << "ng"
                                       << "ng" << 1 << true << true << "ng"
                                       << "+";
    QTest::newRow("letterklank not a unit") << letterklank << "sch"
                                            << "s" << 1 << false << false << ""
                                            << "";
    const QString beginklank = exercises::beginklank;
    QTest::newRow("beginklank right") << beginklank << "oe"
                                      << "oe" << 1 << true << true << "oe"
                                      << "+";
    // Beginklank with a whole word as the asked item counts only its first unit, so "schoen" gives
    // a wrong s.
    QTest::newRow("beginklank, a whole word read as its first unit") << beginklank << "schoen"
                                                                     << "zon" << 1 << true << true << "s"
                                                                     << "-";
    // Rijmen is readable but gives nothing per unit, and its view is expected to be writing.
    QTest::newRow("rijmen says nothing per unit") << exercises::rijmen << "kip"
                                                  << "lip" << 1 << true << false << ""
                                                  << "";
    // An exercise name not among the known ones is unreadable rather than guessed at.
    QTest::newRow("an exercise of a newer program") << "tekenen"
                                                    << "kip"
                                                    << "kip" << 1 << false << false << ""
                                                    << "";
    // A word with letters outside a-z cannot be split into units and is unreadable.
    QTest::newRow("a word outside a-z") << exercises::schrijven << "\u00e9\u00e9n"
                                        << "een" << 1 << false << false << ""
                                        << "";
}

void TestUnitProgress::evidencePerExercise()
{
    QFETCH(QString, exercise);
    QFETCH(QString, word);
    QFETCH(QString, answer);
    QFETCH(int, attempt);
    QFETCH(bool, readable);
    QFETCH(bool, hearing);
    QFETCH(QString, units);
    QFETCH(QString, marks);
    const RecordEvidence evidence = evidenceOf(makeRecord(exercise, word, answer, false, attempt));
    QCOMPARE(evidence.readable, readable);
    // The view is only compared for readable records; for unreadable ones the row's hearing value
    // is not used.
    if (readable)
        QCOMPARE(evidence.view == UnitView::Hearing, hearing);
    QCOMPARE(::units(evidence), units);
    QCOMPARE(::marks(evidence), marks);
}

// A line of a program that wrote no exercise (12 fields) is the word
// exercise; unreadable records are counted, never guessed at.
void TestUnitProgress::oldRecordsAndUnreadable()
{
    // A twelve-field line with no exercise field. The test expects it to decode as the word
    // exercise, huis answered hus.
    const QByteArray line = "1\t1f2e3d\t2026-03-02T09:15:30.000+01:00\tlokaal-1\ti\tlente\thuis\thus\t0\t1\t5000\t0";
    const std::optional<CheckRecord> old = decodeRecordLine(line, QString(32, u'a'));
    QVERIFY(old);
    QCOMPARE(old->exercise, exercises::schrijven);
    QCOMPARE(wrongUnits(*old), QStringList{QStringLiteral("ui")});

    QList<CheckRecord> records{*old};
    records << makeRecord(QStringLiteral("tekenen"), QStringLiteral("huis"), QStringLiteral("x"), false)
            << makeRecord(exercises::hakken, QStringLiteral("huis"), QStringLiteral("h ?? s"), false);
    const ChildProgress progress = childProgress(records);
    // Both unreadable records are counted, while the readable record alone decides ui: one wrong
    // first try makes it Practising.
    QCOMPARE(progress.unreadable, 2);
    QCOMPARE(progress.state(UnitView::Writing, QStringLiteral("ui")), UnitState::Practising);
    QCOMPARE(progress.writing.value(QStringLiteral("ui")).firstTries, 1);
    // Unreadable wrong records are no wrong answers on her page either.
    QCOMPARE(progress.lastWrong.size(), 1);
}

void TestUnitProgress::unitRule_data()
{
    QTest::addColumn<QString>("history");
    QTest::addColumn<bool>("hearing");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("state");

    // The state goes into the row as an int because the data column is int; unitRule compares it
    // the same way.
    const auto row = [](const char *name, const char *history, bool hearing, const char *unit, UnitState state) {
        QTest::newRow(name) << QString::fromUtf8(history) << hearing << QString::fromLatin1(unit) << int(state);
    };
    row("nothing", "", false, "ui", UnitState::NotPractised);
    // The rows show the rule: a unit is Mastered when at least four of its last five first tries
    // are right, and three rights are never enough.
    row("one try wrong", "huis-", false, "ui", UnitState::Practising);
    row("three of three", "huis+ huis+ huis+", false, "ui", UnitState::Practising);
    row("four of four", "huis+ huis+ huis+ huis+", false, "ui", UnitState::Mastered);
    row("three of five", "huis+ huis- huis+ huis- huis+", false, "ui", UnitState::Practising);
    row("four of five", "huis- huis+ huis+ huis+ huis+", false, "ui", UnitState::Mastered);
    // Only the last five first tries count. Here that is "+ - + + +", four right, so Mastered; in
    // the next row "+ - - + +" is only three, so Practising.
    row("a sixth, older wrong try drops out", "huis- huis+ huis- huis+ huis+ huis+", false, "ui", UnitState::Mastered);
    row("older rights pushed out", "huis+ huis+ huis+ huis+ huis- huis- huis+ huis+", false, "ui",
        UnitState::Practising);
    // Attempts above 1 are left out, so only the four wrong first tries count here.
    row("second checks do not count", "huis- huis2+ huis- huis2+ huis- huis2+ huis- huis2+", false, "ui",
        UnitState::Practising);
    // The alignment feeds the rule: the h of "hus" was right every time.
    row("per unit within a word", "huis=hus huis=hus huis=hus huis=hus", false, "h", UnitState::Mastered);
    row("per unit within a word, the wrong one", "huis=hus huis=hus huis=hus huis=hus", false, "ui",
        UnitState::Practising);
    // Tries of ui are pooled across words and across the writing exercises, hakken included: four
    // rights make ui Mastered.
    row("across words and exercises", "buik+ hakken/ui+ muis+ tuin+", false, "ui", UnitState::Mastered);
    // Hearing and writing are kept apart.
    row("hearing does not teach writing", "letterklank/ui+ letterklank/ui+ letterklank/ui+ letterklank/ui+", false,
        "ui", UnitState::NotPractised);
    // Letterklank, plakken and beginklank all feed the hearing view, so these four rights master
    // ui for hearing only.
    row("hearing", "letterklank/ui+ letterklank/ui+ plakken/huis+ beginklank/ui+", true, "ui", UnitState::Mastered);
    row("writing does not count as hearing", "huis+ huis+ huis+ huis+", true, "ui", UnitState::NotPractised);
    // The three k's of kikker are one try of k per word.
    row("a unit twice in a word is one try", "kikker=kiker kikker+ kikker+ kikker+", false, "k", UnitState::Practising);
}

void TestUnitProgress::unitRule()
{
    QFETCH(QString, history);
    QFETCH(bool, hearing);
    QFETCH(QString, unit);
    QFETCH(int, state);
    QList<CheckRecord> records = ::history(history);
    // Reversed so the test only passes if childProgress orders the records by time itself rather
    // than by list position.
    std::reverse(records.begin(), records.end());  // the rule sorts by time itself
    QCOMPARE(int(childProgress(records).state(hearing ? UnitView::Hearing : UnitView::Writing, unit)), state);
}

// The history holds twelve wrong records (vis, ten huis and the hakken kip), so only the oldest
// two, vis and the first huis, fall outside the ten shown.
void TestUnitProgress::childPageData()
{
    // Twelve wrong answers of several exercises; her page keeps the last ten,
    // newest first, with what she wrote.
    QString text = QStringLiteral("maan+ maan+ maan+ maan+ vis=fis ");
    for (int i = 0; i < 10; ++i)
        text += QStringLiteral("huis=hus ");
    text += QStringLiteral("hakken/kip=k_i_p");
    QList<CheckRecord> records = history(text);
    // The history parser would store "k_i_p" as one box; this gives three boxes with an empty
    // middle one, so only i is wrong.
    records.last().answer = QStringLiteral("k _ p");
    const ChildProgress progress = childProgress(records);
    QCOMPARE(progress.lastWrong.size(), kWrongAnswersShown);
    const WrongAnswer &newest = progress.lastWrong.first();
    QCOMPARE(newest.exercise, exercises::hakken);
    QCOMPARE(newest.answer, QStringLiteral("k _ p"));
    QCOMPARE(newest.wrongUnits, QStringList{QStringLiteral("i")});
    QCOMPARE(progress.lastWrong.at(1).answer, QStringLiteral("hus"));
    QVERIFY(progress.lastWrong.at(1).when > progress.lastWrong.at(2).when);
    QVERIFY(std::none_of(progress.lastWrong.cbegin(), progress.lastWrong.cend(),
                         [](const WrongAnswer &w) { return w.word == u"vis"; }));

    const QStringList order = tobbelwerk::groep::classOrder(klanken::allUnits());
    // Mastered units come out in the class's order. m, aa and n come from the four maan; s comes
    // from vis and the huis tries, and h from the huis tries.
    QCOMPARE(unitsInState(progress, UnitView::Writing, UnitState::Mastered, order),
             (QStringList{"m", "s", "aa", "n", "h"}));
    // Practising: v 0 of 1, ui 0 of 5, i 1 of 2 (vis, k _ p), k and p 1 of
    // 1. Lowest share first, ties in the class's order (v before ui).
    QCOMPARE(unitsToPractise(progress, order), (QStringList{"v", "ui", "i"}));
    // Asking for up to nine adds k and p, which the shorter default list leaves out after i.
    QCOMPARE(unitsToPractise(progress, order, 9), (QStringList{"v", "ui", "i", "k", "p"}));
}

// Three children with all-wrong ui tries: seven tries, eight tries, and eight followed by four
// rights.
void TestUnitProgress::whoNeedsHelp()
{
    const ChildProgress sevenTries = childProgress(history(QString(QStringLiteral("huis=hus ")).repeated(7)));
    const ChildProgress eightTries = childProgress(history(QString(QStringLiteral("huis=hus ")).repeated(8)));
    const ChildProgress mastered = childProgress(
        history(QString(QStringLiteral("huis=hus ")).repeated(8) + QStringLiteral("huis+ huis+ huis+ huis+")));
    const QList<QPair<QString, const ChildProgress *>> children{{QStringLiteral("zeven"), &sevenTries},
                                                                {QStringLiteral("acht"), &eightTries},
                                                                {QStringLiteral("gekend"), &mastered}};
    const QList<HelpNeeded> help =
        tobbelwerk::groep::whoNeedsHelp(children, UnitView::Writing, tobbelwerk::groep::classOrder({}));
    // Only the eight-try child is listed under ui. Seven wrong tries are below the threshold, and
    // the last child's ui is Mastered, which removes it.
    QCOMPARE(help.size(), 1);
    QCOMPARE(help.first().unit, QStringLiteral("ui"));
    QCOMPARE(help.first().childIds, QStringList{QStringLiteral("acht")});
    // There are no hearing records, so no child needs help in that view.
    QVERIFY(tobbelwerk::groep::whoNeedsHelp(children, UnitView::Hearing, tobbelwerk::groep::classOrder({})).isEmpty());
    // The help text must quote the same try count that the rule uses.
    QVERIFY(helpRuleText().contains(QString::number(kHelpAfterTries)));
}

void TestUnitProgress::percentages_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("whole");
    QTest::addColumn<int>("percent");
    // Zero of zero is 0 rather than a division by zero. Halves round up: 1/8 is 12.5 and gives 13,
    // 1/200 is 0.5 and gives 1.
    QTest::newRow("none of none") << 0 << 0 << 0;
    QTest::newRow("a third") << 1 << 3 << 33;
    QTest::newRow("two thirds") << 2 << 3 << 67;
    QTest::newRow("an eighth, a half up") << 1 << 8 << 13;
    QTest::newRow("one of two hundred, a half up") << 1 << 200 << 1;
    QTest::newRow("199 of 200, below 100") << 1999 << 2000 << 100;
    QTest::newRow("all") << 5 << 5 << 100;
}

void TestUnitProgress::percentages()
{
    QFETCH(int, part);
    QFETCH(int, whole);
    QFETCH(int, percent);
    QCOMPARE(percentOf(part, whole), percent);
}

void TestUnitProgress::classOrder()
{
    // The listed units lead the order, though not in the order given (k, s, ui), followed by the
    // rest of the default order.
    const QStringList order = tobbelwerk::groep::classOrder({"ui", "s", "k", "sch"});
    QCOMPARE(order.mid(0, 6), (QStringList{"k", "s", "ui", "i", "m", "p"}));
    QStringList sorted = order;
    QStringList all = klanken::allUnits();
    sorted.sort();
    all.sort();
    // The sorted comparison checks that the order holds every unit of allUnits exactly once.
    QCOMPARE(sorted, all);
    // With no units given the default order starts with i.
    QCOMPARE(tobbelwerk::groep::classOrder({}).first(), QStringLiteral("i"));
}

// Each row gives a history, the days between its day and now, the candidate items, the known
// units, every item picked over 400 seeds, and an item expected at a review rate.
void TestUnitProgress::picker_data()
{
    QTest::addColumn<QString>("history");
    QTest::addColumn<int>("daysLater");  // from the history's day to now
    QTest::addColumn<QString>("candidates");
    QTest::addColumn<QString>("known");   // empty: every unit
    QTest::addColumn<QString>("picks");   // every item picked over 400 seeds, sorted
    QTest::addColumn<QString>("review");  // an item that must be picked now and then, not mostly

    QTest::newRow("no history: every known item") << "" << 0 << "kip vis zon"
                                                  << ""
                                                  << "kip vis zon"
                                                  << "";
    QTest::newRow("unknown units never") << "" << 0 << "kip huis mis sok"
                                         << "i k m p s"
                                         << "kip mis"
                                         << "";
    QTest::newRow("no item of known units") << "" << 0 << "huis"
                                            << "h s"
                                            << ""
                                            << "";
    // Here kip is Mastered and not yet due, and vis and sok were the last two rounds, so only maan
    // remains. Twenty days later kip is due again and joins maan.
    QTest::newRow("mastered and not due: practising only") << "kip+ kip+ kip+ kip+ vis- sok-" << 0 << "kip vis sok maan"
                                                           << ""
                                                           << "maan"
                                                           << "";
    QTest::newRow("mastered and due: reviewed now and then")
        << "kip+ kip+ kip+ kip+ vis- sok-" << 20 << "kip vis sok maan"
        << ""
        << "kip maan"
        << "kip";
    // The items of the last two rounds are skipped. In the next row the second check of vis adds
    // no round, so kip and vis still fill those two.
    QTest::newRow("not the last two rounds") << "kip- vis-" << 0 << "kip vis mis"
                                             << ""
                                             << "mis"
                                             << "";
    QTest::newRow("second checks are no rounds") << "kip- vis- vis2-" << 0 << "kip vis mis"
                                                 << ""
                                                 << "mis"
                                                 << "";
    // With nothing else left, the last round's item is picked again rather than nothing.
    QTest::newRow("the last round's item when there is no other") << "kip-" << 0 << "kip"
                                                                  << ""
                                                                  << "kip"
                                                                  << "";
    // The "/" in this history makes the test use the hearing view. ui and ei were the last two
    // rounds and ng is not known, so only k is picked.
    QTest::newRow("units for letterklank") << "letterklank/ui- letterklank/ei-" << 0 << "ui ei ng k"
                                           << "ui ei k"
                                           << "k"
                                           << "";
}

void TestUnitProgress::picker()
{
    QFETCH(QString, history);
    QFETCH(int, daysLater);
    QFETCH(QString, candidates);
    QFETCH(QString, known);
    QFETCH(QString, picks);
    QFETCH(QString, review);
    const QList<CheckRecord> records = ::history(history);
    const QStringList knownUnits = known.isEmpty() ? klanken::allUnits() : known.split(u' ');
    const QStringList items = candidates.split(u' ');
    // One hour after the history's day starts, which is after every record, since they are only 30
    // seconds apart.
    const QDateTime now = kMonday.addDays(daysLater).addSecs(3600);
    const UnitView view = history.contains(u'/') ? UnitView::Hearing : UnitView::Writing;
    QSet<QString> picked;
    int reviews = 0;
    constexpr int kSeeds = 400;
    for (quint32 seed = 0; seed < kSeeds; ++seed) {
        const QString pick = pickNext(records, items, knownUnits, seed, now, view);
        // The same seed must give the same item, so a pick can be repeated.
        QCOMPARE(pickNext(records, items, knownUnits, seed, now, view), pick);  // the same seed, the same choice
        picked.insert(pick);
        reviews += pick == review ? 1 : 0;
    }
    QStringList list(picked.cbegin(), picked.cend());
    // An empty pick means nothing fitted, as in the row with no item of known units. It is dropped
    // so that row expects an empty list.
    list.removeAll(QString());
    list.sort();
    QCOMPARE(list.join(u' '), picks);
    if (!review.isEmpty())
        QVERIFY2(reviews > kSeeds / 10 && reviews < kSeeds / 2, qPrintable(QString::number(reviews)));
}

// Review after 1, 3, 7 ... days of a run of right tries: an item of mastered
// units seen a day too early is not chosen, on its day it is.
void TestUnitProgress::reviewSpacing()
{
    // A run of 0 right tries gives no wait. The wait grows 1, 3, 7 days with the run and is capped
    // at 31, reached by a run of 5 and kept for any longer run.
    QCOMPARE(reviewIntervalDays(0), 0);
    QCOMPARE(reviewIntervalDays(1), 1);
    QCOMPARE(reviewIntervalDays(2), 3);
    QCOMPARE(reviewIntervalDays(3), 7);
    QCOMPARE(reviewIntervalDays(5), 31);
    QCOMPARE(reviewIntervalDays(40), 31);

    // k, i, p mastered through other words; kip itself right twice in a row
    // (after a wrong try): due after 3 days.
    // Then zon and maan, the last two rounds; vis is still to be practised.
    QList<CheckRecord> records = history(QStringLiteral("kim+ kim+ kim+ kim+ pim+ pim+ pim+ pim+ kip- kip+ kip+"));
    // Shifted an hour later, so zon and maan come after kip and are the last two rounds.
    for (CheckRecord r : history(QStringLiteral("zon- maan-"))) {
        r.when = r.when.addSecs(3600);
        records << r;
    }
    const QStringList candidates{QStringLiteral("kip"), QStringLiteral("zon"), QStringLiteral("maan"),
                                 QStringLiteral("vis")};
    // True if any of 200 seeds picks kip two hours into the given day.
    const auto everPicked = [&](int days) {
        for (quint32 seed = 0; seed < 200; ++seed) {
            if (pickNext(records, candidates, klanken::allUnits(), seed, kMonday.addDays(days).addSecs(7200)) == u"kip")
                return true;
        }
        return false;
    };
    // On day 2 kip is not yet due and vis is available, so kip must never be picked; on day 3 it
    // must be picked for at least one seed.
    QVERIFY(!everPicked(2));
    QVERIFY(everPicked(3));
}

void TestUnitProgress::sheetWords_data()
{
    QTest::addColumn<QString>("history");
    QTest::addColumn<QString>("known");  // empty: every unit
    QTest::addColumn<int>("count");
    QTest::addColumn<SheetBasis>("basis");
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("words");

    // s, i, h, p, k and o mastered (four right first tries each).
    const QString mastered = QStringLiteral("sis+ sis+ sis+ sis+ hip+ hip+ hip+ hip+ kok+ kok+ kok+ kok+");
    const QString oeAndUi = mastered + QStringLiteral(" huis=hus poes=pos");
    // The practised units take turns: poes (oe), muis (ui), boek (oe), huis (ui), koek (oe), duif
    // (ui).
    QTest::newRow("her units in turn") << oeAndUi << "" << 19 << SheetBasis::Practising << "oe ui"
                                       << "poes muis boek huis koek duif";
    QTest::newRow("no more than the count") << oeAndUi << "" << 3 << SheetBasis::Practising << "oe ui"
                                            << "poes muis boek";
    // Words made only of units the class knows come first (poes, muis, koek, huis); boek and duif
    // follow.
    QTest::newRow("words of units the class knows first")
        << oeAndUi << "i k m s p oe ui h" << 19 << SheetBasis::Practising << "oe ui"
        << "poes muis koek huis boek duif";
    // Without records the basis is NoRecords and the words are those built only from known units.
    QTest::newRow("no records: words of known units") << ""
                                                      << "k i p s v" << 19 << SheetBasis::NoRecords << ""
                                                      << "kip vis";
    // With nothing to practise the count still limits the list, here to the first four distinct
    // candidates.
    QTest::newRow("everything mastered") << mastered << "" << 4 << SheetBasis::NothingToPractise << ""
                                         << "kip muis huis poes";
    // Hearing records give no writing units, so every candidate comes back. The duplicate muis
    // appears once, giving nine words.
    QTest::newRow("hearing only: nothing to write yet") << "letterklank/ui=ei letterklank/oe=o"
                                                        << "" << 19 << SheetBasis::NothingToPractise << ""
                                                        << "kip muis huis poes boek vis duif zon koek";
    // eeuw is being practised but no candidate holds it, so the basis says so and the words fall
    // back to those of known units.
    QTest::newRow("no word holds her unit")
        << mastered + QStringLiteral(" eeuw=eu") << "i k p" << 19 << SheetBasis::NoWordWithUnits << "eeuw"
        << "kip";
    // With no records and no candidate made only of aa, the list is empty.
    QTest::newRow("nothing at all") << ""
                                    << "aa" << 19 << SheetBasis::NoRecords << ""
                                    << "";
}

void TestUnitProgress::sheetWords()
{
    QFETCH(QString, history);
    QFETCH(QString, known);
    QFETCH(int, count);
    QFETCH(SheetBasis, basis);
    QFETCH(QString, units);
    QFETCH(QString, words);
    // As two themes give them: "muis" is in both.
    QList<SheetCandidate> candidates;
    // The candidate list holds muis twice, as two themes would give it; no expected list repeats
    // it.
    for (const QString &word : QStringLiteral("kip muis huis poes boek vis duif zon koek muis").split(u' '))
        candidates.append({word, klanken::splitWord(word)});
    const QStringList knownUnits = known.isEmpty() ? klanken::allUnits() : known.split(u' ');
    const SheetChoice choice = childSheetWords(::history(history), candidates, knownUnits, count);
    QCOMPARE(choice.basis, basis);
    QCOMPARE(choice.units.join(u' '), units);
    QCOMPARE(choice.words.join(u' '), words);
}

// Runs the slots with a non-GUI application object. The .moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestUnitProgress)
#include "tst_unitprogress.moc"
