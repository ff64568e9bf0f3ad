#pragma once
// The exercise screen: one class for all five themes. A screen is bound for
// its whole life to one Theme (its caption and nineteen words) and one
// ExerciseLayout (geometry, colours, pictures); the only behaviour that
// differs per theme is Theme::changeClearsAnswer.
//
// On the screen the child builds a row of nineteen word buttons, presses one
// to get a word with its picture, star and written word, spells it in the
// answer box with the on-screen letter keys or the real keyboard, and asks
// for a check: green with a reward animal, or red with white text.
//
// The screen speaks through the Speaker it is handed: the word when it is
// chosen and when its picture or written word is clicked, a letter's sound
// on an on-screen letter key, praise or "try again" after a check.

#include "exerciselayout.h"
#include "exercisewindow.h"
#include "platform/controlarray.h"
#include "platform/controls.h"
#include "platform/screen.h"
#include "sound/speaker.h"
#include "wordchecks.h"

#include <QString>

#include <array>
#include <functional>

namespace tobbelwerk {

class Navigator;

class ExerciseScreen : public Screen, public ExerciseWindow
{
    Q_OBJECT
public:
    ExerciseScreen(const Theme &theme, const ExerciseLayout &layout, Navigator &navigator,
                   Speaker &speaker = silentSpeaker());

    const Theme &theme() const override { return m_theme; }
    const ExerciseLayout &layout() const { return m_layout; }

    // Event handlers, named after their control and event.
    void cmdCreate_Click();
    void cmdkies_Click(int Index);
    void cmdCHR_Click(int Index);
    void txttest_Change();
    void txttest_Click();
    void cmdcontrole_Click();
    void cmdExit_Click();

    // Controls, by their design names.
    TextBox *txttest() const { return m_txttest; }
    TextBox *txthok() const { return m_txthok; }
    PictureButton *cmdCreate() const { return m_cmdCreate; }
    PictureButton *cmdcontrole() const { return m_cmdcontrole; }
    PictureButton *cmdExit() const { return m_cmdExit; }
    const ControlArray<PictureButton> &cmdkies() const { return m_cmdkies; }
    const ControlArray<PushButton> &cmdCHR() const { return m_cmdCHR; }
    ShapeBox *shape1() const { return m_shape1; }
    ShapeBox *shape2() const { return m_shape2; }
    ShapeBox *shape3() const { return m_shape3; }
    PictureBox *image2() const { return m_image2; }
    PictureBox *barPicture() const { return m_bar; }  // Image1 / imgpijl, or nullptr
    PictureBox *imgkijk(int i) const { return m_imgkijk.at(i); }
    PictureBox *imgpin(int i) const { return m_imgpin.at(i); }
    // Reward animal by number 1..8 (imgkonijn .. imgkikker).
    PictureBox *rewardAnimal(int number) const { return m_rewards.at(number - 1); }

    // Fields, for inspection.
    const QString &answerText() const { return m_answerText; }
    const QString &targetWord() const { return m_targetWord; }
    int chosenIndex() const { return m_chosenIndex; }
    int rewardNumber() const { return m_rewardNumber; }

    // The clock that every reward reseeds the random source from; tests may
    // replace it to make draws repeatable.
    static void setRewardClock(std::function<quint64()> clock);

    // Whether a right answer's praise is followed by the word said in its
    // sound units and then whole ("h ... ui ... s - huis"). Off unless the
    // frame turns it on; nothing on the screen changes either way.
    void setSaysSoundsAfterRight(bool on) { m_saysSoundsAfterRight = on; }
    bool saysSoundsAfterRight() const { return m_saysSoundsAfterRight; }

    // Every press of the check button, for the class (nothing is recorded
    // until the frame hands it a recorder).
    WordChecks &wordChecks() override { return m_wordChecks; }

    // ExerciseWindow
    Screen &asScreen() override { return *this; }
    void applyOptions(const ExerciseOptions &options) override { setSaysSoundsAfterRight(options.soundsAfterRight); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void buildControls();
    QWidget *tabStopWidget(TabStop stop) const;
    void centreAndHidePictures();
    void ResetExercise();
    void SelectWord();
    void BuildKeyboard();
    void ShowReward();
    void sayWord();
    Clip wordClip() const;
    void sayPraise();
    bool m_saysSoundsAfterRight = false;
    WordChecks m_wordChecks;

    const Theme &m_theme;
    const ExerciseLayout &m_layout;
    Navigator &m_navigator;
    Speaker &m_speaker;

    // Fields of the screen. The loop counters are fields too: every loop sets
    // its counter before it runs and no loop calls another that uses it.
    qint16 m_counterA = 0;      // picture loop of ResetExercise
    qint16 m_chosenIndex = 0;   // word button pressed last, 0..18
    QString m_answerText;       // the answer as the screen last recorded it
    QString m_targetWord;       // word of the chosen entry; never emptied
    qint16 m_counterB = 0;      // load/activate loop, exit loop, star loop
    qint16 m_rewardNumber = 0;  // last reward draw, 1..8

    ShapeBox *m_shape1 = nullptr;
    ShapeBox *m_shape2 = nullptr;
    ShapeBox *m_shape3 = nullptr;
    PictureBox *m_image2 = nullptr;
    PictureBox *m_bar = nullptr;
    std::array<PictureBox *, kWordCount> m_imgkijk{};
    std::array<PictureBox *, kWordCount> m_imgpin{};
    std::array<PictureBox *, kRewardCount> m_rewards{};
    TextBox *m_txttest = nullptr;
    TextBox *m_txthok = nullptr;
    PictureButton *m_cmdCreate = nullptr;
    PictureButton *m_cmdcontrole = nullptr;
    PictureButton *m_cmdExit = nullptr;
    ControlArray<PictureButton> m_cmdkies;
    ControlArray<PushButton> m_cmdCHR;
};

}  // namespace tobbelwerk
