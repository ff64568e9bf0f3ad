#include "classflow.h"

#include "exercisewindows.h"
#include "groep/classsession.h"
#include "groep/signs.h"
#include "groepwindow.h"
#include "innerscreens.h"
#include "platform/navigator.h"
#include "shell/themechooser.h"
#include "shell/wiebenjijscreen.h"
#include "sound/builtinclips.h"
#include "sound/speaker.h"
#include "themes/pictures.h"

namespace tobbelwerk {

namespace {
// A child as "Wie ben jij?" and the badge show her.
ChildSign childSign(const groep::Child &child)
{
    const std::optional<groep::Sign> sign = groep::signForWord(child.sign);
    const std::optional<PictureId> id = sign ? pictureNamed(sign->pictureName) : std::optional<PictureId>();
    return {child.id, child.name, id.value_or(PictureId::Star)};
}
}  // namespace

ClassFlow::ClassFlow(Navigator &navigator, InnerScreens &screens, Speaker &speaker, ExerciseWindows &windows,
                     QWidget *frame)
    : m_navigator(navigator), m_screens(screens), m_speaker(speaker), m_windows(windows), m_frame(frame),
      m_session(std::make_unique<groep::ClassSession>())
{
    m_windows.setRecorder(m_session.get());
    m_windows.playerHistory = [this]() -> const QList<groep::CheckRecord> * {
        return m_session->player() ? &m_session->playerHistory() : nullptr;
    };
    connect(&m_screens, &InnerScreens::wieBenJijMade, this, [this](WieBenJijScreen &screen) {
        connect(&screen, &WieBenJijScreen::childChosen, this, &ClassFlow::choosePlayer);
        connect(&screen, &Screen::activated, this, [this] { showPlayerBadge(false); });
    });
}

ClassFlow::~ClassFlow() = default;

void ClassFlow::setClassFolder(const QString &commandLineFolder)
{
    // The teacher's window holds the session it was made with.
    delete m_groepWindow;
    m_groepWindow = nullptr;
    m_session = std::make_unique<groep::ClassSession>(commandLineFolder);
    // The windows hold the session they were handed.
    m_windows.setRecorder(m_session.get());
}

WieBenJijScreen &ClassFlow::wieBenJijScreen()
{
    WieBenJijScreen &screen = m_screens.wieBenJij();
    QList<ChildSign> signs;
    const groep::ClassRead read = m_session->readClass();
    for (const groep::Child &child : read.list.children())
        signs.append(childSign(child));
    screen.setChildren(signs);
    return screen;
}

void ClassFlow::prepare()
{
    const WieBenJijScreen *shown = m_screens.existingWieBenJij();
    if (m_session->hasClass() && (!shown || !shown->isVisible()))
        wieBenJijScreen();
}

Screen *ClassFlow::whoPlays()
{
    // One directory listing; the class itself is read only when there is one.
    if (!m_session->hasClass())
        return nullptr;
    WieBenJijScreen &screen = wieBenJijScreen();
    return screen.signButtons().isEmpty() ? nullptr : &screen;
}

Screen *ClassFlow::nextChild()
{
    Screen *screen = whoPlays();
    if (!screen)
        return nullptr;
    // The child who played is done; nothing is recorded until the next one
    // has found her picture, and the question is said for her.
    m_session->setPlayer(std::nullopt);
    showPlayerBadge(false);
    m_speaker.say(builtInClip(QStringLiteral("zin/wiebenjij")));
    return screen;
}

void ClassFlow::askWhoPlays()
{
    if (!m_navigator.isFrameEnabled())
        return;
    if (ThemeChooser *chooser = m_screens.existingChooser())
        chooser->Hide();
    wieBenJijScreen().Show();
    m_speaker.say(builtInClip(QStringLiteral("zin/wiebenjij")));
}

void ClassFlow::choosePlayer(const QString &childId)
{
    const groep::ClassRead read = m_session->readClass();
    const groep::Child *child = read.list.find(childId);
    if (!child)
        return;
    m_session->setPlayer(*child);
    if (!m_badge) {
        m_badge = new PlayerBadge(m_navigator.clientArea());
        m_badge->hide();
        connect(m_badge, &PlayerBadge::clicked, this, &ClassFlow::askWhoPlays);
    }
    m_badge->setChild(childSign(*child));
    if (WieBenJijScreen *screen = m_screens.existingWieBenJij())
        screen->Hide();
    m_navigator.themeChooser().Show();
    showPlayerBadge(true);
}

void ClassFlow::showPlayerBadge(bool shown)
{
    if (!m_badge)
        return;
    m_badge->setVisible(shown && m_session->player().has_value());
    m_badge->raise();
}

// The class changed in the teacher's window: a child who was removed plays
// no longer, and "Wie ben jij?" is read again when next shown.
void ClassFlow::classChanged()
{
    const std::optional<groep::Child> &player = m_session->player();
    if (!player) {
        // A class made or imported while the chooser waits: the children
        // find their pictures at once, not from the next start.
        ThemeChooser *chooser = m_screens.existingChooser();
        if (chooser && chooser->isVisible() && m_session->hasClass()) {
            WieBenJijScreen &screen = wieBenJijScreen();
            if (!screen.signButtons().isEmpty()) {
                chooser->Hide();
                screen.Show();
            }
        }
        return;
    }
    const groep::ClassRead read = m_session->readClass();
    const groep::Child *still = read.list.find(player->id);
    if (!still) {
        m_session->setPlayer(std::nullopt);
        showPlayerBadge(false);
        return;
    }
    m_session->setPlayer(*still);
    if (m_badge)
        m_badge->setChild(childSign(*still));
}

void ClassFlow::openGroepWindow()
{
    if (!m_navigator.isFrameEnabled())
        return;
    if (!m_groepWindow) {
        m_groepWindow = new GroepWindow(*m_session, m_frame);
        connect(m_groepWindow, &GroepWindow::classChanged, this, &ClassFlow::classChanged);
        connect(m_groepWindow, &GroepWindow::folderChanged, this, [this] {
            m_session->folderChanged();
            showPlayerBadge(false);
        });
    }
    m_groepWindow->reload();
    m_groepWindow->show();
    m_groepWindow->raise();
    m_groepWindow->activateWindow();
}

}  // namespace tobbelwerk
