#pragma once
// The teacher's own themes as the frame offers them: where they are kept,
// the menu "Eigen thema's" (filled at once with what the store remembers,
// then again once its folders are read on a thread of their own), opening a
// stored theme or a file from outside, and "Thema maken", the teacher's
// window, with its "Probeer uit" that leads back to it.
//
// Slow reads run beside the frame, which keeps painting; the teacher may
// stop them. Playing a theme is the frame's: open() asks for it.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QThread;
class QWidget;

namespace tobbelwerk {

class ExerciseWindows;
class Screen;
class Speaker;
class ThemeEditor;
class ThemeStore;
struct OwnTheme;
struct StoredTheme;

class OwnThemes : public QObject
{
    Q_OBJECT
public:
    // `frame`: parent of the editor and of the dialogs; nothing opens while
    // it is disabled.
    OwnThemes(Speaker &speaker, ExerciseWindows &windows, QWidget *frame);
    // Waits for a listing under way.
    ~OwnThemes() override;

    // Where the themes are kept; the standard folders, with the program's
    // voice for words without a recording, unless replaced. Replacing it
    // ends the editor, which works on the old one.
    ThemeStore &store();
    void setStore(std::unique_ptr<ThemeStore> store);

    // "Thema maken of wijzigen…": made when first asked for and kept.
    ThemeEditor &editor();
    ThemeEditor *existingEditor() const { return m_editor; }
    void showEditor();
    // The program ends only when no theme the teacher is making would be
    // lost: nothing unsaved, or she dropped it, or it was saved now.
    bool workIsSafe();

    // Lists the themes in `menu` each time it opens, below `addTheme`.
    void listIn(QMenu *menu, QAction *addTheme);
    // "Thema toevoegen…": a colleague's file, opened as openFile() does.
    void addFromFile();
    // A theme of the menu or the chooser: read, given the program's voice
    // where it lacks one, and played.
    void openStored(const QString &path);
    // A file from outside: checked, added to the teacher's themes (asking
    // before it replaces a different theme of the same name) and played.
    // True when it was.
    bool openFile(const QString &path);
    // Another theme is played: the one tried out is no longer watched.
    void endTryOut();

    // What the frame answers: a message, a choice among buttons (the index
    // chosen; the last one is "Annuleren"), and whether the program ended
    // because it was closed during a read.
    std::function<void(const QString &message)> tell;
    std::function<int(const QString &question, const QStringList &buttons)> choose;
    std::function<bool()> endIfAsked;

signals:
    // The frame plays this theme.
    void open(const tobbelwerk::OwnTheme &theme);
    // A theme was added from a file.
    void imported();
    // The editor saved, removed or added a theme; `name` is the one it
    // shows (empty after a removal).
    void edited(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillMenu();
    void showInMenu(const QList<StoredTheme> &stored, bool complete);

    Speaker &m_speaker;
    ExerciseWindows &m_windows;
    QWidget *m_frame;
    std::unique_ptr<ThemeStore> m_store;
    ThemeEditor *m_editor = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_addTheme = nullptr;
    bool m_menuComplete = false;        // the menu shows every file
    std::unique_ptr<QThread> m_lister;  // reads the themes folders for the menu
    // The theme's window shows the editor's "Probeer uit": its cross and
    // Escape lead back to the editor.
    Screen *m_tryingOut = nullptr;
};

}  // namespace tobbelwerk
