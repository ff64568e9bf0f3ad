// Sound units: splitting all 95 built-in words (with the sounds said for
// them), and the Hakken, Plakken, "Welke letter hoor je?", Rijmen and
// Beginklank screens' own handler times: made and shown once, a tile
// touched, a picture or a card chosen (up to the moment the clip goes to
// the speaker).
// Offscreen, Qt Test's QBENCHMARK. Targets: the 95 words in at most 1 ms;
// screen shown and tile touch well inside 50 ms.

#include "app/mainframe.h"
#include "exercise/beginklankscreen.h"
#include "exercise/hakkenscreen.h"
#include "exercise/letterklankscreen.h"
#include "exercise/plakkenscreen.h"
#include "klanken/klanken.h"
#include "platform/fonts.h"
#include "sound/builtinclips.h"
#include "sound/fakespeaker.h"
#include "themes/theme.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <vector>

using namespace tobbelwerk;

class BenchKlanken : public QObject
{
    Q_OBJECT

private slots:
    void splitBuiltInWords()
    {
        QStringList words;
        for (const Theme &theme : themes()) {
            for (const ThemeEntry &entry : theme.entries)
                words << QString::fromLatin1(entry.word.data(), qsizetype(entry.word.size()));
        }
        QCOMPARE(words.size(), 95);
        qsizetype units = 0;
        QBENCHMARK
        {
            for (const QString &word : words)
                units += klanken::spokenSounds(klanken::splitWord(word)).size();
        }
        QVERIFY(units > 0);
    }

    // Made, shown and drawn once: the first Hakken screen of the process
    // (which also reads the letter font and the word's picture) and then a
    // second theme's. Then a tile touched and its box emptied, repeated.
    void hakkenScreen()
    {
        registerFonts();
        FakeSpeaker speaker;
        MainFrame frame(speaker);
        frame.kindAction(QStringLiteral("hakken"))->setChecked(true);
        for (const ThemeId id : {ThemeId::Lente, ThemeId::Tuin}) {
            QElapsedTimer timer;
            timer.start();
            Screen &screen = frame.exerciseScreen(id);
            screen.Show();
            screen.grab();
            std::printf("hakken screen %s made, shown and drawn: %.2f ms\n",
                        id == ThemeId::Lente ? "lente (first)" : "tuin (second)", double(timer.nsecsElapsed()) / 1e6);
            screen.Hide();
        }
    }

    // The same for Plakken: its three pictures drawn at their card's size,
    // and the word's sounds joined into one clip.
    void plakkenScreen()
    {
        registerFonts();
        FakeSpeaker speaker;
        MainFrame frame(speaker);
        frame.kindAction(QStringLiteral("plakken"))->setChecked(true);
        for (const ThemeId id : {ThemeId::Lente, ThemeId::Tuin}) {
            QElapsedTimer timer;
            timer.start();
            Screen &screen = frame.exerciseScreen(id);
            screen.Show();
            screen.grab();
            std::printf("plakken screen %s made, shown and drawn: %.2f ms\n",
                        id == ThemeId::Lente ? "lente (first)" : "tuin (second)", double(timer.nsecsElapsed()) / 1e6);
            screen.Hide();
        }
    }

    // A wrong picture touched: it turns red and the sounds are joined and
    // said again.
    void plakkenWrongChoice()
    {
        registerFonts();
        FakeSpeaker speaker;
        MainFrame frame(speaker);
        frame.kindAction(QStringLiteral("plakken"))->setChecked(true);
        auto &plakken = static_cast<PlakkenScreen &>(frame.exerciseScreen(ThemeId::Lente));
        plakken.Show();
        const int wrong = plakken.rightChoice() == 0 ? 1 : 0;
        QBENCHMARK
        {
            plakken.choices().at(wrong)->click();
        }
        QVERIFY(!speaker.played().constLast().name.startsWith(QStringLiteral("word/")));
    }

    void tileTouch()
    {
        registerFonts();
        FakeSpeaker speaker;
        MainFrame frame(speaker);
        frame.kindAction(QStringLiteral("hakken"))->setChecked(true);
        auto &hakken = static_cast<HakkenScreen &>(frame.exerciseScreen(ThemeId::Lente));
        hakken.Show();
        QBENCHMARK
        {
            hakken.tile(QStringLiteral("ui"))->click();
            hakken.boxes().constFirst()->click();
        }
        QCOMPARE(speaker.played().constLast().name, QStringLiteral("klank/ui"));
    }

    // "Welke letter hoor je?" (letterklank): the screen, and a card touched.

    // Made, shown and drawn once: the first letter-sound screen of the
    // process and then a second theme's. Target: 50 ms each.
    void letterklankScreen()
    {
        registerFonts();
        FakeSpeaker speaker;
        MainFrame frame(speaker);
        frame.kindAction(QStringLiteral("letterklank"))->setChecked(true);
        for (const ThemeId id : {ThemeId::Lente, ThemeId::Tuin}) {
            QElapsedTimer timer;
            timer.start();
            Screen &screen = frame.exerciseScreen(id);
            screen.Show();
            screen.grab();
            std::printf("letterklank screen %s made, shown and drawn: %.2f ms\n",
                        id == ThemeId::Lente ? "lente (first)" : "tuin (second)", double(timer.nsecsElapsed()) / 1e6);
            screen.Hide();
        }
    }

    // A wrong card touched: it turns red and the unit goes to the speaker
    // again; repeated on the same round.
    void letterklankWrongCard()
    {
        registerFonts();
        FakeSpeaker speaker;
        MainFrame frame(speaker);
        frame.kindAction(QStringLiteral("letterklank"))->setChecked(true);
        auto &screen = static_cast<LetterklankScreen &>(frame.exerciseScreen(ThemeId::Lente));
        screen.Show();
        const int wrong = screen.rightCard() == 0 ? 1 : 0;
        QBENCHMARK
        {
            screen.cards().at(wrong)->click();
        }
        QCOMPARE(speaker.played().constLast().name, soundClipKey(screen.unit()));
    }

    // The right card touched: green, the reward shown and praise joined to
    // the unit for the speaker. Each round dealt anew (not timed).
    void letterklankRightCard()
    {
        registerFonts();
        FakeSpeaker speaker;
        MainFrame frame(speaker);
        frame.kindAction(QStringLiteral("letterklank"))->setChecked(true);
        auto &screen = static_cast<LetterklankScreen &>(frame.exerciseScreen(ThemeId::Lente));
        screen.Show();
        std::vector<double> times;
        const int units = int(klanken::allUnits().size());
        for (int item = 0; item < units; ++item) {
            screen.showWord(item);
            const qsizetype before = speaker.played().size();
            QElapsedTimer timer;
            timer.start();
            screen.cards().at(screen.rightCard())->click();
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
            QCOMPARE(speaker.played().size(), before + 1);
        }
        std::sort(times.begin(), times.end());
        std::printf("letterklank right card touched -> speaker: median %.3f ms, max %.3f ms (%zu rounds)\n",
                    times[times.size() / 2], times.back(), times.size());
    }

    // --- Rijmen and Beginklank ------------------------------------------------
    // The screens made, shown and drawn once (the first of the process with
    // its four pictures, then a second theme's), and a card touched: the
    // handler up to the clip handed to the speaker. Run one function a
    // process (`bench_klanken rijmenScreen`) for a first screen of its own.

    void rijmenScreen() { pictureRoundScreen("rijmen"); }
    void beginklankScreen() { pictureRoundScreen("beginklank"); }

    // A wrong picture touched (red, the two words or the sound and word
    // joined), repeated: the round stays unsolved.
    void rijmenWrongCard() { pictureRoundWrongCard("rijmen"); }
    void beginklankWrongCard() { pictureRoundWrongCard("beginklank"); }

    // The round turned round: a wrong sound card touched (red, its sound
    // and the word joined).
    void beginklankWrongSoundCard()
    {
        registerFonts();
        FakeSpeaker speaker;
        MainFrame frame(speaker);
        frame.kindAction(QStringLiteral("beginklank"))->setChecked(true);
        auto &screen = static_cast<BeginklankScreen &>(frame.exerciseScreen(ThemeId::Lente));
        screen.Show();
        screen.choose(screen.rightChoice());
        screen.nextWord();
        QVERIFY(screen.reverseRound());
        const int wrong = screen.rightCard() == 0 ? 1 : 0;
        QBENCHMARK
        {
            screen.unitCards().at(wrong)->click();
        }
        QVERIFY(speaker.played().constLast().name.endsWith(QStringLiteral("word/") + screen.shownWord().word));
    }

private:
    static void pictureRoundScreen(const char *kind)
    {
        registerFonts();
        FakeSpeaker speaker;
        MainFrame frame(speaker);
        frame.kindAction(QLatin1StringView(kind))->setChecked(true);
        for (const ThemeId id : {ThemeId::Lente, ThemeId::Tuin}) {
            QElapsedTimer timer;
            timer.start();
            Screen &screen = frame.exerciseScreen(id);
            screen.Show();
            screen.grab();
            std::printf("%s screen %s made, shown and drawn: %.2f ms\n", kind,
                        id == ThemeId::Lente ? "lente (first)" : "tuin (second)", double(timer.nsecsElapsed()) / 1e6);
            screen.Hide();
        }
    }

    static void pictureRoundWrongCard(const char *kind)
    {
        registerFonts();
        FakeSpeaker speaker;
        MainFrame frame(speaker);
        frame.kindAction(QLatin1StringView(kind))->setChecked(true);
        auto &screen = static_cast<PictureRoundScreen &>(frame.exerciseScreen(ThemeId::Lente));
        screen.Show();
        const int wrong = screen.rightChoice() == 0 ? 1 : 0;
        QBENCHMARK
        {
            screen.choices().at(wrong)->click();
        }
        QVERIFY(!screen.solved());
        QVERIFY(speaker.played().constLast().name.contains(QStringLiteral("word/")));
    }
};

QTEST_MAIN(BenchKlanken)
#include "bench_klanken.moc"
