#include "mainframe.h"

#include "exercise/exerciselayout.h"
#include "exercise/exercisescreen.h"
#include "platform/twips.h"
#include "platform/windowmanager.h"
#include "shell/creditsscreen.h"
#include "shell/themechooser.h"
#include "shell/welcomescreen.h"
#include "themes/pictures.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace tobbelwerk {

namespace {
constexpr unsigned int kClientColour = 0x008AE2EA;  // RGB 234, 226, 138
constexpr int kRestoredClientWidth = 9930;           // twips
constexpr int kRestoredClientHeight = 6825;

// Names the window list shows for the screens inside the frame.
QString listTitle(const QObject *screen)
{
    const QString name = screen->objectName();
    if (name == u"frmmecenaat1")
        return QStringLiteral("Welkom");
    if (name == u"frmSplash")
        return QStringLiteral("Kies een thema");
    if (name == u"frminfo")
        return QStringLiteral("Tot ziens");
    return name;
}
}  // namespace

MainFrame::MainFrame()
{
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

    createActions();
    createMenus();

    // Restored size and place: the client area 9930 x 6825 twips, centred.
    resize(toPixels(kRestoredClientWidth), toPixels(kRestoredClientHeight) + menuBar()->sizeHint().height());
    if (const QScreen *display = QGuiApplication::primaryScreen())
        move(display->geometry().center() - rect().center());

    m_endHandler = [] { QCoreApplication::exit(0); };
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
}

void MainFrame::createMenus()
{
    m_aftrek = menuBar()->addMenu(QStringLiteral("OPENEN "));
    m_aftrek->setObjectName(QStringLiteral("aftrek"));
    m_aftrek->addAction(m_aftrek2);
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
    for (Screen *screen : {static_cast<Screen *>(m_welcome), static_cast<Screen *>(m_chooser),
                           static_cast<Screen *>(m_credits)}) {
        if (!screen || !screen->isVisible())
            continue;
        ++number;
        QAction *item = m_aftrek->addAction(QStringLiteral("&%1 %2").arg(number).arg(listTitle(screen)));
        item->setCheckable(true);
        item->setChecked(Screen::activeScreen() == screen);
        connect(item, &QAction::triggered, screen, [screen] { screen->Show(); });
    }
    m_windowListSeparator->setVisible(number > 0);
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

void MainFrame::setFrameEnabled(bool enabled)
{
    setEnabled(enabled);
    m_aftrek2->setEnabled(enabled);
}

bool MainFrame::isFrameEnabled() const
{
    return isEnabled();
}

Screen &MainFrame::welcomeScreen()
{
    if (!m_welcome) {
        m_welcome = new WelcomeScreen(*this, m_client);
        m_welcome->setWindowTitle(listTitle(m_welcome));
        m_welcome->setAccessibleName(listTitle(m_welcome));
        m_welcome->setWindowIcon(pictureIcon(PictureId::Wizard));
    }
    return *m_welcome;
}

Screen &MainFrame::themeChooser()
{
    if (!m_chooser) {
        m_chooser = new ThemeChooser(*this, m_client);
        m_chooser->setWindowTitle(listTitle(m_chooser));
        m_chooser->setAccessibleName(listTitle(m_chooser));
    }
    return *m_chooser;
}

Screen &MainFrame::creditsScreen()
{
    if (!m_credits) {
        m_credits = new CreditsScreen(*this, m_client);
        m_credits->setWindowTitle(listTitle(m_credits));
        m_credits->setAccessibleName(listTitle(m_credits));
    }
    return *m_credits;
}

Screen &MainFrame::exerciseScreen(ThemeId id)
{
    auto &slot = m_exercises.at(static_cast<std::size_t>(id));
    if (!slot) {
        // A window of its own, not a child of the frame: disabling the frame
        // must not disable it. It is marked as belonging to the frame so the
        // window manager keeps it above the frame and gives it no task-bar
        // entry.
        slot = std::make_unique<ExerciseScreen>(theme(id), exerciseLayout(id), *this);
        slot->setWindowIcon(windowIcon());
        slot->winId();
        winId();
        if (QWindow *window = slot->windowHandle())
            window->setTransientParent(windowHandle());
    }
    return *slot;
}

Screen *MainFrame::existingScreen(const QString &objectName) const
{
    for (Screen *screen : {static_cast<Screen *>(m_welcome), static_cast<Screen *>(m_chooser),
                           static_cast<Screen *>(m_credits)}) {
        if (screen && screen->objectName() == objectName)
            return screen;
    }
    for (const auto &exercise : m_exercises) {
        if (exercise && exercise->objectName() == objectName)
            return exercise.get();
    }
    return nullptr;
}

ExerciseScreen *MainFrame::openExerciseScreen() const
{
    for (const auto &exercise : m_exercises) {
        if (exercise && exercise->isVisible())
            return exercise.get();
    }
    return nullptr;
}

void MainFrame::endProgram()
{
    if (m_ended)
        return;
    m_ended = true;
    for (const auto &exercise : m_exercises) {
        if (exercise)
            exercise->hide();
    }
    hide();
    m_endHandler();
}

void MainFrame::closeEvent(QCloseEvent *event)
{
    // Closing the frame through the window manager ends the program at once.
    event->accept();
    endProgram();
}

void MainFrame::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // A click on the disabled frame must not leave the child typing into a
    // window that takes no input: hand the activation back to the open
    // exercise screen.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !isEnabled()) {
        QTimer::singleShot(0, this, [this] {
            if (ExerciseScreen *open = openExerciseScreen()) {
                open->raise();
                open->activateWindow();
            }
        });
    }
}

}  // namespace tobbelwerk
