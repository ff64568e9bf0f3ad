#pragma once
// "Welke letter hoor je?": hearing a sound unit and finding how it is
// written, for children who cannot read yet. The program says "Welke letter
// hoor je?" and a sound unit; four cards show written units, the heard one
// and three the class knows that sound different (never ei beside ij, au
// beside ou, g beside ch, or c beside k or s). A large loudspeaker says the
// sound again. Right: the card turns green and a reward animal comes;
// wrong: it turns red and the sound is said again. Each touch is a record
// for the class: the unit heard as the word, the unit touched as the answer.
//
// Only units the class knows are asked; without any the screen says so.
// The screen is one of a theme's exercises like the others, in the theme's
// colours; the theme's words play no part.

#include "soundsscreen.h"

#include <QRandomGenerator>

namespace tobbelwerk {

// A card with one written unit, large, whose face turns green or red.
class UnitCard : public QAbstractButton
{
    Q_OBJECT
public:
    explicit UnitCard(QWidget *parent = nullptr);
    // 0x00BBGGRR; what backColour() reads back.
    void setFace(unsigned int bgr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Puts `units` on the first cards of `cards`, white, in one row centred
// under the loudspeaker (fewer units than cards stand in the middle), and
// hides the rest. Each card is named "<label> N: <unit>" for a screen reader.
void layOutUnitCards(const QList<UnitCard *> &cards, const QStringList &units, const QString &label);

class LetterklankScreen : public SoundsScreen
{
    Q_OBJECT
public:
    static constexpr int kCardCount = 4;

    LetterklankScreen(const Theme &theme, const ExerciseLayout &layout, Navigator &navigator,
                      Speaker &speaker = silentSpeaker());

    // Goes to unit `item` (an index into klanken::allUnits()) when the class
    // knows it, else to the first it knows; deals the cards anew and says
    // the unit when the screen is shown.
    void showWord(int item) override;
    // The unit heard, or an empty string when the class knows none.
    QString unit() const { return word(); }
    void sayUnit();
    // The child touches card `card` (0 .. cards().size() - 1).
    void choose(int card);

    // The unit each card shows, left to right, and the right one's place.
    const QStringList &cardUnits() const { return m_cardUnits; }
    int rightCard() const { return int(m_cardUnits.indexOf(unit())); }
    const QList<UnitCard *> &cards() const { return m_cards; }
    LoudspeakerButton *againButton() const { return m_again; }

    // Where the distractors come from; tests make the draw repeatable.
    void setRandomSeed(quint32 seed) { m_random.seed(seed); }

protected:
    QList<int> itemsFor(const QStringList &known) const override;
    QString itemName(int item) const override;
    bool practisesHearing() const override { return true; }
    void resetBoard() override;
    // Each time the screen comes: the question, then the sound.
    void shown() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void dealCards();

    QStringList m_cardUnits;
    bool m_solved = false;
    QRandomGenerator m_random{QRandomGenerator::securelySeeded()};

    QList<UnitCard *> m_cards;
    LoudspeakerButton *m_again = nullptr;
};

}  // namespace tobbelwerk
