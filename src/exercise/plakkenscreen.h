#pragma once
// "Plakken": gluing sounds into a word, for any theme. The program says the
// sounds of one of the theme's words apart ("m ... aa ... n") and shows
// three of the theme's pictures side by side: the word's and two others, in
// a random order. The child touches the picture of the word she heard:
// right, it turns green, the word is said whole and a reward animal comes;
// wrong, it turns red and the sounds are said again. A large loudspeaker
// button says them again whenever she asks, so nothing needs reading.
//
// Only words whose sound units the class knows take part (all units unless
// the teacher chose otherwise); a theme without such a word says so, and
// the stop button leads back to the theme chooser.
//
// Bound for life to one Theme and ExerciseLayout, like ExerciseScreen.

#include "soundsscreen.h"

#include <QAbstractButton>
#include <QList>
#include <QStringList>

namespace tobbelwerk {

// One picture to choose: the word's picture fitted into a bordered card
// whose face turns green or red.
class PlakkenChoice : public QAbstractButton
{
    Q_OBJECT
public:
    explicit PlakkenChoice(QWidget *parent = nullptr);
    void setPicture(const PictureSlot &slot);
    // 0x00BBGGRR; what backColour() reads back.
    void setFace(unsigned int bgr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PictureId m_id = PictureId::Star;
    const QImage *m_image = nullptr;
};

class PlakkenScreen : public SoundsScreen
{
    Q_OBJECT
public:
    static constexpr int kChoiceCount = 3;

    PlakkenScreen(const Theme &theme, const ExerciseLayout &layout, Navigator &navigator,
                  Speaker &speaker = silentSpeaker());

    // What the class keeps of each choice (wordChecks()): the word heard,
    // the word of the picture touched as the answer.

    // Goes to entry `index` when it takes part, else to the first that does,
    // and says its sounds when the screen is shown.
    void showWord(int index) override;
    void sayWordSounds();
    // The child touches picture `choice` (0 .. choices().size() - 1).
    void choose(int choice);

    const QStringList &units() const { return m_units; }
    // The entry each picture shows, left to right.
    const QList<int> &choiceEntries() const { return m_choiceEntries; }
    // The picture of the word on show, or -1.
    int rightChoice() const { return int(m_choiceEntries.indexOf(m_wordIndex)); }

    const QList<PlakkenChoice *> &choices() const { return m_choices; }
    LoudspeakerButton *againButton() const { return m_again; }

protected:
    // Each time the screen comes (from the chooser), the sounds are said.
    void shown() override;
    void resetBoard() override;
    bool practisesHearing() const override { return true; }
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void pickChoices();

    QStringList m_units;
    QList<int> m_choiceEntries;
    bool m_solved = false;

    QList<PlakkenChoice *> m_choices;
    LoudspeakerButton *m_again = nullptr;
};

}  // namespace tobbelwerk
