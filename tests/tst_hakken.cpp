// "Hakken": the screen the theme buttons open when the teacher chooses it,
// driven through a right and a wrong round with tiles and with the keyboard;
// the boxes' colours and the clips said, in order, on a fake speaker.

#include "app/mainframe.h"
#include "exercise/exercisescreen.h"
#include "exercise/hakkenscreen.h"
#include "platform/controls.h"
#include "platform/fonts.h"
#include "shell/themechooser.h"
#include "sound/fakespeaker.h"
#include "themefile/owntheme.h"
#include "themefile/picture.h"
#include "themefile/recording.h"
#include "sound/builtinclips.h"

#include "support/privatesettings.h"

#include <QApplication>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tobbelwerk;

namespace {

struct Hakken {
    // The speaker member is declared before frame, so it is already built when its reference is
    // handed to MainFrame here; swapping the two declarations would pass an unconstructed speaker.
    explicit Hakken(const QString &word = QStringLiteral("huis")) : frame(std::make_unique<MainFrame>(speaker))
    {
        // The kind must be switched before the screen is fetched below. Under the default
        // "schrijven" kind, exerciseScreen yields an ExerciseScreen, and the cast would give null.
        frame->kindAction(QStringLiteral("hakken"))->trigger();
        for (const Theme &t : themes()) {
            for (const ThemeEntry &entry : t.entries) {
                // entry.word is read as Latin-1 text of its own size and compared with the wanted
                // word. The first theme entry that matches ends the search, even if the cast below
                // fails, so a word not in any theme leaves screen null for the test's QVERIFY.
                if (QLatin1StringView(entry.word.data(), qsizetype(entry.word.size())) == word) {
                    screen = dynamic_cast<HakkenScreen *>(&frame->exerciseScreen(t.id));
                    if (screen) {
                        screen->Show();
                        screen->showWord(entry.index);
                    }
                    return;
                }
            }
        }
    }
    // isVisibleTo checks visibility relative to the screen, so boxes the screen hides for a
    // shorter word are left out. For "huis" the empty row gives three empty strings.
    QStringList visibleBoxes() const
    {
        QStringList texts;
        for (QPushButton *box : screen->boxes()) {
            if (box->isVisibleTo(screen))
                texts << box->text();
        }
        return texts;
    }
    // Each visible box's back colour maps to one of three names. Any colour other than exact green
    // or red counts as "wit".
    QStringList colours() const
    {
        QStringList names;
        for (QPushButton *box : screen->boxes()) {
            if (!box->isVisibleTo(screen))
                continue;
            const QColor c = backColour(box);
            names << (c == QColor(Qt::green) ? QStringLiteral("groen")
                      : c == QColor(Qt::red) ? QStringLiteral("rood")
                                             : QStringLiteral("wit"));
        }
        return names;
    }
    // Units are clicked in the given order, so "h ui s" fills the first three boxes with h, ui and
    // s in turn.
    void tap(const char *spaced)
    {
        for (const QString &unit : QString::fromLatin1(spaced).split(u' '))
            screen->tile(unit)->click();
    }
    // The speaker is cleared first, so only the clips of this check are returned. Joining and
    // splitting flattens the list, and a check that plays nothing yields one empty string rather
    // than an empty list.
    QStringList checkSays()
    {
        speaker.clear();
        screen->checkButton()->click();
        return speaker.playedNames().join(u' ').split(u' ');
    }
    FakeSpeaker speaker;
    std::unique_ptr<MainFrame> frame;
    HakkenScreen *screen = nullptr;
};

// Unlike checkSays, SkipEmptyParts makes words("") an empty list, and doubled spaces add nothing.
QStringList words(const char *spaced)
{
    return QString::fromLatin1(spaced).split(u' ', Qt::SkipEmptyParts);
}

}  // namespace

class TestHakken : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerFonts();
        // The private settings must be usable before any MainFrame is built, since the kind choice
        // is stored there.
        QVERIFY(m_settings.isValid());
    }

    // Clearing before each test keeps the choice remembered in menuAndFlow from changing which
    // kind later tests start with.
    void init() { testing::PrivateSettings::clear(); }

    // Tiles fill the boxes in turn, each saying its sound; the check turns
    // them all green, says the word in its sounds and whole, and shows an
    // animal.
    void rightRound()
    {
        Hakken h;
        QVERIFY(h.screen);
        // Opening a word says it, so the word clip is the last one played before any tile is
        // touched.
        QCOMPARE(h.speaker.playedNames().constLast(), QStringLiteral("word/huis"));
        QCOMPARE(h.visibleBoxes(), QStringList(3, QString()));
        h.speaker.clear();
        // Each tile says its own clip while filling the next empty box.
        h.tap("h ui s");
        QCOMPARE(h.speaker.playedNames(), words("letter/h klank/ui letter/s"));
        QCOMPARE(h.visibleBoxes(), words("h ui s"));
        QCOMPARE(h.checkSays(), words("letter/h klank/ui letter/s word/huis"));
        QCOMPARE(h.colours(), words("groen groen groen"));
        QVERIFY(h.screen->shownReward());

        // The next word starts empty and is said.
        h.speaker.clear();
        // The reward must be gone and exactly one clip, a word, said for the new empty row.
        h.screen->nextButton()->click();
        QVERIFY(!h.screen->shownReward());
        QCOMPARE(h.speaker.playedNames().size(), 1);
        QVERIFY(h.speaker.playedNames().constFirst().startsWith(QStringLiteral("word/")));
        QVERIFY(!h.visibleBoxes().isEmpty());
        QVERIFY(h.visibleBoxes().join(QString()).isEmpty());
    }

    // u and i as two letters are wrong: red boxes, "try again", no animal;
    // touching a filled box empties it, and the word can be put right.
    void wrongRound()
    {
        Hakken h;
        h.tap("h u i");
        // A wrong check says only the retry clip, with no unit clips and no word.
        QCOMPARE(h.checkSays(), QStringList{retryClipKey()});
        // "h" sits in the right place, but "u" and "i" stand where the single unit "ui" belongs,
        // so both are red.
        QCOMPARE(h.colours(), words("groen rood rood"));
        QVERIFY(!h.screen->shownReward());
        // Boxes full: another tile changes nothing.
        h.tap("s");
        QCOMPARE(h.visibleBoxes(), words("h u i"));
        // Clicking a filled box empties it, leaving "h" and two blanks ready for "ui s".
        h.screen->boxes().at(1)->click();
        h.screen->boxes().at(2)->click();
        QCOMPARE(h.visibleBoxes(), (QStringList{"h", "", ""}));
        h.tap("ui s");
        QCOMPARE(h.checkSays().constLast(), QStringLiteral("word/huis"));
        QCOMPARE(h.colours(), words("groen groen groen"));
    }

    // Each row gives the word to open, the keys typed and the boxes expected. A "\b" in the typed
    // text is a backspace. For "mak\ban", m, a and k fill three boxes, the backspace removes k,
    // and the following a joins the first a into "aa", giving "m aa n".
    void keyboard_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("boxes");
        QTest::newRow("two letters join") << "huis"
                                          << "huis"
                                          << "h ui s";
        QTest::newRow("through eeu to eeuw") << "nieuwjaar"
                                             << "nieuwjaar"
                                             << "n ieuw j aa r";
        QTest::newRow("s and ch") << "schop"
                                  << "schop"
                                  << "s ch o p";
        QTest::newRow("doubled letters stay two") << "kikker"
                                                  << "kikker"
                                                  << "k i k k e r";
        QTest::newRow("backspace") << "maan"
                                   << "mak\ban"
                                   << "m aa n";
    }

    void keyboard()
    {
        QFETCH(QString, word);
        QFETCH(QString, typed);
        QFETCH(QString, boxes);
        Hakken h(word);
        // Backspace needs its key code; every other character is sent as its Latin-1 key.
        for (const QChar c : typed) {
            if (c == u'\b')
                QTest::keyClick(h.screen, Qt::Key_Backspace);
            else
                QTest::keyClick(h.screen, c.toLatin1());
        }
        QCOMPARE(h.visibleBoxes(), words(qPrintable(boxes)));
        // Return acts as the check button. Every visible box must then be green, however many
        // units the row made.
        QTest::keyClick(h.screen, Qt::Key_Return);
        QCOMPARE(h.colours(), QStringList(h.visibleBoxes().size(), QStringLiteral("groen")));
    }

    // Harder: the row does not tell how many sounds the word has. Empty
    // boxes past the word stay white; a unit too many is wrong.
    void withoutBoxCount()
    {
        Hakken h;
        // Without the box count, ten boxes show whatever the word's length, so the child cannot
        // count sounds from the row.
        h.screen->setShowsBoxCount(false);
        QCOMPARE(h.visibleBoxes().size(), 10);
        h.tap("h ui s s");
        h.checkSays();
        // For "h ui s s", the first three boxes are right, the extra "s" is red, and the empty
        // fifth box stays white.
        QCOMPARE(h.colours().mid(0, 5), words("groen groen groen rood wit"));
        // Emptying the fourth box removes the surplus unit, so the next check passes and shows the
        // reward.
        h.screen->boxes().at(3)->click();
        QCOMPARE(h.checkSays().constLast(), QStringLiteral("word/huis"));
        QVERIFY(h.screen->shownReward());
    }

    void pictureSaysTheWord()
    {
        Hakken h(QStringLiteral("maan"));
        h.speaker.clear();
        QTest::mouseClick(h.screen->picture(), Qt::LeftButton);
        QCOMPARE(h.speaker.playedNames(), QStringList{QStringLiteral("word/maan")});
    }

    // The menu choice decides which screen the theme buttons open, and is
    // remembered; the stop button goes back to the chooser.
    void menuAndFlow()
    {
        {
            FakeSpeaker speaker;
            MainFrame frame(speaker);
            QVERIFY(frame.kindAction(QStringLiteral("schrijven"))->isChecked());
            // With the default kind, the theme buttons open the plain exercise screen.
            QVERIFY(dynamic_cast<ExerciseScreen *>(&frame.exerciseScreen(ThemeId::Tuin)));
            QCOMPARE(frame.oefeningMenu()->actions().mid(0, 2),
                     (QList<QAction *>{frame.kindAction(QStringLiteral("schrijven")),
                                       frame.kindAction(QStringLiteral("hakken"))}));
            QVERIFY(frame.oefeningMenu()->actions().contains(frame.hakkenHarderAction()));
            QCOMPARE(frame.kindAction(QStringLiteral("hakken"))->text(), QStringLiteral("&Hakken"));
            frame.kindAction(QStringLiteral("hakken"))->trigger();
            QVERIFY(!frame.kindAction(QStringLiteral("schrijven"))->isChecked());
            QVERIFY(!frame.hakkenHarderAction()->isChecked());
            // Triggering the harder action after "hakken" is what the second frame must remember.
            frame.hakkenHarderAction()->trigger();
        }
        FakeSpeaker speaker;
        MainFrame frame(speaker);
        QVERIFY(frame.kindAction(QStringLiteral("hakken"))->isChecked());
        frame.start();
        frame.aftrek2()->trigger();
        auto *chooser = dynamic_cast<ThemeChooser *>(&frame.themeChooser());
        QVERIFY(chooser);
        chooser->cmdtuin_Click();
        auto *screen = dynamic_cast<HakkenScreen *>(&frame.exerciseScreen(ThemeId::Tuin));
        QVERIFY(screen && screen->isVisible());
        QVERIFY(frame.hakkenHarderAction()->isChecked());
        QVERIFY(!screen->showsBoxCount());
        // While an exercise screen is open, the main frame stays disabled until the stop button is
        // clicked.
        QVERIFY(!frame.isEnabled());
        screen->stopButton()->click();
        QVERIFY(!screen->isVisible());
        QVERIFY(frame.isEnabled());
        QVERIFY(chooser->isVisible());

        // Switching back to "schrijven" makes the same theme id open the plain exercise screen
        // again.
        frame.kindAction(QStringLiteral("schrijven"))->trigger();
        QVERIFY(dynamic_cast<ExerciseScreen *>(&frame.exerciseScreen(ThemeId::Tuin)));
    }

    // A teacher's theme: her word split by the program, her voice for the
    // whole word after the program's unit clips.
    void ownTheme()
    {
        FakeSpeaker speaker;
        MainFrame frame(speaker);
        frame.kindAction(QStringLiteral("hakken"))->trigger();
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(Qt::darkYellow);
        QList<qint16> tone(4000);
        // The samples ramp from -10000 to 9000 in steps of 1000 and repeat every 20 samples. For
        // example, i = 25 gives (5 - 10) * 1000 = -5000.
        for (int i = 0; i < tone.size(); ++i)
            tone[i] = qint16((i % 20 - 10) * 1000);
        OwnTheme theme;
        theme.name = QStringLiteral("Bos");
        // The recording is the teacher's clip for the whole word, and the two nullopt fields are
        // left unset.
        theme.words.append(OwnWord{QStringLiteral("eikel"), makePicture(image).value(), QPointF(0.5, 0.5),
                                   clipFromSamples(tone, 8000), std::nullopt, std::nullopt});
        frame.openOwnTheme(theme);
        HakkenScreen *screen = nullptr;
        // The opened screen is not returned, so it is found among the top-level widgets. If
        // several HakkenScreens are visible, the last one listed wins.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *hakken = qobject_cast<HakkenScreen *>(top); hakken && hakken->isVisible())
                screen = hakken;
        }
        QVERIFY(screen);
        // The program splits "eikel" itself; "ei" is one unit.
        QCOMPARE(screen->expectedUnits(), words("ei k e l"));
        QCOMPARE(speaker.playedNames().join(u' '), QStringLiteral("word/eikel"));
        for (const char *unit : {"ei", "k", "e", "l"})
            screen->tile(QString::fromLatin1(unit))->click();
        speaker.clear();
        screen->checkButton()->click();
        // The program's unit clips come first, with "e" said as the "stomme" sound. The teacher's
        // recording follows under the word key.
        QCOMPARE(speaker.playedNames().join(u' '),
                 QStringLiteral("klank/ei letter/k klank/stomme letter/l word/eikel"));
        QVERIFY(screen->shownReward());
    }

private:
    // Checked once in initTestCase and cleared before every test by init.
    testing::PrivateSettings m_settings;
};

// QTEST_MAIN supplies main, builds the application object the widgets need, and runs each private
// slot in turn.
QTEST_MAIN(TestHakken)
#include "tst_hakken.moc"
