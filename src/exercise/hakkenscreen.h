#pragma once
// "Hakken": chopping a word into its sound units, for any theme. The screen
// shows one word's picture and says the word (again on a click on the
// picture); below it a row of empty boxes, one per sound unit, and a rack of
// tiles, one per unit of the table, each saying its sound when touched.
//
// A tile fills the next empty box; a filled box, touched, empties again.
// On the real keyboard a letter fills the next box, and a second letter
// that makes a unit with the box before it joins it ("u" then "i" is the
// tile ui); Backspace empties the last filled box. The check colours each
// box green or red; all right: the word in its sounds and whole, and a
// reward animal. The stop button goes back to the theme chooser.
//
// Only words whose sound units the class knows take part (all units unless
// the teacher chose otherwise); a theme without such a word says so.
//
// Bound for life to one Theme and ExerciseLayout, like ExerciseScreen.

#include "exerciselayout.h"
#include "platform/controls.h"
#include "platform/screen.h"
#include "sound/speaker.h"
#include "wordchecks.h"

#include <QList>
#include <QPushButton>
#include <QStringList>

#include <array>

class QLabel;

namespace tobbelwerk {

class Navigator;

class HakkenScreen : public Screen
{
    Q_OBJECT
public:
    HakkenScreen(const Theme &theme, const ExerciseLayout &layout, Navigator &navigator,
                 Speaker &speaker = silentSpeaker());

    const Theme &theme() const { return m_theme; }

    // Whether the boxes are shown before they are filled (easier) or only
    // as one long empty bar, so that the child must find the number of
    // sounds herself (harder).
    void setShowsBoxCount(bool shows);
    bool showsBoxCount() const { return m_showsBoxCount; }

    // The units the class knows; the words of other units are left out.
    void setKnownUnits(const QStringList &known);
    // The theme's entries (0 .. wordCount - 1) that take part, in order.
    const QList<int> &usableWords() const { return m_usable; }
    // Shown instead of the word when no word of the theme takes part.
    QLabel *noWordsMessage() const { return m_noWords; }

    // Goes to word `index` (0 .. wordCount - 1), or the first that takes
    // part when it does not, and says it.
    void showWord(int index);
    void nextWord();
    void tapTile(const QString &unit);
    void tapBox(int box);
    void check();
    void stop();

    int wordIndex() const { return m_wordIndex; }
    QString word() const;
    const QStringList &expectedUnits() const { return m_expected; }
    // What the boxes hold, empty strings for empty boxes.
    QStringList filledUnits() const;

    QPushButton *tile(const QString &unit) const;
    const QList<QPushButton *> &boxes() const { return m_boxes; }
    PictureBox *picture() const { return m_picture; }
    PictureButton *nextButton() const { return m_next; }
    PictureButton *checkButton() const { return m_check; }
    PictureButton *stopButton() const { return m_stop; }
    // The reward animal shown after all boxes are right, or nullptr.
    PictureBox *shownReward() const;

    // Every press of the check button, for the class; the answer recorded
    // is the boxes' units with a space between them ("h ui s"), an empty
    // box as "_".
    WordChecks &wordChecks() { return m_wordChecks; }

protected:
    void Form_Activate() override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void layOutBoxes();
    void sayWord();
    Clip wordClip() const;
    const PictureSlot &wordSlot() const;
    void fill(const QString &unit, bool typed);

    const Theme &m_theme;
    const ExerciseLayout &m_layout;
    Navigator &m_navigator;
    Speaker &m_speaker;
    bool m_showsBoxCount = true;
    WordChecks m_wordChecks;
    QList<int> m_usable;

    int m_wordIndex = 0;
    QStringList m_expected;
    QStringList m_filled;
    int m_lastTyped = -1;  // the box the last typed letter went to, or -1

    PictureBox *m_picture = nullptr;
    QList<QPushButton *> m_boxes;
    QList<QPushButton *> m_tiles;
    PictureButton *m_next = nullptr;
    PictureButton *m_check = nullptr;
    PictureButton *m_stop = nullptr;
    QLabel *m_noWords = nullptr;
    std::array<PictureBox *, kRewardCount> m_rewards{};
};

}  // namespace tobbelwerk
