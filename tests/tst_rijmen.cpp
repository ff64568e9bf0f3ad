// The listening games "Rijmen" and "Beginklank": the rhyme rule and the
// first sound of a word, the cards dealt (one right card, whatever the
// draw), right and wrong rounds with their clips, what the class keeps of
// each touch, and "tobbelwerk --rijm".

#include "exercise/beginklankscreen.h"
#include "exercise/exerciselayout.h"
#include "exercise/rijmenscreen.h"
#include "groep/recorder.h"
#include "klanken/klanken.h"
#include "klanken/rhyme.h"
#include "platform/controls.h"
#include "sound/builtinclips.h"
#include "sound/fakespeaker.h"

#include "support/stubnavigator.h"

#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QTest>

using namespace tobbelwerk;

namespace {

// Finds a word among the entries of theme id and gives that entry's index, or -1 when the theme
// has no such word. The tests use it both to pick the word to show and to prove that a
// listening-game word belongs to no theme.
int entryOf(ThemeId id, const QString &word)
{
    // Entries are searched in order, so if a word occurred twice the earlier entry's index would
    // be returned.
    for (const ThemeEntry &entry : theme(id).entries) {
        // The view is built from the stored data and its size, so no terminating null is needed;
        // the comparison with the QString is exact, case included.
        if (QLatin1StringView(entry.word.data(), qsizetype(entry.word.size())) == word)
            return entry.index;
    }
    // builtInWordsRhyme relies on this -1 to show that a listening word is missing from a theme.
    return -1;
}

// Fixture for one game screen: the screen is given the theme, its layout, a navigator and a
// speaker, and every touch it checks is kept in records so a test can read it back.
template <class Game> struct Round {
    // Lente is the theme unless a test names another. The screen's initializer takes navigator and
    // speaker, which already exist because members are built in declaration order.
    explicit Round(ThemeId id = ThemeId::Lente) : screen(theme(id), exerciseLayout(id), navigator, speaker)
    {
        // Only the recorder's list is read back by the tests; the "lente" label stays the same
        // whichever theme the fixture was built with.
        screen.wordChecks().setRecorder(&records, false, QStringLiteral("lente"));
    }
    // A card that is not the right one.
    int wrongChoice() const { return screen.rightChoice() == 0 ? 1 : 0; }
    // Declared before screen so that it is built before, and destroyed after, the screen that
    // holds it.
    testing::StubNavigator navigator;
    // Keeps the names of the clips played; playedNames().constLast() is the latest clip, its parts
    // joined by spaces, such as "word/haan word/maan".
    FakeSpeaker speaker;
    // Its records list grows by one for each touch the screen keeps.
    groep::MemoryRecorder records;
    // Declared last so that the three members above exist when its constructor uses them.
    Game screen;
};

// Two cards show the same picture when either has an image and the images are equal; only when
// neither has an image do their picture ids decide. Example: both images empty and both ids
// Butterfly gives true.
bool samePicture(const PictureWord &a, const PictureWord &b)
{
    return a.slot->image || b.slot->image ? a.slot->image == b.slot->image : a.slot->pictureId == b.slot->pictureId;
}

// Fails with the message what when any two cards show the same picture. A failed check returns
// from this helper only, but QtTest still marks the calling test as failed.
void verifyDistinctPictures(const QList<PictureWord> &cards, const QString &what)
{
    for (qsizetype i = 0; i < cards.size(); ++i) {
        // j starts past i, so each pair is compared once and no card is compared with itself.
        for (qsizetype j = i + 1; j < cards.size(); ++j)
            QVERIFY2(!samePicture(cards[i], cards[j]), qPrintable(what));
    }
}

// Joins the cards' words with spaces, for instance "maan kip tak", so that a failure message shows
// the whole deal.
QString words(const QList<PictureWord> &cards)
{
    QStringList list;
    for (const PictureWord &card : cards)
        list << card.word;
    return list.join(u' ');
}

}  // namespace

// The slots come in four groups: the sound rules, Rijmen, Beginklank and the --rijm command. Each
// test builds fresh Round fixtures, so no state passes from one test to the next.
class TestRijmen : public QObject
{
    Q_OBJECT

private slots:
    // --- the rules ----------------------------------------------------------

    void rhymeRule_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("rhyme");
        // Rows are named "a/b", for example "haan/maan", so a failing pair is visible in the
        // output.
        const auto row = [](const char *a, const char *b, bool rhyme) {
            QTest::addRow("%s/%s", a, b) << QString::fromLatin1(a) << QString::fromLatin1(b) << rhyme;
        };
        row("haan", "maan", true);
        row("haan", "kraan", true);
        row("hak", "slak", true);
        row("hak", "tak", true);
        row("huis", "kruis", true);
        // The rhyme part starts at the stressed vowel, so the unstressed first syllable of narcis
        // is ignored and "i s" matches vis.
        row("vis", "narcis", true);   // narcis is stressed on cis
        row("tomaat", "laat", true);  // and tomaat on maat
        row("konijn", "kon", false);  // ko is not stressed
        row("narcis", "nar", false);
        // Both end in the same toneless -er, but the vowel before it (e against i) differs, so
        // they do not rhyme.
        row("emmer", "kikker", false);  // the toneless -er rhymes only after the same vowel
        row("emmer", "zwemmer", true);
        row("water", "later", true);
        row("water", "gieter", false);
        row("samen", "ramen", true);
        row("samen", "haan", false);  // the -en is part of the rhyme
        row("bloem", "bloemen", false);
        row("bal", "bel", false);
        row("vis", "vos", false);
        row("ei", "bij", true);  // ei and ij sound alike
        row("reis", "ijs", true);
        row("zand", "plant", true);  // a final d sounds t
        row("dag", "lach", true);    // g and ch sound alike
        row("haan", "haan", false);  // not with itself
        row("Haan", "maan", false);  // not a..z: no rhyme part
        // "st" has no vowel, so its rhyme part is empty (see rhymePart_data), and it is also the
        // same word twice; either reason gives false.
        row("st", "st", false);
    }
    void rhymeRule()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, rhyme);
        // Both orders are checked, so every row also demands that the rule is symmetric.
        QCOMPARE(klanken::rhymes(a, b), rhyme);
        QCOMPARE(klanken::rhymes(b, a), rhyme);
    }

    void rhymePart_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("part");
        // The part runs from the stressed vowel unit to the end, and multi-letter sounds such as
        // ui, aa and ei stay one unit, so "huis" gives "ui s".
        QTest::newRow("huis") << "huis"
                              << "ui s";
        // The toneless final -er pulls the part back to the vowel before it: "i k k e r" rather
        // than "e r".
        QTest::newRow("kikker") << "kikker"
                                << "i k k e r";
        QTest::newRow("samen") << "samen"
                               << "a m e n";
        QTest::newRow("narcis") << "narcis"
                                << "i s";
        QTest::newRow("nieuwjaar") << "nieuwjaar"
                                   << "aa r";
        // Here the part starts at the first syllable, aard, so everything after it, "b ei"
        // included, belongs to the rhyme.
        QTest::newRow("aardbei") << "aardbei"
                                 << "aa r d b ei";
        QTest::newRow("no vowel") << "st"
                                  << "";
    }
    void rhymePart()
    {
        QFETCH(QString, word);
        QFETCH(QString, part);
        // The returned units are joined with single spaces so that they can be compared with the
        // expected text.
        QCOMPARE(klanken::rhymePart(word).join(u' '), part);
    }

    // Every word of the stress table has the syllable it names.
    void stressTableFitsItsWords()
    {
        // Each stress table entry pairs a word with the number of its stressed syllable. The
        // syllable must be at least 2 and at most the word's vowel count; "narcis", for example,
        // splits into n a r c i s, which has 2 vowels.
        for (const auto &[word, syllable] : klanken::stressTable()) {
            int vowels = 0;
            for (const QString &unit : klanken::splitWord(QStringView(word)))
                vowels += QStringLiteral("aeiouy").contains(unit.front()) || unit == u"ij" ? 1 : 0;
            // The failure message is the word itself, so a wrong table entry is easy to find.
            QVERIFY2(syllable >= 2 && syllable <= vowels, qPrintable(QString::fromUtf16(word)));
        }
    }

    void firstSound_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("sound");
        QTest::newRow("schoen") << "schoen"
                                << "s";
        QTest::newRow("chocola") << "chocola"
                                 << "ch";
        QTest::newRow("uil") << "uil"
                             << "ui";
        QTest::newRow("ei") << "ei"
                            << "ei";
        QTest::newRow("ijs") << "ijs"
                             << "ij";
        QTest::newRow("auto") << "auto"
                              << "au";
        QTest::newRow("opa, open o") << "opa"
                                     << "oo";
        QTest::newRow("ezel, open e") << "ezel"
                                      << "ee";
        QTest::newRow("emmer, closed e") << "emmer"
                                         << "e";
        QTest::newRow("eend") << "eend"
                              << "ee";
        QTest::newRow("not a..z") << "Kip"
                                  << "";
    }
    void firstSound()
    {
        QFETCH(QString, word);
        QFETCH(QString, sound);
        QCOMPARE(klanken::firstSound(word), sound);
    }

    // The built-in pictures (the themes' and the listening games' own) make
    // enough for both games: at least 12 groups of three words that rhyme
    // with each other, and at least three words beginning with each
    // consonant of the first four groups of known sounds. Every theme has
    // words to ask, words without a partner are never asked, and the
    // listening games' words are no theme's words.
    void builtInWordsRhyme()
    {
        // Catalogue words are grouped by their rhyme sounds joined with spaces; words with the
        // same key are expected to rhyme with each other.
        QMap<QString, QStringList> byRhyme;
        for (const PictureWord &word : catalogueWords())
            byRhyme[klanken::rhymeSounds(word.word).join(u' ')] << word.word;
        QStringList groupsOfThree;
        for (const QStringList &group : std::as_const(byRhyme)) {
            // Groups of fewer than three are not counted; every larger group is checked pair by
            // pair before it counts towards the twelve.
            if (group.size() < 3)
                continue;
            for (const QString &a : group) {
                // A word is skipped against itself because rhymes refuses that pair (haan/haan is
                // false).
                for (const QString &b : group)
                    QVERIFY2(a == b || klanken::rhymes(a, b), qPrintable(a + u'/' + b));
            }
            groupsOfThree << group.join(u' ');
        }
        // On failure the message lists every group found, so a shortfall shows what is there.
        QVERIFY2(groupsOfThree.size() >= 12, qPrintable(groupsOfThree.join(u',')));

        QStringList consonants;
        // Groups 0 to 3 are the first four groups of known sounds. Only single-letter units that
        // are not vowels are kept, so two-letter units such as "ei" and "ch" drop out.
        for (const QString &unit : klanken::unitsUpToGroup(3)) {
            if (unit.size() == 1 && !QStringLiteral("aeiou").contains(unit))
                consonants << unit;
        }
        // The expected list also fixes the order in which unitsUpToGroup gives the consonants.
        QCOMPARE(consonants.join(u' '), QStringLiteral("k m s p r v n t b d z h"));
        for (const QString &consonant : std::as_const(consonants)) {
            QStringList starting;
            for (const PictureWord &word : catalogueWords()) {
                if (klanken::firstSound(word.word) == consonant)
                    starting << word.word;
            }
            // The message names the consonant and the words found for it.
            QVERIFY2(starting.size() >= 3, qPrintable(consonant + QStringLiteral(": ") + starting.join(u' ')));
        }

        // For each theme a fresh Rijmen screen must have at least two usable words, and no
        // listening-game word may be found among that theme's entries.
        for (const Theme &t : themes()) {
            Round<RijmenScreen> s(t.id);
            QVERIFY2(s.screen.usableWords().size() >= 2, t.screenName.data());
            for (const ListeningWord &own : listeningWords())
                QCOMPARE(entryOf(t.id, QLatin1StringView(own.word.data(), qsizetype(own.word.size()))), -1);
        }
        Round<RijmenScreen> s(ThemeId::Familie);
        // usableWords must leave out broer and keep reis; the list holds entry indices, so the
        // words are looked up with entryOf.
        QVERIFY(!s.screen.usableWords().contains(entryOf(ThemeId::Familie, QStringLiteral("broer"))));
        QVERIFY(s.screen.usableWords().contains(entryOf(ThemeId::Familie, QStringLiteral("reis"))));
    }

    // --- Rijmen ---------------------------------------------------------------

    // Whatever the draw, for every word asked in every theme: one card
    // rhymes, the other two neither rhyme nor begin like the word, and no
    // picture is shown twice (the word's own at the top included).
    void rijmenDealsOneRhyme()
    {
        // Every theme, every usable word and eight seeds. The seed is set before each showWord, so
        // each deal can be repeated exactly.
        for (const Theme &t : themes()) {
            Round<RijmenScreen> s(t.id);
            for (const int entry : s.screen.usableWords()) {
                for (quint32 seed = 1; seed <= 8; ++seed) {
                    s.screen.setRandomSeed(seed);
                    s.screen.showWord(entry);
                    const QString asked = s.screen.word();
                    const QList<PictureWord> &cards = s.screen.choiceWords();
                    const QString what = asked + QStringLiteral(": ") + words(cards);
                    QCOMPARE(cards.size(), qsizetype(3));
                    // Counting the rhymes below includes this right card, so rhyming == 1 means
                    // that no other card rhymes.
                    QVERIFY2(klanken::rhymes(asked, cards.at(s.screen.rightChoice()).word), qPrintable(what));
                    int rhyming = 0;
                    for (const PictureWord &card : cards) {
                        if (klanken::rhymes(asked, card.word)) {
                            ++rhyming;
                        } else {
                            QVERIFY2(klanken::firstSound(card.word) != klanken::firstSound(asked), qPrintable(what));
                        }
                    }
                    QVERIFY2(rhyming == 1, qPrintable(what));
                    // The asked word's own picture is taken from the pool at its entry and added
                    // to the three cards, so the top picture may not appear among them.
                    verifyDistinctPictures(cards + QList<PictureWord>{s.screen.pool().at(entry)}, what);
                }
            }
        }
    }

    // A round: the question as the screen comes; wrong: red and both words;
    // right: green, both words and an animal; each touch kept with the word
    // asked and the word touched.
    void rijmenRound()
    {
        Round<RijmenScreen> s;
        // Seed 3 fixes which card is right and which words are dealt.
        s.screen.setRandomSeed(3);
        s.screen.showWord(entryOf(ThemeId::Lente, QStringLiteral("haan")));
        s.screen.Show();
        QCOMPARE(s.speaker.playedNames().constLast(), QStringLiteral("zin/watrijmtop word/haan"));
        QVERIFY(s.screen.wordPicture()->isVisibleTo(&s.screen));
        const int right = s.screen.rightChoice();
        const int wrong = s.wrongChoice();
        const QString rightWord = s.screen.choiceWords().at(right).word;
        const QString wrongWord = s.screen.choiceWords().at(wrong).word;

        // Keys 1 to 3 choose cards 0 to 2, because Key_1 plus the card's index is the key pressed.
        QTest::keyClick(&s.screen, Qt::Key(Qt::Key_1 + wrong));
        QCOMPARE(backColour(s.screen.choices().at(wrong)), bgr(kWrongRed));
        // A wrong touch plays the asked word first and then the touched card's word.
        QCOMPARE(s.speaker.playedNames().constLast(), QStringLiteral("word/haan word/") + wrongWord);
        QVERIFY(!s.screen.shownReward());
        QTest::keyClick(&s.screen, Qt::Key_Return);  // not yet right: stays
        QCOMPARE(s.screen.word(), QStringLiteral("haan"));

        // Space replays the asked word. It comes before the right answer, and the second record
        // below has listenedAgain set.
        QTest::keyClick(&s.screen, Qt::Key_Space);
        QCOMPARE(s.speaker.playedNames().constLast(), QStringLiteral("word/haan"));
        s.screen.choose(right);
        QCOMPARE(backColour(s.screen.choices().at(right)), bgr(kRightGreen));
        QCOMPARE(s.speaker.playedNames().constLast(), QStringLiteral("word/haan word/") + rightWord);
        QVERIFY(s.screen.shownReward());
        // After the right answer further touches add no records, which is why the count below
        // stays at 2.
        s.screen.choose(wrong);  // after the right one nothing more is kept

        QCOMPARE(s.records.records.size(), qsizetype(2));
        const groep::CheckRecord &first = s.records.records.at(0);
        QCOMPARE(first.exercise, QStringLiteral("rijmen"));
        QCOMPARE(first.word, QStringLiteral("haan"));
        QCOMPARE(first.answer, wrongWord);
        QCOMPARE(first.right, false);
        const groep::CheckRecord &second = s.records.records.at(1);
        QCOMPARE(second.answer, rightWord);
        QCOMPARE(second.right, true);
        // The right answer was this word's second touch.
        QCOMPARE(second.attempt, 2);
        QCOMPARE(second.listenedAgain, true);

        // Return moves on only once the right card has been touched: a new word, no reward, and
        // the question played for the new word.
        QTest::keyClick(&s.screen, Qt::Key_Return);
        QVERIFY(s.screen.word() != QStringLiteral("haan"));
        QVERIFY(!s.screen.shownReward());
        QCOMPARE(s.speaker.playedNames().constLast(), QStringLiteral("zin/watrijmtop word/") + s.screen.word());
    }

    // --- Beginklank -----------------------------------------------------------

    void beginklankDealsOneStart_data()
    {
        QTest::addColumn<QString>("unit");
        // Row names are the sounds themselves; vowels and two-letter sounds are tested as well as
        // consonants.
        for (const char *unit : {"s", "k", "g", "ei", "ij", "oo", "b", "aa", "h", "z"})
            QTest::newRow(unit) << QString::fromLatin1(unit);
    }
    // One picture begins with the sound; the others with a sound neither
    // the same nor alike; each picture once.
    void beginklankDealsOneStart()
    {
        QFETCH(QString, unit);
        Round<BeginklankScreen> s(ThemeId::Tuin);
        // In Beginklank the items are sounds, numbered by their position in allUnits, not theme
        // entries as in Rijmen.
        const int item = int(klanken::allUnits().indexOf(unit));
        QVERIFY2(s.screen.usableWords().contains(item), "no picture begins with it");
        // Thirty seeds give many different deals for one sound.
        for (quint32 seed = 1; seed <= 30; ++seed) {
            s.screen.setRandomSeed(seed);
            s.screen.showWord(item);
            const QList<PictureWord> &cards = s.screen.choiceWords();
            const QString what = unit + QStringLiteral(": ") + words(cards);
            QCOMPARE(cards.size(), qsizetype(3));
            QCOMPARE(s.screen.firstSoundOf(cards.at(s.screen.rightChoice())), unit);
            for (qsizetype i = 0; i < cards.size(); ++i) {
                if (i == s.screen.rightChoice())
                    continue;
                const QString sound = s.screen.firstSoundOf(cards.at(i));
                // A wrong card must differ from the sound and also not sound like it, so ij could
                // not stand beside ei.
                QVERIFY2(sound != unit && !klanken::soundsAlike(sound, unit), qPrintable(what));
            }
            // Only the three cards are compared here; unlike Rijmen, no top picture is added.
            verifyDistinctPictures(cards, what);
        }
    }

    // Only sounds the class knows and that some picture begins with.
    void beginklankKnownSoundsOnly()
    {
        Round<BeginklankScreen> s;
        // Only m and s remain usable. They come back in allUnits order, m before s, and not in the
        // order they were given.
        s.screen.setKnownUnits({"s", "m", "q", "ch"});  // no picture begins with q or ch
        QStringList asked;
        for (const int item : s.screen.usableWords())
            asked << klanken::allUnits().at(item);
        QCOMPARE(asked, (QStringList{"m", "s"}));
        for (int round = 0; round < 10; ++round) {
            // Ten rounds in a row must all ask one of those two sounds.
            s.screen.nextWord();
            QVERIFY(asked.contains(s.screen.unit()));
        }
        // With no usable sound the screen shows its message, has no unit and no cards.
        s.screen.setKnownUnits({"q"});
        QVERIFY(s.screen.noWordsMessage()->isVisibleTo(&s.screen));
        QCOMPARE(s.screen.unit(), QString());
        QVERIFY(s.screen.choiceWords().isEmpty());
        // A touch with no cards dealt is ignored and adds no record.
        s.screen.choose(0);
        QVERIFY(s.records.records.isEmpty());
    }

    void beginklankRound()
    {
        Round<BeginklankScreen> s;
        s.screen.setRandomSeed(5);
        s.screen.showWord(int(klanken::allUnits().indexOf(QStringLiteral("s"))));
        s.screen.Show();
        // The question says the sound between two sentence clips.
        QCOMPARE(s.speaker.playedNames().constLast(), QStringLiteral("zin/waarhoorjede letter/s zin/aanhetbegin"));
        const int right = s.screen.rightChoice();
        const int wrong = s.wrongChoice();
        const PictureWord wrongCard = s.screen.choiceWords().at(wrong);
        const QString wrongSound = s.screen.firstSoundOf(wrongCard);

        s.screen.choose(wrong);
        QCOMPARE(backColour(s.screen.choices().at(wrong)), bgr(kWrongRed));
        // A wrong touch plays the touched card's own first sound, its word, and then the asked
        // sound.
        QCOMPARE(s.speaker.playedNames().constLast(),
                 soundClipKey(wrongSound) + QStringLiteral(" word/") + wrongCard.word + QStringLiteral(" letter/s"));
        // The again button replays the sound; the right answer below is therefore recorded with
        // listenedAgain set.
        s.screen.againButton()->click();
        QCOMPARE(s.speaker.playedNames().constLast(), QStringLiteral("letter/s"));
        s.screen.choose(right);
        QCOMPARE(backColour(s.screen.choices().at(right)), bgr(kRightGreen));
        QCOMPARE(s.speaker.playedNames().constLast(),
                 QStringLiteral("letter/s word/") + s.screen.choiceWords().at(right).word);
        QVERIFY(s.screen.shownReward());

        QCOMPARE(s.records.records.size(), qsizetype(2));
        // The kept word is the sound asked ("s"), and each answer is the first sound of the card
        // touched.
        QCOMPARE(s.records.records.at(0).exercise, QStringLiteral("beginklank"));
        QCOMPARE(s.records.records.at(0).word, QStringLiteral("s"));
        QCOMPARE(s.records.records.at(0).answer, wrongSound);
        QCOMPARE(s.records.records.at(1).answer, QStringLiteral("s"));
        QCOMPARE(s.records.records.at(1).right, true);
        QCOMPARE(s.records.records.at(1).listenedAgain, true);
    }

    // Every other round is turned round: a round answered right is followed
    // by one of the other kind, a round skipped keeps its kind.
    void beginklankTurnsEveryOtherRound()
    {
        Round<BeginklankScreen> s;
        s.screen.setRandomSeed(2);
        // No round has been shown yet, and the first one is a picture round.
        QVERIFY(!s.screen.reverseRound());
        s.screen.nextWord();
        // This round is left unanswered so that, per the rule, the next one keeps its kind.
        QVERIFY(!s.screen.reverseRound());
        s.screen.choose(s.screen.rightChoice());
        s.screen.nextWord();
        // After the right answer the next round is reversed: no picture cards, the word's picture
        // on top and four sound cards.
        QVERIFY(s.screen.reverseRound());
        QVERIFY(s.screen.choiceWords().isEmpty());
        QVERIFY(s.screen.wordPicture()->isVisibleTo(&s.screen));
        QCOMPARE(s.screen.unitCards().size(), qsizetype(4));
        QVERIFY(s.screen.unitCards().constFirst()->isVisibleTo(&s.screen));
        s.screen.chooseSound(s.screen.rightCard());
        s.screen.nextWord();
        // A right answer in the reversed round turns the following one back into a picture round,
        // hiding the picture and the sound cards.
        QVERIFY(!s.screen.reverseRound());
        QVERIFY(!s.screen.wordPicture()->isVisibleTo(&s.screen));
        QVERIFY(!s.screen.unitCards().constFirst()->isVisibleTo(&s.screen));
        QCOMPARE(s.screen.choiceWords().size(), qsizetype(3));
    }

    void beginklankReverseRound_data()
    {
        QTest::addColumn<bool>("right");
        QTest::newRow("right sound") << true;
        QTest::newRow("wrong sound") << false;
    }
    // The picture is said as the round comes and with Space; a touch of a
    // sound card says it and answers: right, green, "sss… sok" and an
    // animal; wrong, red, the card's sound and the word. The class keeps
    // the round's sound as the word and the touched sound as the answer.
    void beginklankReverseRound()
    {
        QFETCH(bool, right);
        Round<BeginklankScreen> s;
        s.screen.setRandomSeed(7);
        const int item = int(klanken::allUnits().indexOf(QStringLiteral("s")));
        s.screen.showWord(item);
        // The first showing gives a picture round; answering it right makes showing the same sound
        // again a reversed round.
        s.screen.choose(s.screen.rightChoice());
        s.screen.showWord(item);
        QVERIFY(s.screen.reverseRound());
        // The picture round's record is dropped, so that only the reversed round's touch is
        // counted below.
        s.records.records.clear();
        s.screen.Show();
        const QString word = s.screen.shownWord().word;
        QCOMPARE(klanken::firstSound(word), QStringLiteral("s"));
        QCOMPARE(s.speaker.playedNames().constLast(), QStringLiteral("zin/waarmeebegint word/") + word);
        QTest::keyClick(&s.screen, Qt::Key_Space);
        QCOMPARE(s.speaker.playedNames().constLast(), QStringLiteral("word/") + word);

        // The wrong card is the next one, wrapping round: a right card of 3 gives 0. This needs
        // the four cards that all-known rounds have.
        const int card = right ? s.screen.rightCard() : (s.screen.rightCard() + 1) % 4;
        const QString chosen = s.screen.cardUnits().at(card);
        // Keys 1 to 4 choose sound cards 0 to 3.
        QTest::keyClick(&s.screen, Qt::Key(Qt::Key_1 + card));
        QCOMPARE(backColour(s.screen.unitCards().at(card)), bgr(right ? kRightGreen : kWrongRed));
        // Right or wrong, the touched card's sound is played and then the word.
        QCOMPARE(s.speaker.playedNames().constLast(), soundClipKey(chosen) + QStringLiteral(" word/") + word);
        QCOMPARE(s.screen.shownReward() != nullptr, right);

        QCOMPARE(s.records.records.size(), qsizetype(1));
        const groep::CheckRecord &record = s.records.records.constFirst();
        QCOMPARE(record.exercise, QStringLiteral("beginklank"));
        QCOMPARE(record.word, QStringLiteral("s"));
        QCOMPARE(record.answer, chosen);
        QCOMPARE(record.right, right);
        // The Space press above is why listenedAgain is true.
        QCOMPARE(record.listenedAgain, true);
    }

    void beginklankReverseCards_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QStringList>("known");
        QTest::addColumn<int>("count");
        const QStringList all = klanken::allUnits();
        QTest::newRow("s, all known") << "s" << all << 4;
        QTest::newRow("ei, all known: never ij or y") << "ei" << all << 4;
        QTest::newRow("g, all known: never ch") << "g" << all << 4;
        // ei and y sound like ij and au and ou sound like each other, so only one of au/ou can
        // join ij and m: three cards.
        QTest::newRow("ij beside ei and au/ou") << "ij" << QStringList{"ij", "ei", "y", "au", "ou", "m"} << 3;
        // The alikeness rule drops one of the three known sounds, leaving two cards.
        QTest::newRow("only two known") << "k" << QStringList{"k", "c", "s"} << 2;
    }
    // The sound cards follow the rule of "Welke letter hoor je?": the
    // round's sound once, the others known, none said like it or like each
    // other; fewer cards when the class knows fewer.
    void beginklankReverseCards()
    {
        QFETCH(QString, unit);
        QFETCH(QStringList, known);
        QFETCH(int, count);
        Round<BeginklankScreen> s(ThemeId::Pasen);
        s.screen.setKnownUnits(known);
        const int item = int(klanken::allUnits().indexOf(unit));
        QVERIFY(s.screen.usableWords().contains(item));
        // A deal that comes as a picture round is answered right and shown again, so that every
        // seed reaches a reversed round.
        for (quint32 seed = 1; seed <= 20; ++seed) {
            s.screen.setRandomSeed(seed);
            s.screen.showWord(item);
            if (!s.screen.reverseRound()) {
                s.screen.choose(s.screen.rightChoice());
                s.screen.showWord(item);
            }
            QVERIFY(s.screen.reverseRound());
            const QStringList cards = s.screen.cardUnits();
            const QString what = unit + QStringLiteral(": ") + cards.join(u' ');
            QCOMPARE(cards.size(), qsizetype(count));
            QCOMPARE(cards.count(unit), qsizetype(1));
            QCOMPARE(cards.at(s.screen.rightCard()), unit);
            QCOMPARE(klanken::firstSound(s.screen.shownWord().word), unit);
            // The inner loop also compares a card with itself, so soundsAlike must be false for a
            // sound paired with itself.
            for (const QString &a : cards) {
                QVERIFY2(known.contains(a), qPrintable(what));
                for (const QString &b : cards)
                    QVERIFY2(!klanken::soundsAlike(a, b), qPrintable(what));
            }
            s.screen.chooseSound(s.screen.rightCard());  // the next is a picture round again
        }
    }

    // --- the command line -----------------------------------------------------

    void rijmCommand_data()
    {
        // Each output line is "word: rhyme part | partners"; emmer has no partner, so nothing
        // follows its bar.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("error");
        QTest::newRow("words") << QStringList{"haan", "emmer", "ijs"} << 0
                               << QByteArray("haan: aa n | kraan maan\nemmer: e m m e r |\nijs: ij s | reis\n")
                               << QString();
        // The refused word gives exit code 2, but vis, given before it, is still printed, so the
        // words are handled one by one.
        QTest::newRow("refused word") << QStringList{"vis", "r\u00fcbe"} << 2 << QByteArray("vis: i s | narcis\n")
                                      << QStringLiteral("kan niet in klanken");
        QTest::newRow("no word") << QStringList{} << 2 << QByteArray() << QStringLiteral("Geef na --rijm");
    }
    void rijmCommand()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QFETCH(QString, error);
        QProcess process;
        // TOBBELWERK_BINARY is the path of the built program; --rijm comes before the words.
        process.start(QStringLiteral(TOBBELWERK_BINARY), QStringList{QStringLiteral("--rijm")} + arguments);
        // waitForFinished returns false when the program cannot start or is still running after 30
        // seconds.
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), exitCode);
        QCOMPARE(process.readAllStandardOutput(), output);
        const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
        // If no error is expected, standard error must be empty; otherwise it must contain the
        // expected text.
        QVERIFY2(error.isEmpty() ? errors.isEmpty() : errors.contains(error), qPrintable(errors));
    }
};

// Builds the application and runs every private slot in order; the moc include is needed because
// the Q_OBJECT class is defined in this file.
QTEST_MAIN(TestRijmen)
#include "tst_rijmen.moc"
