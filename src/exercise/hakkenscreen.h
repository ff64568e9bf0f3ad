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

#include "soundsscreen.h"

#include <QList>
#include <QPushButton>
#include <QStringList>

namespace tobbelwerk {

class HakkenScreen : public SoundsScreen
{
    Q_OBJECT
public:
    HakkenScreen(const Theme &theme, const ExerciseLayout &layout, Navigator &navigator,
                 Speaker &speaker = silentSpeaker());

    // Whether the boxes are shown before they are filled (easier) or only
    // as one long empty bar, so that the child must find the number of
    // sounds herself (harder).
    void setShowsBoxCount(bool shows);
    bool showsBoxCount() const { return m_showsBoxCount; }

    // Goes to word `index` (0 .. wordCount - 1), or the first that takes
    // part when it does not, and says it.
    void showWord(int index) override;
    void tapTile(const QString &unit);
    void tapBox(int box);
    void check();

    const QStringList &expectedUnits() const { return m_expected; }
    // What the boxes hold, empty strings for empty boxes.
    QStringList filledUnits() const;

    QPushButton *tile(const QString &unit) const;
    const QList<QPushButton *> &boxes() const { return m_boxes; }
    PictureBox *picture() const { return m_picture; }
    PictureButton *checkButton() const { return m_check; }

    // Every press of the check button goes to wordChecks(); the answer
    // recorded is the boxes' units with a space between them ("h ui s"),
    // an empty box as "_".

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resetBoard() override;
    void applyKindOptions(const ExerciseOptions &options) override;
    void knownUnitsChanged() override { layOutTiles(!usableWords().isEmpty()); }

private:
    void buildControls();
    void layOutBoxes();
    void layOutTiles(bool shown);
    void sayWord();
    void fill(const QString &unit, bool typed);

    bool m_showsBoxCount = true;

    QStringList m_expected;
    QStringList m_filled;
    int m_lastTyped = -1;  // the box the last typed letter went to, or -1

    PictureBox *m_picture = nullptr;
    QList<QPushButton *> m_boxes;
    QList<QPushButton *> m_tiles;
    PictureButton *m_check = nullptr;
};

}  // namespace tobbelwerk
