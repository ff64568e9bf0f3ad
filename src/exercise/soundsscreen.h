#pragma once
// What the exercises on a word's sound units share (Hakken, Plakken and the
// ones to come): bound for life to one Theme and ExerciseLayout like the
// word exercise; only the theme's words whose units the class knows take
// part, and a theme without one says so; a button for the next word and a
// stop button back to the theme chooser; the reward animals; and the
// record of every check for the class.
//
// STOP ends the round for the child who played: the board is cleared and,
// when the screen comes again (maybe for the next child), the checks of the
// word on show count from 1.

#include "exerciselayout.h"
#include "exercisewindow.h"
#include "platform/controls.h"
#include "platform/screen.h"
#include "sound/speaker.h"
#include "wordchecks.h"

#include <QAbstractButton>
#include <QList>
#include <QStringList>

#include <array>
#include <functional>

class QLabel;

namespace tobbelwerk {

class Navigator;

// A button that shows a loudspeaker and no text.
class LoudspeakerButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit LoudspeakerButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class SoundsScreen : public Screen, public ExerciseWindow
{
    Q_OBJECT
public:
    // ExerciseWindow
    Screen &asScreen() override { return *this; }
    const Theme &theme() const override { return m_theme; }
    WordChecks &wordChecks() override { return m_wordChecks; }
    void applyOptions(const ExerciseOptions &options) override;

    // The units the class knows; the words (or units) of other units are
    // left out.
    void setKnownUnits(const QStringList &known);
    const QStringList &knownUnits() const { return m_known; }
    // What takes part, in order: the theme's entries (0 .. wordCount - 1),
    // or what itemsFor() names for screens of another kind of round.
    const QList<int> &usableWords() const { return m_usable; }
    // Shown instead of the exercise when no word of the theme takes part.
    QLabel *noWordsMessage() const { return m_noWords; }

    // Goes to entry `index` when it takes part, else to the first that does.
    virtual void showWord(int index) = 0;
    // The next word: the one the picker chooses, else the next in the theme.
    void nextWord();
    // How the next word is chosen (for the child who plays, from her
    // records); given the entries that take part and the one on show, it
    // returns one of them. Unset: the theme's order, round and round.
    using WordPicker = std::function<int(const QList<int> &usable, int current)>;
    void setWordPicker(WordPicker picker) { m_picker = std::move(picker); }
    // The frame's picker for the child who plays, asked first; when it names
    // nothing (no class, nobody plays) the screen's own way holds.
    void setChildPicker(WordPicker picker) { m_childPicker = std::move(picker); }
    // Whether the exercise trains hearing (Plakken, letter sounds) rather
    // than writing (Hakken): which of her records the picker weighs.
    virtual bool practisesHearing() const { return false; }
    // STOP: the board cleared, back to the theme chooser.
    void stop();

    // The entry on show (-1 when none takes part, for screens that say so).
    int wordIndex() const { return m_wordIndex; }
    // What the records name as the word of the round on show.
    QString word() const { return itemName(m_wordIndex); }
    QString wordOf(int entry) const;
    // An item as the records name it: by default the entry's word.
    virtual QString itemName(int item) const { return wordOf(item); }

    PictureButton *nextButton() const { return m_next; }
    PictureButton *stopButton() const { return m_stop; }
    // The reward animal shown after a right answer, or nullptr.
    PictureBox *shownReward() const;

protected:
    // `exercise`: the records' name of the exercise (groep::exercises), also
    // the end of the screen's object name and caption ("vakantie : hakken").
    SoundsScreen(const Theme &theme, const ExerciseLayout &layout, Navigator &navigator, Speaker &speaker,
                 const QString &exercise);

    // The controls every such screen has, named with `prefix` ("hak"):
    // next and stop in the right-hand column, the no-words sentence over
    // `noWords`, the reward animals at `reward`.
    void buildCommonControls(const char *prefix, const TwipsRect &noWords, QPoint reward);

    // The items that take part for the units the class knows: by default
    // the theme's words of only those units.
    virtual QList<int> itemsFor(const QStringList &known) const;
    // The round on show is cleared (the screen is hidden by then).
    virtual void resetBoard() = 0;
    // The class's units changed, the round on show did not.
    virtual void knownUnitsChanged() {}
    // The options that concern only this kind.
    virtual void applyKindOptions(const ExerciseOptions &) {}
    // The screen came (from the chooser); the word count has started.
    virtual void shown() {}
    void Form_Activate() override;

    const PictureSlot &slotOf(int entry) const;
    // The word's own voice, where its record gives one, else the built-in clip.
    Clip wordClip(int entry) const;
    void showReward();
    void hideRewards();
    // The keys of a round of cards: Space (`again`), 1 to `count` (`touch`
    // with 0 .. count - 1), Enter after the right card (the next word).
    // False when the key is none of them.
    bool cardKey(QKeyEvent *event, int count, bool solved, const std::function<void()> &again,
                 const std::function<void(int)> &touch);
    void setUsableWords(QList<int> usable) { m_usable = std::move(usable); }

    const Theme &m_theme;
    const ExerciseLayout &m_layout;
    Navigator &m_navigator;
    Speaker &m_speaker;
    WordChecks m_wordChecks;
    int m_wordIndex = -1;

private:
    QList<int> m_usable;
    QStringList m_known;
    bool m_knownUnitsSet = false;
    WordPicker m_picker;
    WordPicker m_childPicker;
    PictureButton *m_next = nullptr;
    PictureButton *m_stop = nullptr;
    QLabel *m_noWords = nullptr;
    std::array<PictureBox *, kRewardCount> m_rewards{};
};

}  // namespace tobbelwerk
