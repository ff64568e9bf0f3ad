#include "mainframe.h"

#include "chooserthemes.h"
#include "editor/themeeditor.h"
#include "exercise/exercisescreen.h"
#include "exercise/soundsscreen.h"
#include "exercisekinds.h"
#include "exercisewindows.h"
#include "groep/classsession.h"
#include "klanken/klanken.h"
#include "platform/background.h"
#include "platform/dutch.h"
#include "platform/plaintext.h"
#include "platform/twips.h"
#include "platform/windowmanager.h"
#include "shell/creditsscreen.h"
#include "shell/themechooser.h"
#include "shell/welcomescreen.h"
#include "shell/wiebenjijscreen.h"
#include "sound/systemsound.h"
#include "themefile/themestore.h"
#include "themes/pictures.h"
#include "worksheet/worksheetcontent.h"
#include "worksheetdialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

namespace tobbelwerk {

namespace {
constexpr unsigned int kClientColour = 0x008AE2EA;  // RGB 234, 226, 138
constexpr int kRestoredClientWidth = 9930;          // twips
constexpr int kRestoredClientHeight = 6825;

// The window title of the messages about own themes.
const QString kOwnThemeTitle = QStringLiteral("Eigen thema");
}  // namespace

MainFrame::MainFrame() : m_ownSpeaker(makeSystemSpeaker()), m_speaker(m_ownSpeaker.get())
{
    setUp();
}

MainFrame::MainFrame(Speaker &speaker) : m_speaker(&speaker)
{
    setUp();
}

void MainFrame::setUp()
{
    // Qt's own buttons and dialogs speak Dutch from the first question on.
    installDutchTranslations();
    setObjectName(QStringLiteral("MDIForm2"));
    setWindowTitle(QStringLiteral(" Alle kinderen moeten alle kansen krijgen."));
    setWindowIcon(pictureIcon(PictureId::Wizard));

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("clientArea"));
    m_client->setAutoFillBackground(true);
    QPalette pal = m_client->palette();
    pal.setColor(QPalette::Window, bgr(kClientColour));
    m_client->setPalette(pal);
    setCentralWidget(m_client);

    m_windows = std::make_unique<ExerciseWindows>(*this, *m_speaker, this);
    m_screens = std::make_unique<InnerScreens>(*this, m_client);
    m_class = std::make_unique<ClassFlow>(*this, *m_screens, *m_speaker, *m_windows, this);
    m_own = std::make_unique<OwnThemes>(*m_speaker, *m_windows, this);
    m_choices = std::make_unique<TeacherChoices>(*m_speaker, *m_windows, this);
    createActions();
    createMenus();
    m_chooserThemes = new ChooserThemes(this);

    // The chooser shows the teacher's themes as last read, and reads them
    // again each time it is shown.
    connect(m_screens.get(), &InnerScreens::chooserMade, this, [this](ThemeChooser &chooser) {
        chooser.setOwnThemes(m_chooserThemes->latest());
        connect(m_chooserThemes, &ChooserThemes::ready, &chooser, &ThemeChooser::setOwnThemes);
        connect(&chooser, &ThemeChooser::ownThemeChosen, m_own.get(), &OwnThemes::openStored);
        connect(&chooser, &Screen::activated, this, &MainFrame::refreshChooserThemes);
    });
    connect(m_own.get(), &OwnThemes::open, this, &MainFrame::openOwnTheme);
    connect(m_own.get(), &OwnThemes::imported, this, &MainFrame::themesChanged);
    connect(m_own.get(), &OwnThemes::edited, this, [this](const QString &name) {
        // A theme saved in the editor is the one last worked on; after a
        // removal the editor holds no name.
        if (!name.isEmpty())
            m_lastTheme = name;
        emit themesChanged();
        refreshChooserThemes();
    });

    // Restored size and place: the client area 9930 x 6825 twips, centred.
    resize(toPixels(kRestoredClientWidth), toPixels(kRestoredClientHeight) + menuBar()->sizeHint().height());
    if (const QScreen *display = QGuiApplication::primaryScreen())
        move(display->geometry().center() - rect().center());

    m_endHandler = [] { QCoreApplication::exit(0); };
    // Messages hold names from outside: always plain text (see plaintext.h).
    askTeacher = [this](const QString &question) {
        return askPlain(this, kOwnThemeTitle, question, {QStringLiteral("Ja"), QStringLiteral("Nee")}, 1, 1) == 0;
    };
    chooseTeacher = [this](const QString &question, const QStringList &buttons) {
        return askPlain(this, kOwnThemeTitle, question, buttons, static_cast<int>(buttons.size()) - 1,
                        static_cast<int>(buttons.size()) - 1);
    };
    tellTeacher = [this](const QString &message) { tellPlain(this, kOwnThemeTitle, message); };
    // The parts answer through these at the moment they ask, so that a
    // replacement made later is the one they use.
    m_own->tell = [this](const QString &message) { tellTeacher(message); };
    m_own->choose = [this](const QString &question, const QStringList &buttons) {
        return chooseTeacher(question, buttons);
    };
    m_own->endIfAsked = [this] { return endIfAsked(); };
    m_choices->tell = [this](const QString &message) { tellTeacher(message); };
}

MainFrame::~MainFrame() = default;

void MainFrame::createActions()
{
    m_aftrek2 = new QAction(QStringLiteral("&Basis"), this);
    m_aftrek2->setObjectName(QStringLiteral("aftrek2"));
    m_aftrek2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_aftrek2->setShortcutContext(Qt::WindowShortcut);
    connect(m_aftrek2, &QAction::triggered, this, &MainFrame::aftrek2_Click);
    addAction(m_aftrek2);

    m_worksheet = new QAction(QStringLiteral("&Werkblad…"), this);
    m_worksheet->setObjectName(QStringLiteral("werkblad"));
    connect(m_worksheet, &QAction::triggered, this, &MainFrame::openWorksheetDialog);

    m_groepAction = new QAction(QStringLiteral("Groep en &voortgang\u2026"), this);
    m_groepAction->setObjectName(QStringLiteral("groep"));
    connect(m_groepAction, &QAction::triggered, m_class.get(), &ClassFlow::openGroepWindow);

    m_addTheme = new QAction(QStringLiteral("Thema &toevoegen\u2026"), this);
    m_addTheme->setObjectName(QStringLiteral("themaToevoegen"));
    connect(m_addTheme, &QAction::triggered, m_own.get(), &OwnThemes::addFromFile);
}

ExerciseWindow &MainFrame::exerciseWindow(const QString &kindKey, ThemeId id)
{
    return m_windows->builtIn(exerciseKind(kindKey), id);
}

ExerciseScreen *MainFrame::ownThemeScreen() const
{
    return dynamic_cast<ExerciseScreen *>(m_windows->existingOwn(exerciseKinds().constFirst().key));
}

void MainFrame::startSilent()
{
    m_choices->startSilent();
}

void MainFrame::createMenus()
{
    m_aftrek = menuBar()->addMenu(QStringLiteral("OPENEN "));
    m_aftrek->setObjectName(QStringLiteral("aftrek"));
    m_aftrek->addAction(m_aftrek2);
    m_aftrek->addAction(m_choices->geluid());
    m_aftrek->addAction(m_choices->klanken());
    m_oefening = m_aftrek->addMenu(QStringLiteral("&Oefening"));
    m_oefening->setObjectName(QStringLiteral("oefening"));
    m_oefening->addActions(m_choices->kindActions());
    m_oefening->addSeparator();
    m_oefening->addAction(m_choices->hakkenHarder());
    m_aftrek->addAction(m_choices->knownSounds());
    m_ownThemesMenu = m_aftrek->addMenu(QStringLiteral("&Eigen thema's"));
    m_ownThemesMenu->setObjectName(QStringLiteral("eigenThemas"));
    m_own->listIn(m_ownThemesMenu, m_addTheme);
    m_makeTheme = m_aftrek->addAction(QStringLiteral("Thema &maken of wijzigen…"));
    m_makeTheme->setObjectName(QStringLiteral("themaMaken"));
    connect(m_makeTheme, &QAction::triggered, this, [this] {
        if (isEnabled())
            m_own->showEditor();
    });
    m_aftrek->addAction(m_worksheet);
    m_aftrek->addAction(m_groepAction);
    m_windowListSeparator = m_aftrek->addSeparator();
    connect(m_aftrek, &QMenu::aboutToShow, this, &MainFrame::fillWindowList);
}

// The window list: the inner screens that are open, the active one checked.
void MainFrame::fillWindowList()
{
    const QList<QAction *> actions = m_aftrek->actions();
    for (qsizetype i = actions.indexOf(m_windowListSeparator) + 1; i < actions.size(); ++i) {
        m_aftrek->removeAction(actions[i]);
        actions[i]->deleteLater();
    }
    int number = 0;
    for (Screen *screen : m_screens->made()) {
        if (!screen->isVisible())
            continue;
        ++number;
        QAction *item = m_aftrek->addAction(QStringLiteral("&%1 %2").arg(number).arg(InnerScreens::listTitle(*screen)));
        item->setCheckable(true);
        item->setChecked(Screen::activeScreen() == screen);
        connect(item, &QAction::triggered, screen, [screen] { screen->Show(); });
    }
    m_windowListSeparator->setVisible(number > 0);
}

void MainFrame::setThemeStore(std::unique_ptr<ThemeStore> store)
{
    // The worksheet dialog reads through the store it was given.
    delete m_worksheetDialog;
    m_worksheetDialog = nullptr;
    m_own->setStore(std::move(store));
}

bool MainFrame::endIfAsked()
{
    if (!m_endAfterWork)
        return false;
    m_endAfterWork = false;
    endProgram();
    return m_ended;
}

void MainFrame::openOwnTheme(const OwnTheme &theme)
{
    m_own->endTryOut();
    // A window stays bound to its theme for life: another theme gets
    // windows of its own.
    m_windows->setOwnTheme(theme);
    m_lastTheme = theme.name;
    setFrameEnabled(false);
    m_windows->own(currentKind()).asScreen().Show();
    if (WelcomeScreen *welcome = m_screens->existingWelcome())
        welcome->Hide();
    if (ThemeChooser *chooser = m_screens->existingChooser())
        chooser->Hide();
}

void MainFrame::start()
{
    // The load handler runs before the frame is shown, so the welcome screen
    // is laid out inside it already: the first picture that reaches the
    // screen is the finished welcome screen, never the empty frame.
    MDIForm_Load();
    // Without a window manager (a bare X session, a kiosk login) nobody
    // maximizes the frame: it covers the screen's free area itself then.
    if (!windowManagerMaximizes()) {
        if (const QScreen *display = screen())
            setGeometry(display->availableGeometry());
    }
    showMaximized();
}

void MainFrame::MDIForm_Load()
{
    welcomeScreen().Show();
    // The teacher's themes for the chooser are read while the child looks at
    // the welcome screen, once the program has started.
    QTimer::singleShot(300, this, &MainFrame::refreshChooserThemes);
    // With a class, "Wie ben jij?" is made and its pictures drawn while the
    // child looks at the welcome screen, so that it comes at once; without
    // one this is one directory listing and nothing is read.
    QTimer::singleShot(400, m_class.get(), &ClassFlow::prepare);
}

void MainFrame::refreshChooserThemes()
{
    m_chooserThemes->refresh(themeStore());
}

void MainFrame::aftrek2_Click()
{
    // A disabled frame takes no input: its menu and shortcut do nothing then.
    if (!isEnabled())
        return;
    welcomeScreen().Hide();
    themeChooser().Show();
    setFrameEnabled(true);
}

void MainFrame::openWorksheetDialog()
{
    if (!isEnabled())
        return;
    if (!m_worksheetDialog) {
        m_worksheetDialog = new WorksheetDialog(themeStore(), this);
        connect(this, &MainFrame::themesChanged, m_worksheetDialog, &WorksheetDialog::refreshThemes);
    }
    // The class as it is now (the teacher may have changed it since): one
    // directory listing without a class, the class list with one; a child's
    // records are read when she is chosen.
    std::optional<WorksheetClass> group;
    if (classSession().hasClass()) {
        const groep::ClassRead read = classSession().readClass();
        const groep::ClassFolder folder = classSession().folder();
        group = WorksheetClass{read.list.children(),
                               [folder](const groep::Child &child) { return folder.readRecords(child).records; },
                               knownUnits()};
    }
    m_worksheetDialog->setClass(std::move(group));
    if (!m_lastTheme.isEmpty())
        m_worksheetDialog->chooseTheme(m_lastTheme);
    m_worksheetDialog->show();
    m_worksheetDialog->raise();
    m_worksheetDialog->activateWindow();
}

void MainFrame::setClassFolder(const QString &commandLineFolder)
{
    m_class->setClassFolder(commandLineFolder);
}

Screen &MainFrame::screenAfterWelcome()
{
    if (Screen *screen = m_class->whoPlays())
        return *screen;
    return themeChooser();
}

Screen &MainFrame::screenAfterChooser()
{
    // Without a class the design's way: the closing credits, then the end.
    if (Screen *screen = m_class->nextChild())
        return *screen;
    return creditsScreen();
}

bool MainFrame::exerciseAvailable(ThemeId id)
{
    // The word exercise always has its words, and with every unit known
    // every theme has rounds: nothing is made to find that out.
    const ExerciseKind &kind = currentKind();
    if (kind.key == exerciseKinds().constFirst().key || knownUnits().size() >= klanken::allUnits().size())
        return true;
    const auto *sounds = dynamic_cast<const SoundsScreen *>(&m_windows->builtIn(kind, id));
    return !sounds || !sounds->usableWords().isEmpty();
}

void MainFrame::setFrameEnabled(bool enabled)
{
    setEnabled(enabled);
    m_aftrek2->setEnabled(enabled);
    m_makeTheme->setEnabled(enabled);
    m_worksheet->setEnabled(enabled);
    m_groepAction->setEnabled(enabled);
}

bool MainFrame::isFrameEnabled() const
{
    return isEnabled();
}

Screen &MainFrame::welcomeScreen()
{
    return m_screens->welcome();
}

Screen &MainFrame::themeChooser()
{
    return m_screens->chooser();
}

Screen &MainFrame::creditsScreen()
{
    m_class->showPlayerBadge(false);
    return m_screens->credits();
}

Screen &MainFrame::exerciseScreen(ThemeId id)
{
    m_lastTheme = builtInWorksheetName(id);
    return m_windows->builtIn(currentKind(), id).asScreen();
}

Screen *MainFrame::existingScreen(const QString &objectName) const
{
    if (Screen *screen = m_screens->find(objectName))
        return screen;
    ExerciseWindow *window = m_windows->find(objectName);
    return window ? &window->asScreen() : nullptr;
}

void MainFrame::endProgram()
{
    if (m_ended)
        return;
    // The program ends only when no theme the teacher is making would be
    // lost; "Annuleren" or a failed save keeps the program and her work.
    if (!m_own->workIsSafe()) {
        // Her theme was not saved (she cancelled, or saving failed): the
        // program stays, with the theme chooser back when the closing
        // screen had already gone.
        const auto shown = [](const Screen *screen) { return screen && screen->isVisible(); };
        const bool screenShown = shown(m_screens->existingWelcome()) || shown(m_screens->existingChooser())
                                 || shown(m_screens->existingCredits()) || m_windows->visible();
        if (!screenShown)
            themeChooser().Show();
        return;
    }
    m_ended = true;
    m_windows->hideAll();
    hide();
    m_endHandler();
}

void MainFrame::closeEvent(QCloseEvent *event)
{
    // During slow work the work is stopped first; the program ends as soon
    // as it has (see endIfAsked()).
    if (backgroundWorkRunning()) {
        m_endAfterWork = true;
        stopBackgroundWork();
        event->ignore();
        return;
    }
    // Closing the frame through the window manager ends the program at once,
    // unless a theme the teacher is making could not be saved.
    endProgram();
    if (m_ended)
        event->accept();
    else
        event->ignore();
}

void MainFrame::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // A click on the disabled frame must not leave the child typing into a
    // window that takes no input: hand the activation back to the open
    // exercise screen.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !isEnabled()) {
        QTimer::singleShot(0, this, [this] {
            if (ExerciseWindow *open = m_windows->visible()) {
                open->asScreen().raise();
                open->asScreen().activateWindow();
            }
        });
    }
}

}  // namespace tobbelwerk
