#pragma once
// The exercise windows of the run: made on first use from the table of
// exercise kinds, one per kind and theme, kept (a hidden window keeps its
// state) and ended with the program. Every window is wired alike: its checks
// go to the class's recorder with its theme's name, it follows the teacher's
// choices (known sounds, Hakken without the box count, sounds after a right
// answer), and it is kept above the frame.
//
// The teacher's theme on show has windows of its own; playing another one
// drops them, since a window stays bound to its theme for life.

#include "exercise/exercisewindow.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace tobbelwerk {

namespace groep {
class CheckRecorder;
struct CheckRecord;
}  // namespace groep
struct ExerciseKind;
struct ExerciseLayout;
class Navigator;
class OwnThemeScreenData;
class Speaker;
struct OwnTheme;

class ExerciseWindows
{
public:
    // `frame`: the window the exercise windows stay above.
    ExerciseWindows(Navigator &navigator, Speaker &speaker, QWidget *frame);
    ~ExerciseWindows();
    ExerciseWindows(const ExerciseWindows &) = delete;
    ExerciseWindows &operator=(const ExerciseWindows &) = delete;

    // The window of `kind` for a built-in theme, made on first use.
    ExerciseWindow &builtIn(const ExerciseKind &kind, ThemeId id);
    // The teacher's theme to play from now on; the windows of another one
    // are dropped. False when it is the one already on show.
    bool setOwnTheme(const OwnTheme &theme);
    // The window of `kind` for that theme, made on first use.
    ExerciseWindow &own(const ExerciseKind &kind);
    // The teacher's theme on show, or nullptr.
    const OwnThemeScreenData *ownTheme() const { return m_own.get(); }

    // Existing windows only (nullptr where none was made).
    ExerciseWindow *existing(const QString &kindKey, ThemeId id) const;
    ExerciseWindow *existingOwn(const QString &kindKey) const;
    ExerciseWindow *find(const QString &objectName) const;
    // The window open now, or nullptr.
    ExerciseWindow *visible() const;
    void forEach(const std::function<void(ExerciseWindow &)> &visit) const;

    // The teacher's choices, for every window made and to be made.
    void setOptions(const ExerciseOptions &options);
    const ExerciseOptions &options() const { return m_options; }
    // Where the checks go (nullptr: nowhere), for every window.
    void setRecorder(groep::CheckRecorder *recorder);
    // The records of the child who plays, or nullptr when nobody plays (no
    // class): the exercises on sound units then choose her next word or
    // unit from them (practice that follows her); without, they keep their
    // own way.
    std::function<const QList<groep::CheckRecord> *()> playerHistory;

    void hideAll();

private:
    struct Slot {
        QString kind;
        int theme;  // a ThemeId, or -1 for the teacher's theme
        std::unique_ptr<ExerciseWindow> window;
    };
    ExerciseWindow &made(const ExerciseKind &kind, int theme, const Theme &records, const ExerciseLayout &layout);
    void wire(ExerciseWindow &window, int theme);
    QString themeName(int theme) const;

    Navigator &m_navigator;
    Speaker &m_speaker;
    QWidget *m_frame;
    ExerciseOptions m_options;
    groep::CheckRecorder *m_recorder = nullptr;
    std::unique_ptr<OwnThemeScreenData> m_own;
    std::vector<Slot> m_windows;
};

}  // namespace tobbelwerk
