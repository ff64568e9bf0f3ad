// Dutch sound units: every built-in word split as written down by hand, the
// hard cases of the splitter, the sounds said for a word's units, the
// --klanken command line, and the word said in its sounds after a right
// answer in the word exercise (with its menu item and setting).

#include "app/commandline.h"
#include "app/mainframe.h"
#include "exercise/exercisescreen.h"
#include "klanken/klanken.h"
#include "platform/fonts.h"
#include "sound/fakespeaker.h"
#include "themes/theme.h"
#include "exercise/exerciselayout.h"
#include "sound/builtinclips.h"
#include "exercise/wordsounds.h"

#include "support/privatesettings.h"
#include "support/stubnavigator.h"

#include <QHash>
#include <QMenu>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tobbelwerk;

namespace {

// Tests the Dutch sound-unit code and its use in the word exercise. It covers splitting words into
// units, units said alike, the introduction order, which words fit the known units, and the sounds
// said for a word. It also runs the --klanken command line in-process and as the built program,
// and checks the clips played after an answer. Exercise opens a main frame with a fake speaker on
// a word found by findWord, and saidInTurn checks the joined clip it records. The PrivateSettings
// member is cleared before each test, so the menu setting only persists across frames within one
// test function.
QStringList units(const char *spaced)
{
    return QString::fromLatin1(spaced).split(u' ', Qt::SkipEmptyParts);
}

// The built-in theme and word button of a word.
std::pair<ThemeId, int> findWord(const QString &word)
{
    // Themes are searched in order, so a word in two themes resolves to the first one that holds
    // it.
    for (const Theme &theme : themes()) {
        for (const ThemeEntry &entry : theme.entries) {
            // entry.word is a data/size pair rather than a QString, so it is viewed as Latin-1 for
            // the comparison.
            if (QLatin1StringView(entry.word.data(), qsizetype(entry.word.size())) == word)
                return {theme.id, entry.index};
        }
    }
    // A word that is not found gives ThemeId::Own and -1, and Exercise then clicks no word button.
    return {ThemeId::Own, -1};
}

// A main frame speaking into a fake, with one exercise screen open on the
// chosen word.
struct Exercise {
    // speaker is declared before frame, so it is already constructed when MainFrame receives it
    // and is destroyed after the frame.
    explicit Exercise(const QString &word) : frame(std::make_unique<MainFrame>(speaker))
    {
        const auto [id, index] = findWord(word);
        // The cast relies on the built-in theme's screen really being an ExerciseScreen.
        screen = static_cast<ExerciseScreen *>(&frame->exerciseScreen(id));
        screen->Show();
        // The word button is clicked only after cmdCreate, in the same order a user would use.
        screen->cmdCreate()->click();
        if (index >= 0)
            screen->cmdkies()[index]->click();
    }
    // Types the answer and checks it; returns the names of the clips said by
    // the check.
    QStringList answer(const QString &letters)
    {
        screen->txttest_Click();
        QTest::keyClicks(screen->txttest(), letters);
        // Clearing after typing drops any clips the key presses played, so only what the check
        // says is returned.
        speaker.clear();
        screen->cmdcontrole()->click();
        // A joined clip's name holds several keys separated by spaces; joining and re-splitting
        // gives one flat list. For example, one played clip for huis yields five keys: praise,
        // letter/h, klank/ui, letter/s and word/huis.
        return speaker.playedNames().join(u' ').split(u' ', Qt::SkipEmptyParts);
    }
    FakeSpeaker speaker;
    std::unique_ptr<MainFrame> frame;
    ExerciseScreen *screen = nullptr;
};

// Whether `joined` holds the parts' samples in order, each after some
// silence (zeros) and nothing but silence between them.
bool saidInTurn(const Clip &joined, const QList<Clip> &parts)
{
    // cursor and at are byte offsets into 16-bit samples, so each sample spans two bytes.
    qsizetype cursor = 0;
    for (const Clip &part : parts) {
        const qsizetype at = joined.samples.indexOf(part.samples, cursor);
        // An odd offset would straddle two samples. at == cursor after the first part means no
        // silence between parts, although the first part may start at byte 0. Example: part one
        // covers bytes 0..99 and the cursor becomes 100; part two found at 100 fails, while at 140
        // with bytes 100..139 all zero it passes.
        if (at < 0 || at % 2 != 0 || (cursor > 0 && at == cursor))
            return false;
        for (qsizetype i = cursor; i < at; ++i) {
            if (joined.samples.at(i) != 0)
                return false;
        }
        cursor = at + part.samples.size();
    }
    // Nothing may follow the last part, not even silence.
    return cursor == joined.samples.size();
}

}  // namespace

class TestKlanken : public QObject
{
    Q_OBJECT

private slots:
    // Units said alike, which "Welke letter hoor je?" never shows together.
    void soundsAlike_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("alike");
        // Each alike pair is listed in both orders, so soundsAlike is checked as symmetric.
        QTest::newRow("ei ij") << "ei"
                               << "ij" << true;
        QTest::newRow("ij ei") << "ij"
                               << "ei" << true;
        QTest::newRow("y ij") << "y"
                              << "ij" << true;
        QTest::newRow("au ou") << "au"
                               << "ou" << true;
        QTest::newRow("g ch") << "g"
                              << "ch" << true;
        QTest::newRow("c s") << "c"
                             << "s" << true;
        QTest::newRow("c k") << "c"
                             << "k" << true;
        QTest::newRow("k s") << "k"
                             << "s" << false;
        QTest::newRow("ui ou") << "ui"
                               << "ou" << false;
        QTest::newRow("ng nk") << "ng"
                               << "nk" << false;
        QTest::newRow("f v") << "f"
                             << "v" << false;
        // A unit is not reported as alike to itself.
        QTest::newRow("a a") << "a"
                             << "a" << false;
    }
    void soundsAlike()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, alike);
        QCOMPARE(klanken::soundsAlike(a, b), alike);
    }
    // Every two units whose clips are the very same sound are said alike.
    void unitsWithOneClipSoundAlike()
    {
        const QStringList &units = klanken::allUnits();
        int same = 0;
        for (qsizetype i = 0; i < units.size(); ++i) {
            // Clip bytes are compared directly, so "same sound" here means byte-identical built-in
            // clips.
            const QByteArray first = builtInClip(soundClipKey(units[i])).samples;
            QVERIFY2(!first.isEmpty(), qPrintable(units[i]));
            // Starting j at i + 1 visits each pair once and never pairs a unit with itself.
            for (qsizetype j = i + 1; j < units.size(); ++j) {
                if (builtInClip(soundClipKey(units[j])).samples != first)
                    continue;
                ++same;
                QVERIFY2(klanken::soundsAlike(units[i], units[j]), qPrintable(units[i] + u' ' + units[j]));
            }
        }
        // The lower bound keeps the test from passing with no identical clips at all. The three
        // units ei, ij and y alone already give three pairs.
        QVERIFY(same >= 4);  // c s, g ch, ei ij y, au ou
    }

    void initTestCase()
    {
        // Fonts are registered before any widget is built by the tests below.
        registerFonts();
        QVERIFY(m_settings.isValid());
    }

    // QtTest runs init before every test function, so a menu choice from one test cannot leak into
    // the next.
    void init() { testing::PrivateSettings::clear(); }

    // Every word of the five built-in themes, split by hand.
    void builtInWords()
    {
        const QHash<QString, QString> expected = {
            {"aardbei", "aa r d b ei"},
            {"appel", "a p p e l"},
            {"auto", "au t o"},
            {"bad", "b a d"},
            {"bal", "b a l"},
            {"bij", "b ij"},
            {"blad", "b l a d"},
            {"bloem", "b l oe m"},
            {"bloesems", "b l oe s e m s"},
            {"boom", "b oo m"},
            {"broer", "b r oe r"},
            {"doek", "d oe k"},
            {"dop", "d o p"},
            {"druif", "d r ui f"},
            {"eend", "ee n d"},
            {"ei", "ei"},
            {"emmer", "e m m e r"},
            {"ezel", "e z e l"},
            {"feest", "f ee s t"},
            {"gieter", "g ie t e r"},
            {"gras", "g r a s"},
            {"haag", "h aa g"},
            {"haan", "h aa n"},
            {"haas", "h aa s"},
            {"hak", "h a k"},
            {"hark", "h a r k"},
            {"hond", "h o n d"},
            {"huis", "h ui s"},
            {"ijs", "ij s"},
            {"ik", "i k"},
            {"jezus", "j e z u s"},
            {"kaars", "k aa r s"},
            {"kamp", "k a m p"},
            {"kano", "k a n o"},
            {"kelk", "k e l k"},
            {"kikker", "k i k k e r"},
            {"kind", "k i n d"},
            {"kip", "k i p"},
            {"klok", "k l o k"},
            {"knuffel", "k n u f f e l"},
            {"koffer", "k o f f e r"},
            {"kok", "k o k"},
            {"kraan", "k r aa n"},
            {"kruin", "k r ui n"},
            {"kruis", "k r ui s"},
            {"kuiken", "k ui k e n"},
            {"kuip", "k ui p"},
            {"lam", "l a m"},
            {"lief", "l ie f"},
            {"maan", "m aa n"},
            {"mama", "m a m a"},
            {"mand", "m a n d"},
            {"narcis", "n a r c i s"},
            {"nieuwjaar", "n ieuw j aa r"},
            {"oma", "o m a"},
            {"opa", "o p a"},
            {"palm", "p a l m"},
            {"papa", "p a p a"},
            {"plant", "p l a n t"},
            {"plas", "p l a s"},
            {"reis", "r ei s"},
            {"riet", "r ie t"},
            {"roos", "r oo s"},
            {"rust", "r u s t"},
            {"samen", "s a m e n"},
            {"schop", "s ch o p"},
            {"schort", "s ch o r t"},
            {"slak", "s l a k"},
            {"slang", "s l a ng"},
            {"sloot", "s l oo t"},
            {"stam", "s t a m"},
            {"strik", "s t r i k"},
            {"tak", "t a k"},
            {"tent", "t e n t"},
            {"tuin", "t ui n"},
            {"tulp", "t u l p"},
            {"vis", "v i s"},
            {"vlieger", "v l ie g e r"},
            {"vlinder", "v l i n d e r"},
            {"vriend", "v r ie n d"},
            {"warm", "w a r m"},
            {"water", "w a t e r"},
            {"wolk", "w o l k"},
            {"zand", "z a n d"},
            {"zee", "z ee"},
            {"ziek", "z ie k"},
            {"zoek", "z oe k"},
            {"zon", "z o n"},
            {"zus", "z u s"},
        };
        int words = 0;
        for (const Theme &theme : themes()) {
            for (int i = 0; i < theme.wordCount; ++i) {
                // Only the first wordCount entries of a theme are words. A word appearing in two
                // themes is counted twice.
                const QString word = QString::fromLatin1(theme.entries.at(std::size_t(i)).word);
                // A new built-in word fails here until its hand split is added to the table.
                QVERIFY2(expected.contains(word), qPrintable(word + QStringLiteral(" is missing from the table")));
                QCOMPARE(klanken::splitWord(word), units(qPrintable(expected.value(word))));
                ++words;
            }
        }
        // The total must change together with the themes and the table.
        QCOMPARE(words, 95);
    }

    void hardCases_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("expected");
        // Compounds: the toneless -en of the first part keeps its n.
        QTest::newRow("pannenkoek") << "pannenkoek"
                                    << "p a n n e n k oe k";
        QTest::newRow("keukenkast") << "keukenkast"
                                    << "k eu k e n k a s t";
        QTest::newRow("kippengaas") << "kippengaas"
                                    << "k i p p e n g aa s";
        QTest::newRow("kerstboom") << "kerstboom"
                                   << "k e r s t b oo m";
        QTest::newRow("handschoen") << "handschoen"
                                    << "h a n d s ch oe n";
        // A first part aan-, in-, on- before g or k.
        QTest::newRow("aangeven") << "aangeven"
                                  << "aa n g e v e n";
        QTest::newRow("ingang") << "ingang"
                                << "i n g a ng";
        QTest::newRow("ongeluk") << "ongeluk"
                                 << "o n g e l u k";
        QTest::newRow("onkruid") << "onkruid"
                                 << "o n k r ui d";
        // ... and words where ng and nk stay one unit.
        QTest::newRow("inkt") << "inkt"
                              << "i nk t";
        QTest::newRow("denken") << "denken"
                                << "d e nk e n";
        QTest::newRow("bedenken") << "bedenken"
                                  << "b e d e nk e n";
        QTest::newRow("uitbrengen") << "uitbrengen"
                                    << "ui t b r e ng e n";
        QTest::newRow("zingen") << "zingen"
                                << "z i ng e n";
        // After a long or two-letter vowel, an n before g or k ends the
        // first part of a compound; after a short vowel ng and nk stay.
        QTest::newRow("tuinkant") << "tuinkant"
                                  << "t ui n k a n t";
        QTest::newRow("wijnglas") << "wijnglas"
                                  << "w ij n g l a s";
        QTest::newRow("woonkuil") << "woonkuil"
                                  << "w oo n k ui l";
        QTest::newRow("steenkar") << "steenkar"
                                  << "s t ee n k a r";
        QTest::newRow("zoenkus") << "zoenkus"
                                 << "z oe n k u s";
        QTest::newRow("bank") << "bank"
                              << "b a nk";
        QTest::newRow("koning") << "koning"
                                << "k o n i ng";
        // Open syllables: a single vowel stays one letter.
        QTest::newRow("tomaat") << "tomaat"
                                << "t o m aa t";
        QTest::newRow("lopen") << "lopen"
                               << "l o p e n";
        // The longer vowel groups, and ou/au before w.
        QTest::newRow("leeuw") << "leeuw"
                               << "l eeuw";
        QTest::newRow("kieuw") << "kieuw"
                               << "k ieuw";
        QTest::newRow("haaien") << "haaien"
                                << "h aai e n";
        QTest::newRow("mooi") << "mooi"
                              << "m ooi";
        QTest::newRow("koeien") << "koeien"
                                << "k oei e n";
        QTest::newRow("duwen") << "duwen"
                               << "d uw e n";
        QTest::newRow("bouw") << "bouw"
                              << "b ou w";
        QTest::newRow("eeuwig") << "eeuwig"
                                << "eeuw i g";
        // Letters of one unit across a syllable boundary.
        QTest::newRow("museum") << "museum"
                                << "m u s e u m";
        QTest::newRow("beoefenen") << "beoefenen"
                                   << "b e oe f e n e n";
        // Letters without a group of their own.
        QTest::newRow("xylofoon") << "xylofoon"
                                  << "x y l o f oo n";
        QTest::newRow("one letter") << "q"
                                    << "q";
    }

    void hardCases()
    {
        QFETCH(QString, word);
        QFETCH(QString, expected);
        const QStringList split = klanken::splitWord(word);
        QCOMPARE(split, units(qPrintable(expected)));
        // Joining the units must give the word back letter for letter, so no letter is dropped,
        // doubled or reordered.
        QCOMPARE(split.join(QString()), word);
        for (const QString &unit : split)
            QVERIFY2(klanken::isUnit(unit), qPrintable(unit));
    }

    void notPlainWords_data()
    {
        QTest::addColumn<QString>("word");
        // The empty word is not plain and splits into an empty list.
        QTest::newRow("empty") << QString();
        QTest::newRow("capital") << QStringLiteral("Huis");
        // Letters outside a..z, such as ï, make the word not plain, even though the rest is
        // lowercase.
        QTest::newRow("accent") << QStringLiteral("ru\u00efne");
        QTest::newRow("space") << QStringLiteral("twee woorden");
        QTest::newRow("digit") << QStringLiteral("k3");
    }

    void notPlainWords()
    {
        QFETCH(QString, word);
        QVERIFY(!klanken::isPlainWord(word));
        QVERIFY(klanken::splitWord(word).isEmpty());
    }

    // Any a..z word splits into units that spell it, however long or odd.
    void anyWordSplits()
    {
        QString word;
        // The letter formula cycles through all 26 letters, shifting by one every 26 steps. For
        // example, i=0 gives a, i=1 gives h, and i=26 gives (182+1)%26=1, which is b.
        for (int i = 0; i < 20000; ++i)
            word += QChar(u'a' + (i * 7 + i / 26) % 26);
        // The tail adds long runs of repeated vowels and of n, g and k, where groups like ee, ng,
        // nk and aai could overlap.
        word += QStringLiteral("eeeeeennnnngggkkkaaiooieuw");
        const QStringList split = klanken::splitWord(word);
        QCOMPARE(split.join(QString()), word);
        for (const QString &unit : split)
            QVERIFY2(klanken::isUnit(unit), qPrintable(unit));
    }

    void table()
    {
        const QStringList all = klanken::allUnits();
        // The 26 letters plus 21 letter groups.
        QCOMPARE(all.size(), 26 + 21);
        for (const char *unit : {"aa", "eu", "ch", "ng", "nk", "uw", "eeuw", "ieuw", "aai", "ooi", "oei", "z"})
            QVERIFY2(klanken::isUnit(QString::fromLatin1(unit)), unit);
        // "sch" is not a unit, although schop splits as s ch. The trailing space in "oo " and the
        // capital in "A" make those two fail.
        for (const char *unit : {"sch", "", "ae", "A", "oo "})
            QVERIFY2(!klanken::isUnit(QString::fromLatin1(unit)), unit);
    }

    // The preset order: every unit once, the start as schools teach it.
    void introductionOrder()
    {
        QStringList seen;
        for (const QStringList &group : klanken::introductionGroups())
            seen << group;
        // Equal set and list sizes mean no unit appears in two groups or twice in one.
        QCOMPARE(QSet<QString>(seen.cbegin(), seen.cend()).size(), seen.size());
        QStringList sorted = seen;
        QStringList all = klanken::allUnits();
        // Sorting both lists makes the coverage check ignore order; the exact order is checked
        // against documented below.
        sorted.sort();
        all.sort();
        QCOMPARE(sorted, all);
        // As the table in docs/klanken.md gives them, step by step.
        const QList<QStringList> documented{
            units("i k m s"),       units("p aa r e v"),  units("n t ee b oo"),
            units("d oe z ij h"),   units("w o a u j"),   units("ui ei f g ng"),
            units("eu ie l ou uu"), units("au ch nk uw"), units("aai ooi oei eeuw ieuw"),
            units("c q x y"),
        };
        QCOMPARE(klanken::introductionGroups(), documented);
        // The group index is zero-based and inclusive: 1 gives group 0 ("i k m s") followed by
        // group 1 ("p aa r e v").
        QCOMPARE(klanken::unitsUpToGroup(1), units("i k m s p aa r e v"));
        // A negative group gives nothing, while an index past the last group gives every unit.
        QCOMPARE(klanken::unitsUpToGroup(-1), QStringList());
        QCOMPARE(klanken::unitsUpToGroup(99).size(), all.size());
    }

    // Which words a class can practise, by the units it knows.
    void knownUnits_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("known");
        QTest::addColumn<bool>("usable");
        QTest::newRow("all known") << "m aa n"
                                   << "i k m s p aa r e v n" << true;
        QTest::newRow("one unknown") << "h ui s"
                                     << "i k m s h s" << false;
        // A word is matched by its units, not its letters: knowing u and i does not cover ui, and
        // knowing ui does not cover u i.
        QTest::newRow("a unit is not its letters") << "h ui s"
                                                   << "h u i s" << false;
        QTest::newRow("letters are not the unit") << "h u i s"
                                                  << "h ui s" << false;
        // The empty string becomes an empty list through SkipEmptyParts, so nothing is known and
        // no word is usable.
        QTest::newRow("nothing known") << "i k"
                                       << "" << false;
        // An empty word is never usable, even with units known.
        QTest::newRow("a word without units") << ""
                                              << "i k m s" << false;
    }

    void knownUnits()
    {
        QFETCH(QString, word);
        QFETCH(QString, known);
        QFETCH(bool, usable);
        QCOMPARE(usesKnownUnits(units(qPrintable(word)), units(qPrintable(known))), usable);
    }

    void spokenSounds_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("sounds");
        QTest::newRow("closed syllables") << "huis"
                                          << "h ui s";
        // In an open syllable, a single vowel is said long: kano gives k aa n oo.
        QTest::newRow("open syllables") << "kano"
                                        << "k aa n oo";
        QTest::newRow("final a") << "oma"
                                 << "oo m aa";
        QTest::newRow("toneless e") << "water"
                                    << "w aa t stomme r";
        QTest::newRow("open e, toneless e") << "ezel"
                                            << "ee z stomme l";
        QTest::newRow("closed e") << "tent"
                                  << "t e n t";
        // A doubled consonant is said once and the e before the final r becomes stomme: kikker
        // gives k i k stomme r.
        QTest::newRow("doubled consonant") << "kikker"
                                           << "k i k stomme r";
        QTest::newRow("doubled f") << "knuffel"
                                   << "k n u f stomme l";
        QTest::newRow("final e") << "mooie"
                                 << "m ooi stomme";
        // x keeps the a of taxi short, while the final i is said ie.
        QTest::newRow("x closes") << "taxi"
                                  << "t a x ie";
        QTest::newRow("jezus") << "jezus"
                               << "j ee z u s";
    }

    void spokenSounds()
    {
        QFETCH(QString, word);
        QFETCH(QString, sounds);
        QCOMPARE(klanken::spokenSounds(klanken::splitWord(word)), units(qPrintable(sounds)));
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("errors");
        // Each accepted word prints "word: units" on its own line.
        QTest::newRow("two words") << QStringList{"--klanken", "huis", "schop"} << 0
                                   << "huis: h ui s\nschop: s ch o p\n"
                                   << false;
        // A refused word prints no line but an error, and the exit code is 2 even though maan was
        // printed.
        QTest::newRow("one refused") << QStringList{"--klanken", "maan", "Maan"} << 2 << "maan: m aa n\n" << true;
        QTest::newRow("no words") << QStringList{"--klanken"} << 2 << QString() << true;
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(bool, errors);
        const auto result = runKlankenCommand(arguments);
        QVERIFY(result.has_value());
        QCOMPARE(result->exitCode, exitCode);
        QCOMPARE(result->output, output);
        QCOMPARE(!result->errors.isEmpty(), errors);
        // Arguments without --klanken give no result, so the caller goes on to its normal start.
        QVERIFY(!runKlankenCommand({QStringLiteral("--stil")}));
        QVERIFY(commandLineHelp().contains(QStringLiteral("--klanken")));
    }

    // The program itself, without a display.
    void program()
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With DISPLAY and QT_QPA_PLATFORM removed, the run checks that --klanken answers without
        // opening a display.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TOBBELWERK_BINARY),
                      {QStringLiteral("--klanken"), QStringLiteral("nieuwjaar"), QStringLiteral("r\u00fcbe")});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 2);
        QCOMPARE(process.readAllStandardOutput(), QByteArray("nieuwjaar: n ieuw j aa r\n"));
        const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
        // The refusal message is checked by its Dutch text, so a change of wording must change
        // this test too.
        QVERIFY2(errors.contains(QStringLiteral("kan niet in klanken")), qPrintable(errors));
    }

    // --- in the word exercise -----------------------------------------------

    void soundsAfterRight_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("clips");
        QTest::newRow("huis") << "huis"
                              << "letter/h klank/ui letter/s word/huis";
        QTest::newRow("kano") << "kano"
                              << "letter/k klank/aa letter/n klank/oo word/kano";
        QTest::newRow("kikker") << "kikker"
                                << "letter/k letter/i letter/k klank/stomme letter/r word/kikker";
        QTest::newRow("nieuwjaar") << "nieuwjaar"
                                   << "letter/n klank/ieuw letter/j klank/aa letter/r word/nieuwjaar";
        QTest::newRow("schop") << "schop"
                               << "letter/s klank/ch letter/o letter/p word/schop";
    }

    // Right: praise, then the sounds one by one, then the word whole, as
    // one clip of the clips themselves with silence between them. Wrong:
    // only "try again". Nothing on the screen differs from the design.
    void soundsAfterRight()
    {
        QFETCH(QString, word);
        QFETCH(QString, clips);
        Exercise e(word);
        QVERIFY(e.frame->klankenAction()->isChecked());
        QVERIFY(e.screen->saysSoundsAfterRight());

        // Two letters of the word are a wrong answer, which plays only the retry clip.
        QCOMPARE(e.answer(word.left(2)), QStringList{retryClipKey()});

        QStringList said = e.answer(word);
        // Praise, sounds and word arrive as one played clip, not as separate plays.
        QCOMPARE(e.speaker.played().size(), 1);
        QVERIFY2(builtInClipKeys(QStringLiteral("praise")).contains(said.constFirst()), qPrintable(said.join(u' ')));
        QCOMPARE(said.mid(1), units(qPrintable(clips)));
        QList<Clip> parts;
        for (const QString &key : said)
            parts << builtInClip(key);
        // parts starts with the praise clip, so the joined clip must begin with praise and end
        // exactly with the word clip, with silence only between clips.
        QVERIFY(saidInTurn(e.speaker.played().constFirst(), parts));
        QCOMPARE(e.speaker.played().constFirst().sampleRate, 16000);
        QVERIFY(e.screen->rewardNumber() >= 1);
        QCOMPARE(e.screen->txttest()->text(), word);

        // A key pressed meanwhile cuts it all off.
        e.screen->txttest_Click();
        // The first letter button is a; pressing it replaces what is sounding with that letter's
        // clip.
        e.screen->cmdCHR()[0]->click();
        QCOMPARE(e.speaker.sounding().name, letterClipKey(u'a'));
    }

    // A word with its own voice (a teacher's theme, a recording at another
    // rate): the program's unit clips for the sounds, her clip for the whole.
    void ownVoiceForTheWhole()
    {
        const auto [id, index] = findWord(QStringLiteral("huis"));
        QByteArray samples;
        // 22050 samples at a 22050 Hz rate make one second of a sawtooth from -10000 to 9600. It
        // is zero only where i % 50 == 25, so the voice is rarely silent.
        for (int i = 0; i < 22050; ++i) {
            const qint16 value = qint16((i % 50) * 400 - 10000);
            samples.append(reinterpret_cast<const char *>(&value), 2);
        }
        // Her voice travels in the word's picture record, as an own theme's
        // records carry it.
        const Clip own{QStringLiteral("eigen/huis"), samples, 22050};
        ExerciseLayout layout = exerciseLayout(id);
        // own is declared before screen, so it outlives the screen that holds a pointer to it
        // through the layout.
        layout.pictureSlots.at(std::size_t(theme(id).entries.at(std::size_t(index)).pictureIndex)).clip = &own;
        // The speaker and navigator are declared before screen, so they outlive it.
        struct {
            FakeSpeaker speaker;
            testing::StubNavigator nav;
        } e;
        auto screen = std::make_unique<ExerciseScreen>(theme(id), layout, e.nav, e.speaker);
        // There is no main frame or menu here, so the setting is switched on directly.
        screen->setSaysSoundsAfterRight(true);
        screen->Show();
        screen->cmdCreate()->click();
        screen->cmdkies()[index]->click();
        screen->txttest_Click();
        QTest::keyClicks(screen->txttest(), QStringLiteral("huis"));
        e.speaker.clear();
        screen->cmdcontrole()->click();
        const QStringList said = e.speaker.playedNames().join(u' ').split(u' ', Qt::SkipEmptyParts);
        // The unit sounds come from the program's clips, and only the whole word uses her clip.
        QCOMPARE(said.mid(1), units("letter/h klank/ui letter/s eigen/huis"));
        const Clip joined = e.speaker.played().constFirst();
        QCOMPARE(joined.sampleRate, 16000);
        QList<Clip> sounds;
        // The first four keys are praise and the three unit clips, all built in, so their bytes
        // can be searched in the joined clip.
        for (const QString &key : said.mid(0, 4))
            sounds << builtInClip(key);
        qsizetype soundsEnd = 0;
        for (const Clip &clip : sounds)
            soundsEnd = joined.samples.indexOf(clip.samples, soundsEnd) + clip.samples.size();
        QVERIFY(soundsEnd > 0);
        // A pause, then one second of her voice at the clip's rate, 16000
        // samples, ending where it ended.
        const qsizetype tail = joined.sampleCount() - soundsEnd / 2;
        QVERIFY2(tail > 16000 && tail < 2 * 16000, qPrintable(QString::number(tail)));
        // The last 32000 bytes are the final 16000 samples. Fewer than a tenth of those bytes
        // being zero shows the joined clip ends in her voice rather than in silence.
        QVERIFY(joined.samples.sliced(joined.samples.size() - 2 * 16000, 2 * 16000).count('\0') < 2 * 16000 / 10);
    }

    // The teacher switches it off in the menu: praise alone, on every screen,
    // open or opened later, and the next start remembers it.
    void menuItemRemembered()
    {
        {
            Exercise e(QStringLiteral("maan"));
            QAction *item = e.frame->klankenAction();
            QCOMPARE(item->text(), QStringLiteral("&Klanken na een goed antwoord"));
            QVERIFY(item->isCheckable());
            QVERIFY(e.frame->aftrek()->actions().contains(item));
            // Triggering the checkable action unchecks it, since it starts checked after init.
            item->trigger();
            QVERIFY(!item->isChecked());
            const QStringList said = e.answer(QStringLiteral("maan"));
            QCOMPARE(said.size(), 1);
            QVERIFY(builtInClipKeys(QStringLiteral("praise")).contains(said.constFirst()));
        }
        {
            // A new frame in the same test reads the setting stored by the first one.
            Exercise e(QStringLiteral("huis"));
            QVERIFY(!e.frame->klankenAction()->isChecked());
            QCOMPARE(e.answer(QStringLiteral("huis")).size(), 1);
            e.frame->klankenAction()->trigger();
            // Five keys: praise, h, ui, s and the word.
            QCOMPARE(e.answer(QStringLiteral("huis")).size(), 5);
        }
        // The third frame sees the setting switched back on by the second one.
        Exercise e(QStringLiteral("huis"));
        QVERIFY(e.frame->klankenAction()->isChecked());
    }

private:
    // Checked for validity in initTestCase and cleared by init before each test function.
    testing::PrivateSettings m_settings;
};

// QTEST_MAIN is used rather than the GUI-less form because the tests build widgets and menus.
QTEST_MAIN(TestKlanken)
#include "tst_klanken.moc"
