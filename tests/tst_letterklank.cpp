// "Welke letter hoor je?": the question and the sound said as the screen
// comes, four cards of which none sounds like the heard unit, right and
// wrong rounds with their colours and clips, and what the class keeps of
// every touch.

#include "exercise/exerciselayout.h"
#include "exercise/letterklankscreen.h"
#include "groep/recorder.h"
#include "klanken/klanken.h"
#include "platform/controls.h"
#include "sound/builtinclips.h"
#include "sound/fakespeaker.h"

#include "support/stubnavigator.h"

#include <QLabel>
#include <QTest>

using namespace tobbelwerk;

class TestLetterklank : public QObject
{
    Q_OBJECT

    struct Round {
        Round() : screen(theme(ThemeId::Tuin), exerciseLayout(ThemeId::Tuin), navigator, speaker)
        {
            screen.wordChecks().setRecorder(&records, false, QStringLiteral("tuin"));
        }
        int unitIndex(const QString &unit) const { return int(klanken::allUnits().indexOf(unit)); }
        testing::StubNavigator navigator;
        FakeSpeaker speaker;
        groep::MemoryRecorder records;
        LetterklankScreen screen;
    };

private slots:
    // Whatever the draw, the cards hold the heard unit once and never a
    // unit said like it (nor two said alike), so there is one right card.
    void noCardSoundsLikeAnother_data()
    {
        QTest::addColumn<QString>("heard");
        for (const char *unit : {"ei", "ij", "y", "au", "ou", "g", "ch", "c", "s", "k", "a", "ui"})
            QTest::newRow(unit) << QString::fromLatin1(unit);
    }
    void noCardSoundsLikeAnother()
    {
        QFETCH(QString, heard);
        Round s;
        for (quint32 seed = 1; seed <= 40; ++seed) {
            s.screen.setRandomSeed(seed);
            s.screen.showWord(s.unitIndex(heard));
            const QStringList cards = s.screen.cardUnits();
            QCOMPARE(cards.size(), qsizetype(LetterklankScreen::kCardCount));
            QCOMPARE(cards.count(heard), qsizetype(1));
            for (qsizetype i = 0; i < cards.size(); ++i) {
                for (qsizetype j = i + 1; j < cards.size(); ++j)
                    QVERIFY2(!klanken::soundsAlike(cards[i], cards[j]), qPrintable(cards.join(u' ')));
            }
        }
    }

    // Only units the class knows are asked and shown; a class that knows
    // two units gets two cards, one that knows none the sentence.
    void knownUnitsOnly()
    {
        Round s;
        const QStringList known{"a", "m", "s", "p", "i"};
        s.screen.setKnownUnits(known);
        QCOMPARE(s.screen.usableWords().size(), qsizetype(5));
        for (int round = 0; round < 20; ++round) {
            s.screen.nextWord();
            QVERIFY(known.contains(s.screen.unit()));
            for (const QString &card : s.screen.cardUnits())
                QVERIFY2(known.contains(card), qPrintable(card));
        }
        s.screen.setKnownUnits({"ei", "ij"});  // said alike: one card only
        QCOMPARE(s.screen.cardUnits().size(), qsizetype(1));
        s.screen.setKnownUnits({"a", "b"});
        QCOMPARE(s.screen.cardUnits().size(), qsizetype(2));
        s.screen.setKnownUnits({});
        QVERIFY(s.screen.noWordsMessage()->isVisibleTo(&s.screen));
        QCOMPARE(s.screen.unit(), QString());
        s.screen.choose(0);
        QVERIFY(s.records.records.isEmpty());
    }

    // A round: the question and the sound as the screen comes; a wrong card
    // turns red and the sound is said again; the right one turns green with
    // the praise, the sound and an animal. Each touch is kept, the next
    // word's count starting from 1.
    void rightAndWrongRounds()
    {
        Round s;
        s.screen.setRandomSeed(7);
        s.screen.showWord(s.unitIndex(QStringLiteral("m")));
        s.screen.Show();
        QCOMPARE(s.speaker.playedNames().constLast(), QStringLiteral("zin/welkeletter letter/m"));
        const int right = s.screen.rightCard();
        const int wrong = right == 0 ? 1 : 0;
        const QString wrongUnit = s.screen.cardUnits().at(wrong);

        s.screen.choose(wrong);
        QCOMPARE(backColour(s.screen.cards().at(wrong)), bgr(kWrongRed));
        QCOMPARE(s.speaker.playedNames().constLast(), QStringLiteral("letter/m"));
        QVERIFY(!s.screen.shownReward());

        s.screen.choose(right);
        QCOMPARE(backColour(s.screen.cards().at(right)), bgr(kRightGreen));
        QCOMPARE(s.speaker.playedNames().constLast(), QStringLiteral("praise/goedzo letter/m"));
        QVERIFY(s.screen.shownReward());
        s.screen.choose(wrong);  // after the right answer: nothing more is kept
        QCOMPARE(s.records.records.size(), qsizetype(2));

        const groep::CheckRecord &first = s.records.records.at(0);
        QCOMPARE(first.exercise, QStringLiteral("letterklank"));
        QCOMPARE(first.word, QStringLiteral("m"));
        QCOMPARE(first.answer, wrongUnit);
        QCOMPARE(first.right, false);
        QCOMPARE(first.attempt, 1);
        QCOMPARE(s.records.records.at(1).answer, QStringLiteral("m"));
        QCOMPARE(s.records.records.at(1).attempt, 2);

        // Enter after the right card: another unit, the cards white again.
        QTest::keyClick(&s.screen, Qt::Key_Return);
        QVERIFY(s.screen.unit() != QStringLiteral("m"));
        QVERIFY(!s.screen.shownReward());
        s.screen.choose(s.screen.rightCard());
        QCOMPARE(s.records.records.constLast().attempt, 1);
    }

    // The loudspeaker and Space say the sound again, marked as listened.
    void listenAgain()
    {
        Round s;
        s.screen.showWord(s.unitIndex(QStringLiteral("ui")));
        s.screen.Show();
        s.speaker.clear();
        s.screen.againButton()->click();
        QTest::keyClick(&s.screen, Qt::Key_Space);
        QCOMPARE(s.speaker.playedNames(), (QStringList{"klank/ui", "klank/ui"}));
        s.screen.choose(s.screen.rightCard());
        QCOMPARE(s.records.records.constLast().listenedAgain, true);
    }
};

QTEST_MAIN(TestLetterklank)
#include "tst_letterklank.moc"
