#pragma once
// "Beginklank": hearing the first sound of a word. The program asks "Waar
// hoor je de s aan het begin?" and shows three pictures: one whose word
// begins with that sound (schop, sok) and two whose words begin with a
// sound not like it (never ei beside ij, g beside ch). Right: the sound and
// then the word ("sss… schop"); wrong: the same for the touched picture,
// then the sound asked again. The first sound is the word's first unit,
// with a single vowel said long in an open syllable ("opa" begins with
// oo), as klanken::firstSound tells.
//
// Every other round is turned round: one picture at the top, said ("Waarmee
// begint sok?"), and four cards with written sounds below, the word's first
// sound and three others the class knows that sound different (the rule of
// "Welke letter hoor je?"). A touch of a card says its sound and is the
// answer, as every card of these games answers at once: right, the sound
// and the word ("sss… sok"); wrong, the card's sound and the word, so that
// she hears they do not fit, and she tries again. A round turns after a
// round answered right; one skipped keeps its kind. The class keeps such a
// touch as any Beginklank touch: the sound of the round as the word, the
// sound touched as the answer.
//
// Only sounds the class knows are asked, and only those some picture
// begins with; without any the screen says so.

#include "letterklankscreen.h"
#include "pictureround.h"

namespace tobbelwerk {

class BeginklankScreen : public PictureRoundScreen
{
    Q_OBJECT
public:
    BeginklankScreen(const Theme &theme, const ExerciseLayout &layout, Navigator &navigator,
                     Speaker &speaker = silentSpeaker());

    // The sound asked (an item is an index into klanken::allUnits()), or an
    // empty string.
    QString unit() const { return word(); }
    // The first sound of each word of pool(), in the same order.
    const QStringList &firstSounds() const { return m_firstSounds; }
    QString firstSoundOf(const PictureWord &word) const;

    void showWord(int item) override;

    // The round on show is turned round: a picture and sound cards.
    bool reverseRound() const { return m_reverse; }
    // Its picture, at the top (no slot in a round of picture cards).
    const PictureWord &shownWord() const { return m_shownWord; }
    PlakkenChoice *wordPicture() const { return m_wordPicture; }
    // Its cards, left to right, and the right one's place (-1 without).
    const QStringList &cardUnits() const { return m_cardUnits; }
    int rightCard() const { return m_reverse ? int(m_cardUnits.indexOf(unit())) : -1; }
    const QList<UnitCard *> &unitCards() const { return m_unitCards; }
    // The child touches sound card `card` (0 .. cardUnits().size() - 1).
    void chooseSound(int card);

protected:
    QList<int> itemsFor(const QStringList &known) const override;
    QString itemName(int item) const override;
    // A round asks for a sound heard: the class's records of hearing choose
    // the next one.
    bool practisesHearing() const override { return true; }
    QList<PictureWord> deal(int item) override;
    QString answerOf(const PictureWord &card) const override { return firstSoundOf(card); }
    Clip questionClip() const override;
    Clip againClip() const override;
    Clip rightClip(const PictureWord &card) const override;
    Clip wrongClip(const PictureWord &card) const override;
    void itemShown() override;
    void resetBoard() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    static constexpr int kUnitCardCount = 4;

    // A word said with its first sound first: "sss… schop".
    Clip soundThenWord(const PictureWord &card) const;
    // The round turned round: a picture beginning with `asked` and the cards.
    void dealReverse(const QString &asked, QList<QList<PictureWord>> &right);
    // The picture and sound cards of a round turned round, hidden otherwise.
    void showReverseBoard();

    QStringList m_firstSounds;
    bool m_reverse = false;
    bool m_reverseSolved = false;
    PictureWord m_shownWord;
    QStringList m_cardUnits;
    PlakkenChoice *m_wordPicture = nullptr;
    QList<UnitCard *> m_unitCards;
};

}  // namespace tobbelwerk
