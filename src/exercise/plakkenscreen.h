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

#include "exerciselayout.h"
#include "platform/controls.h"
#include "platform/screen.h"
#include "sound/speaker.h"
#include "wordchecks.h"

#include <QAbstractButton>
#include <QList>
#include <QStringList>

#include <array>

class QLabel;

namespace tobbelwerk {

class Navigator;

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

// A button that shows a loudspeaker and no text.
class LoudspeakerButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit LoudspeakerButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class PlakkenScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr int kChoiceCount = 3;

    PlakkenScreen(const Theme &theme, const ExerciseLayout &layout, Navigator &navigator,
                  Speaker &speaker = silentSpeaker());

    const Theme &theme() const { return m_theme; }
    // What the class keeps of each choice: the word heard, the word of the
    // picture touched as the answer.
    WordChecks &wordChecks() { return m_wordChecks; }

    // The units the class knows; the words of other units are left out.
    void setKnownUnits(const QStringList &known);
    // The theme's entries (0 .. wordCount - 1) that take part, in order.
    const QList<int> &usableWords() const { return m_usable; }

    // Goes to entry `index` when it takes part, else to the first that does,
    // and says its sounds when the screen is shown.
    void showWord(int index);
    void nextWord();
    void sayWordSounds();
    // The child touches picture `choice` (0 .. choices().size() - 1).
    void choose(int choice);
    void stop();

    // The entry on show, or -1 when no word takes part.
    int wordIndex() const { return m_wordIndex; }
    QString word() const;
    QString wordOf(int entry) const;
    const QStringList &units() const { return m_units; }
    // The entry each picture shows, left to right.
    const QList<int> &choiceEntries() const { return m_choiceEntries; }
    // The picture of the word on show, or -1.
    int rightChoice() const { return int(m_choiceEntries.indexOf(m_wordIndex)); }

    const QList<PlakkenChoice *> &choices() const { return m_choices; }
    LoudspeakerButton *againButton() const { return m_again; }
    PictureButton *nextButton() const { return m_next; }
    PictureButton *stopButton() const { return m_stop; }
    // Shown instead of the pictures when no word of the theme takes part.
    QLabel *noWordsMessage() const { return m_noWords; }
    // The reward animal shown after a right choice, or nullptr.
    PictureBox *shownReward() const;

protected:
    // Each time the screen comes (from the chooser), the sounds are said.
    void Form_Activate() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void pickChoices();
    Clip wordClip() const;
    const PictureSlot &slotOf(int entry) const;

    const Theme &m_theme;
    const ExerciseLayout &m_layout;
    Navigator &m_navigator;
    Speaker &m_speaker;

    QList<int> m_usable;
    int m_wordIndex = -1;
    QStringList m_units;
    QList<int> m_choiceEntries;
    bool m_solved = false;
    WordChecks m_wordChecks;

    QList<PlakkenChoice *> m_choices;
    LoudspeakerButton *m_again = nullptr;
    PictureButton *m_next = nullptr;
    PictureButton *m_stop = nullptr;
    QLabel *m_noWords = nullptr;
    std::array<PictureBox *, kRewardCount> m_rewards{};
};

}  // namespace tobbelwerk
