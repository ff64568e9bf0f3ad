#pragma once
// What "Rijmen" and "Beginklank" share: a round of three picture cards
// below a question the program says, one card right. Right: the card turns
// green, a reward animal comes and the program says why it is right; wrong:
// it turns red, the program says what the child chose, and she tries
// again. A loudspeaker says the question's sound again; the keys 1 to 3
// touch a card, Space listens again, Enter after the right card goes on.
// Every touch is a record for the class.
//
// The pictures come from the theme's words and, as a theme alone has too
// few rhymes or first sounds, from every built-in picture of the five
// themes: the theme's own first, so that its words are shown when they
// can be.

#include "plakkenscreen.h"
#include "soundsscreen.h"

#include <QRandomGenerator>

namespace tobbelwerk {

// A word that has a picture: one of the theme's entries, or a built-in
// word (entry -1: of the five themes or of the listening games) when the
// theme has no word like it.
struct PictureWord {
    QString word;
    const PictureSlot *slot = nullptr;
    int entry = -1;
};

// Every word of the five built-in themes once, in the catalogue's order,
// then the listening games' own words (listeningWords()), each with its
// picture.
const QList<PictureWord> &catalogueWords();

class PictureRoundScreen : public SoundsScreen
{
    Q_OBJECT
public:
    static constexpr int kChoiceCount = 3;

    // Goes to `item` when it takes part, else to the first that does; deals
    // the cards anew and says the question when the screen is shown.
    void showWord(int item) override;
    // The child touches card `choice` (0 .. choiceWords().size() - 1).
    void choose(int choice);
    // The loudspeaker (and Space): the question's sound again.
    void listenAgain();

    // The theme's words, then the catalogue's that the theme has not.
    const QList<PictureWord> &pool() const { return m_pool; }
    // What each card shows, left to right, and the right one's place (-1
    // without cards).
    const QList<PictureWord> &choiceWords() const { return m_dealt; }
    int rightChoice() const;
    const QList<PlakkenChoice *> &choices() const { return m_choices; }
    LoudspeakerButton *againButton() const { return m_again; }
    bool solved() const { return m_solved; }

    // Where the cards come from; tests make the draw repeatable.
    void setRandomSeed(quint32 seed) { m_random.seed(seed); }

protected:
    PictureRoundScreen(const Theme &theme, const ExerciseLayout &layout, Navigator &navigator, Speaker &speaker,
                       const QString &exercise);
    // The cards, the loudspeaker at `again` and the common controls, named
    // with `prefix`.
    void buildControls(const char *prefix, const TwipsRect &again);

    // The right word, then the others, for `item` (the screen's own kind of
    // item); empty when it cannot be dealt.
    virtual QList<PictureWord> deal(int item) = 0;
    // What the records keep as the answer of a touched card.
    virtual QString answerOf(const PictureWord &card) const = 0;
    virtual Clip questionClip() const = 0;
    virtual Clip againClip() const = 0;
    virtual Clip rightClip(const PictureWord &card) const = 0;
    virtual Clip wrongClip(const PictureWord &card) const = 0;
    // The board shows the item on show (after showWord), for a screen that
    // shows more than the cards.
    virtual void itemShown() {}

    // The word's voice: the theme's own where it has one, else built in.
    Clip clipOf(const PictureWord &word) const;
    static bool samePicture(const PictureWord &a, const PictureWord &b);
    // One of `candidates` at random, taken out of the list; the first
    // non-empty list of `tiers` is drawn from. Empty word when all are.
    PictureWord draw(QList<QList<PictureWord>> &tiers);

    void shown() override;
    void resetBoard() override;
    void keyPressEvent(QKeyEvent *event) override;

    QRandomGenerator m_random{QRandomGenerator::securelySeeded()};

private:
    void dealCards();

    QList<PictureWord> m_pool;
    QList<PictureWord> m_dealt;
    QString m_rightWord;
    bool m_solved = false;
    QList<PlakkenChoice *> m_choices;
    LoudspeakerButton *m_again = nullptr;
};

}  // namespace tobbelwerk
