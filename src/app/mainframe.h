#pragma once
// The main frame MDIForm2: the program's main window, maximized, with one
// menu ("OPENEN " with "Basis", Ctrl+S). It owns every screen: the welcome
// screen, the theme chooser and the credits screen live inside its client
// area; the five exercise screens are windows of their own that stay above
// it. The frame is disabled exactly while an exercise screen is open.
//
// The frame also owns the speaker the exercise screens talk through, and the
// menu item "Geluid" that mutes it; that choice is kept in the settings.

#include "classflow.h"
#include "exercise/exercisewindow.h"
#include "innerscreens.h"
#include "ownthemes.h"
#include "platform/navigator.h"
#include "teacherchoices.h"

#include <QMainWindow>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace tobbelwerk {
class ExerciseScreen;
class WorksheetDialog;
class ChooserThemes;

class MainFrame : public QMainWindow, public Navigator
{
    Q_OBJECT
public:
    // Speaks through the sound server.
    MainFrame();
    // Speaks through the given speaker, which must outlive the frame.
    explicit MainFrame(Speaker &speaker);
    ~MainFrame() override;

    // --stil: no sound for this run; the remembered choice stays as it is.
    void startSilent();

    // Runs the load handler, then opens the frame maximized (covering the
    // screen by itself where no window manager would maximize it).
    void start();

    void MDIForm_Load();
    void aftrek2_Click();

    QMenu *aftrek() const { return m_aftrek; }
    QAction *aftrek2() const { return m_aftrek2; }
    // "Eigen thema's": the teacher's own themes and the school's, listed
    // afresh each time the submenu opens.
    QMenu *ownThemesMenu() const { return m_ownThemesMenu; }

    // Opens the exercise screen of a teacher's theme as a theme button of the
    // chooser opens a built-in one: the frame disabled, the welcome screen
    // and the chooser hidden; its exit button leads back to the chooser.
    void openOwnTheme(const OwnTheme &theme);
    // A theme file from outside (opened from the file manager or named on
    // the command line): checked, added to the teacher's themes (asking
    // before it replaces a different theme of the same name) and opened. A
    // file that breaks a rule is refused with a message naming it and the
    // reason, and nothing changes. True when the theme was opened.
    bool openThemeFile(const QString &path) { return m_own->openFile(path); }
    // What openThemeFile() asks and tells; message boxes unless replaced.
    std::function<bool(const QString &question)> askTeacher;
    std::function<void(const QString &message)> tellTeacher;
    // A question with more than two answers; returns the index of the
    // button chosen (the last one, "Annuleren", when she closes it).
    std::function<int(const QString &question, const QStringList &buttons)> chooseTeacher;
    // "Eigen thema's" → "Thema toevoegen…": a colleague's file, opened as
    // openThemeFile() opens it.
    QAction *addThemeAction() const { return m_addTheme; }

    // The teacher's themes on the child's chooser: read again in the
    // background a moment after start, whenever the chooser is shown and
    // when the teacher saved, removed or added a theme.
    void refreshChooserThemes();
    ChooserThemes &chooserThemes() const { return *m_chooserThemes; }

    // The word exercise of the teacher's theme opened last (nullptr before).
    ExerciseScreen *ownThemeScreen() const;

    // "Thema maken of wijzigen…": the teacher's window, made when first
    // asked for and kept.
    QAction *makeThemeAction() const { return m_makeTheme; }
    ThemeEditor &themeEditor() { return m_own->editor(); }

    // Where the own themes are kept; the standard folders unless replaced.
    ThemeStore &themeStore() { return m_own->store(); }
    void setThemeStore(std::unique_ptr<ThemeStore> store);
    QAction *geluid() const { return m_choices->geluid(); }
    // "Klanken na een goed antwoord": the word said in its sound units after
    // the praise, on every exercise screen.
    QAction *klankenAction() const { return m_choices->klanken(); }
    // "Oefening": which kind of exercise the theme buttons open, one item
    // per row of the table of exercise kinds ("Woorden schrijven", the
    // design's exercise screen, is the default); remembered.
    QMenu *oefeningMenu() const { return m_oefening; }
    // The item of the kind with this key (groep::exercises), or nullptr.
    QAction *kindAction(const QString &key) const { return m_choices->kindAction(key); }
    // The kind the theme buttons open now.
    const ExerciseKind &currentKind() const { return m_choices->currentKind(); }
    // "Hakken zonder aantal vakjes": the row does not show how many sounds
    // the word has (harder); remembered.
    QAction *hakkenHarderAction() const { return m_choices->hakkenHarder(); }
    // The window of the kind with this key for a built-in theme, made on
    // first use (the frame's own kinds: see exercisekinds.h).
    ExerciseWindow &exerciseWindow(const QString &kindKey, ThemeId id);
    template <class Window> Window &exerciseWindow(const QString &kindKey, ThemeId id)
    {
        return dynamic_cast<Window &>(exerciseWindow(kindKey, id));
    }
    ExerciseWindows &exerciseWindows() const { return *m_windows; }
    // "Bekende klanken…": the units the class knows, ticked in a dialog.
    QAction *knownSoundsAction() const { return m_choices->knownSounds(); }
    // The units the class knows: the teacher's choice, or every unit when
    // she never chose.
    const QStringList &knownUnits() const { return m_choices->knownUnits(); }
    // Takes a new choice for every exercise window and keeps it; tells the
    // teacher when it cannot be kept.
    void setKnownUnits(const QStringList &units) { m_choices->setKnownUnits(units); }
    Speaker &speaker() const { return *m_speaker; }
    QAction *worksheetAction() const { return m_worksheet; }

    // Opens the worksheet dialog, made on first use.
    void openWorksheetDialog();
    WorksheetDialog *worksheetDialog() const { return m_worksheetDialog; }

    // The class: --groep-map for this run (call before start()); the
    // session that knows who plays and records her checks.
    void setClassFolder(const QString &commandLineFolder);
    groep::ClassSession &classSession() const { return m_class->session(); }
    // "Wie ben jij?", made on first use and filled with the class as read
    // now.
    WieBenJijScreen &wieBenJijScreen() { return m_class->wieBenJijScreen(); }
    // The chosen child's picture in the frame's corner while she plays.
    PlayerBadge *playerBadge() const { return m_class->playerBadge(); }
    // A child touched her picture on "Wie ben jij?": she plays now.
    void choosePlayer(const QString &childId) { m_class->choosePlayer(childId); }
    // "Groep en voortgang…": the teacher's window of the class.
    QAction *groepAction() const { return m_groepAction; }
    void openGroepWindow() { m_class->openGroepWindow(); }
    GroepWindow *groepWindow() const { return m_class->groepWindow(); }

    // Navigator
    Screen &screenAfterWelcome() override;
    Screen &screenAfterChooser() override;
    bool exerciseAvailable(ThemeId id) override;
    void setFrameEnabled(bool enabled) override;
    bool isFrameEnabled() const override;
    Screen &welcomeScreen() override;
    Screen &themeChooser() override;
    Screen &creditsScreen() override;
    Screen &exerciseScreen(ThemeId id) override;
    QWidget *clientArea() override { return m_client; }
    void endProgram() override;

    // The screens made so far (nullptr for one not made yet).
    Screen *existingScreen(const QString &objectName) const;

    // The theme a worksheet starts on: the one played or saved last, by its
    // command-line name or an own theme's name (empty before either).
    const QString &lastTheme() const { return m_lastTheme; }

    // What ending the program does; quitting the event loop unless replaced.
    void setEndHandler(std::function<void()> handler) { m_endHandler = std::move(handler); }
    bool hasEnded() const { return m_ended; }

signals:
    // Own themes were saved, added or removed while the program runs (by the
    // editor or an import); lists of themes read them again.
    void themesChanged();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setUp();
    void createActions();
    void createMenus();
    void fillWindowList();
    // Ends the program when its close button was pressed during slow work;
    // true when it has ended.
    bool endIfAsked();

    QWidget *m_client = nullptr;
    QMenu *m_aftrek = nullptr;
    QAction *m_aftrek2 = nullptr;
    QMenu *m_oefening = nullptr;
    QAction *m_windowListSeparator = nullptr;
    QMenu *m_ownThemesMenu = nullptr;
    QAction *m_addTheme = nullptr;
    QAction *m_makeTheme = nullptr;
    QAction *m_worksheet = nullptr;
    QAction *m_groepAction = nullptr;
    ChooserThemes *m_chooserThemes = nullptr;
    WorksheetDialog *m_worksheetDialog = nullptr;

    std::unique_ptr<Speaker> m_ownSpeaker;
    Speaker *m_speaker = nullptr;
    std::unique_ptr<InnerScreens> m_screens;
    std::unique_ptr<ClassFlow> m_class;
    std::unique_ptr<OwnThemes> m_own;
    std::unique_ptr<TeacherChoices> m_choices;
    // Declared after the rest: the windows hold on to the speaker and the
    // class's recorder until they go.
    std::unique_ptr<ExerciseWindows> m_windows;

    QString m_lastTheme;

    std::function<void()> m_endHandler;
    bool m_ended = false;
    bool m_endAfterWork = false;
};

}  // namespace tobbelwerk
