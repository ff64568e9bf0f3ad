// The table of exercise kinds as the frame uses it: every kind, for a
// built-in theme and for a teacher's own, is kept above the frame, records
// its checks for the child who plays, and after STOP starts the next child
// on a clean board at attempt 1.

#include "app/exercisekinds.h"
#include "app/exercisewindows.h"
#include "app/mainframe.h"
#include "exercise/exercisescreen.h"
#include "exercise/hakkenscreen.h"
#include "exercise/letterklankscreen.h"
#include "exercise/pictureround.h"
#include "exercise/plakkenscreen.h"
#include "groep/recorder.h"
#include "klanken/klanken.h"
#include "platform/controls.h"
#include "shell/themechooser.h"
#include "sound/fakespeaker.h"

#include "support/ownthemes.h"
#include "support/privatesettings.h"

#include <QMenu>
#include <QTest>
#include <QWindow>

using namespace tobbelwerk;

namespace {

// The child picks a word where the kind lets her (the word exercise).
void chooseWord(ExerciseWindow &window)
{
    if (auto *words = dynamic_cast<ExerciseScreen *>(&window)) {
        words->cmdCreate_Click();
        words->cmdkies_Click(0);
    }
}

// One wrong check, whatever the kind.
void checkOnce(ExerciseWindow &window)
{
    if (auto *words = dynamic_cast<ExerciseScreen *>(&window)) {
        words->cmdCHR_Click(25);  // "z": no word of any theme is "z"
        words->cmdcontrole_Click();
    } else if (auto *hakken = dynamic_cast<HakkenScreen *>(&window)) {
        hakken->check();  // empty boxes
    } else if (auto *plakken = dynamic_cast<PlakkenScreen *>(&window)) {
        plakken->choose(plakken->rightChoice() == 0 ? 1 : 0);
    } else if (auto *letters = dynamic_cast<LetterklankScreen *>(&window)) {
        letters->choose(letters->rightCard() == 0 ? 1 : 0);
    } else if (auto *pictures = dynamic_cast<PictureRoundScreen *>(&window)) {
        pictures->choose(pictures->rightChoice() == 0 ? 1 : 0);
    } else {
        QFAIL("a kind this test does not know how to play: add it here");
    }
}

void pressStop(ExerciseWindow &window)
{
    if (auto *words = dynamic_cast<ExerciseScreen *>(&window))
        words->cmdExit_Click();
    else if (auto *sounds = dynamic_cast<SoundsScreen *>(&window))
        sounds->stop();
}

}  // namespace

class TestExerciseKinds : public QObject
{
    Q_OBJECT

    testing::PrivateSettings settings_;

private slots:
    void init() { settings_.clear(); }

    void tableIsComplete()
    {
        const QList<ExerciseKind> &kinds = exerciseKinds();
        QCOMPARE(kinds.constFirst().key, QStringLiteral("schrijven"));
        QStringList keys;
        for (const ExerciseKind &kind : kinds) {
            QVERIFY(!keys.contains(kind.key));
            keys << kind.key;
            QVERIFY(groep::isExerciseName(kind.key));
            QVERIFY(kind.make);
        }
        QCOMPARE(keys, (QStringList{"schrijven", "hakken", "plakken", "letterklank", "rijmen", "beginklank"}));
        // A key no row has (an older settings file) means the word exercise.
        QCOMPARE(exerciseKind(QStringLiteral("rekenen")).key, QStringLiteral("schrijven"));
    }

    void stopStartsTheNextChildAtAttemptOne_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("own");
        for (const ExerciseKind &kind : exerciseKinds()) {
            QTest::addRow("%s, built-in", qPrintable(kind.key)) << kind.key << false;
            QTest::addRow("%s, own theme", qPrintable(kind.key)) << kind.key << true;
        }
    }
    void stopStartsTheNextChildAtAttemptOne()
    {
        QFETCH(QString, kind);
        QFETCH(bool, own);
        testing::Frame f;
        MainFrame &frame = *f.frame;
        groep::MemoryRecorder records;
        frame.exerciseWindows().setRecorder(&records);
        frame.kindAction(kind)->trigger();
        frame.aftrek2()->trigger();

        const auto open = [&]() -> ExerciseWindow & {
            if (own) {
                frame.openOwnTheme(testing::herfst());
                ExerciseWindow *window = frame.exerciseWindows().visible();
                Q_ASSERT(window);
                return *window;
            }
            frame.exerciseScreen(ThemeId::Vakantie).Show();
            return *frame.exerciseWindows().existing(kind, ThemeId::Vakantie);
        };
        ExerciseWindow &window = open();
        QVERIFY(window.asScreen().isVisible());
        QCOMPARE(window.asScreen().windowHandle()->transientParent(), frame.windowHandle());
        QCOMPARE(window.wordChecks().exercise(), kind);

        chooseWord(window);
        checkOnce(window);
        checkOnce(window);
        QCOMPARE(records.records.size(), qsizetype(2));
        QCOMPARE(records.records.at(1).attempt, 2);

        pressStop(window);
        QVERIFY(!window.asScreen().isVisible());
        QVERIFY(frame.isFrameEnabled());

        ExerciseWindow &again = open();
        QCOMPARE(&again, &window);
        chooseWord(again);
        checkOnce(again);
        QCOMPARE(records.records.size(), qsizetype(3));
        const groep::CheckRecord &next = records.records.at(2);
        QCOMPARE(next.attempt, 1);
        QCOMPARE(next.right, false);
        QCOMPARE(next.exercise, kind);
        QCOMPARE(next.ownTheme, own);
        QCOMPARE(next.theme, own ? QStringLiteral("Herfst") : QStringLiteral("vakantie"));
    }

    // Hakken after STOP: the next child finds empty boxes and no animal,
    // and her first check of the word on show is her own first try.
    void hakkenStopClearsTheBoard()
    {
        testing::Frame f;
        MainFrame &frame = *f.frame;
        groep::MemoryRecorder records;
        frame.exerciseWindows().setRecorder(&records);
        frame.kindAction(QStringLiteral("hakken"))->trigger();
        auto &hakken = frame.exerciseWindow<HakkenScreen>(QStringLiteral("hakken"), ThemeId::Familie);
        hakken.Show();
        for (const QString &unit : hakken.expectedUnits())
            hakken.tapTile(unit);
        hakken.check();
        QVERIFY(hakken.shownReward());
        QCOMPARE(records.records.constLast().right, true);

        hakken.stop();
        hakken.Show();
        QCOMPARE(hakken.filledUnits(), QStringList(hakken.expectedUnits().size(), QString()));
        QVERIFY(!hakken.shownReward());
        hakken.check();
        QCOMPARE(records.records.constLast().right, false);
        QCOMPARE(records.records.constLast().attempt, 1);
        QCOMPARE(records.records.constLast().answer, QString());
    }

    // Hakken's rack holds the tiles of the units the class knows, and only
    // those, closed up in rows.
    void hakkenRackHoldsKnownUnits()
    {
        testing::Frame f;
        auto &hakken = f.frame->exerciseWindow<HakkenScreen>(QStringLiteral("hakken"), ThemeId::Familie);
        const auto shownTiles = [&hakken] {
            QStringList units;
            for (const QString &unit : klanken::allUnits()) {
                if (hakken.tile(unit)->isVisibleTo(&hakken))
                    units << unit;
            }
            return units;
        };
        QCOMPARE(shownTiles(), klanken::allUnits());
        QStringList known = klanken::unitsUpToGroup(2);
        f.frame->setKnownUnits(known);
        const QStringList rack = shownTiles();  // in the table's order
        QStringList shown = rack;
        shown.sort();
        known.sort();
        QCOMPARE(shown, known);
        // Closed up: one row, left to right, as wide on both sides.
        for (qsizetype i = 1; i < rack.size(); ++i) {
            QCOMPARE(hakken.tile(rack[i])->y(), hakken.tile(rack[0])->y());
            QVERIFY(hakken.tile(rack[i])->x() > hakken.tile(rack[i - 1])->x());
        }
        const QWidget *client = hakken.tile(rack[0])->parentWidget();
        const int left = hakken.tile(rack.constFirst())->x();
        const int right = client->width() - hakken.tile(rack.constLast())->geometry().right() - 1;
        QVERIFY2(qAbs(left - right) <= 2, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
        f.frame->setKnownUnits(klanken::allUnits());
        QCOMPARE(shownTiles(), klanken::allUnits());
    }

    // With few known sounds a theme may have no word for Hakken: the
    // chooser greys it (the word exercise keeps every theme), and a screen
    // opened all the same says so aloud.
    void themesWithoutRoundsAreNotAvailable()
    {
        FakeSpeaker speaker;
        MainFrame frame(speaker);
        frame.setEndHandler([] {});
        frame.start();
        frame.aftrek2()->trigger();
        auto &chooser = *qobject_cast<ThemeChooser *>(&frame.themeChooser());
        const auto lookAgain = [&chooser] {
            chooser.Hide();
            chooser.Show();
        };
        frame.setKnownUnits({QStringLiteral("i"), QStringLiteral("k")});
        lookAgain();
        for (PictureButton *button :
             {chooser.cmdvervoer(), chooser.cmdhuis(), chooser.cmdtuin(), chooser.cmdik(), chooser.cmdcarnaval()})
            QVERIFY(button->isEnabled());

        frame.kindAction(QStringLiteral("hakken"))->trigger();
        lookAgain();
        QVERIFY(chooser.cmdvervoer()->isEnabled());  // familie has "ik"
        QVERIFY(!chooser.cmdhuis()->isEnabled());    // vakantie has no word of i and k
        QVERIFY(!chooser.cmdhuis()->toolTip().isEmpty());

        auto &hakken = frame.exerciseWindow<HakkenScreen>(QStringLiteral("hakken"), ThemeId::Vakantie);
        speaker.clear();
        hakken.Show();
        QCOMPARE(speaker.playedNames(), QStringList{QStringLiteral("zin/geenwoorden")});
        hakken.stop();

        frame.setKnownUnits(klanken::allUnits());
        lookAgain();
        QVERIFY(chooser.cmdhuis()->isEnabled());
        frame.endProgram();
    }

    // Pictures that are not square keep their proportions in Hakken.
    void hakkenKeepsThePicturesProportions_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("broer") << QStringLiteral("broer");
        QTest::newRow("schop") << QStringLiteral("schop");
    }
    void hakkenKeepsThePicturesProportions()
    {
        QFETCH(QString, word);
        testing::Frame f;
        for (const Theme &t : themes()) {
            for (const ThemeEntry &entry : t.entries) {
                if (QLatin1StringView(entry.word.data(), qsizetype(entry.word.size())) != word)
                    continue;
                auto &hakken = f.frame->exerciseWindow<HakkenScreen>(QStringLiteral("hakken"), t.id);
                hakken.showWord(entry.index);
                const PictureSlot &slot = exerciseLayout(t.id).pictureSlots.at(std::size_t(entry.pictureIndex));
                const QSizeF own = pictureInfo(slot.pictureId).size();
                QVERIFY2(qAbs(own.width() - own.height()) > 2, "the word's picture should not be square");
                const QSizeF shown = hakken.picture()->size();
                QVERIFY2(qAbs(shown.width() / shown.height() - own.width() / own.height()) < 0.02,
                         qPrintable(QStringLiteral("%1x%2 shown for %3x%4")
                                        .arg(shown.width())
                                        .arg(shown.height())
                                        .arg(own.width())
                                        .arg(own.height())));
                return;
            }
        }
        QFAIL("word not found");
    }
};

QTEST_MAIN(TestExerciseKinds)
#include "tst_exercisekinds.moc"
