/*
 * Makes each inner screen the first time it is asked for, as a child of the client area, titles it
 * and keeps it in its own member for the rest of the run. The chooser and "Wie ben jij?" announce
 * their making through a signal, so whoever answers them connects once. made() gathers the screens
 * made so far in window-list order, and find() searches only those.
 */
#include "innerscreens.h"

#include "shell/creditsscreen.h"
#include "shell/themechooser.h"
#include "shell/welcomescreen.h"
#include "shell/wiebenjijscreen.h"
#include "themes/pictures.h"

namespace tobbelwerk {

namespace {
// A new screen's title, for the window list and the screen reader.
void title(Screen &screen)
{
    // Both titles come from listTitle, which reads objectName, so an object name set only after
    // this call would leave them stale.
    screen.setWindowTitle(InnerScreens::listTitle(screen));
    screen.setAccessibleName(InnerScreens::listTitle(screen));
}
}  // namespace

InnerScreens::InnerScreens(Navigator &navigator, QWidget *client, QObject *parent)
    : QObject(parent), m_navigator(navigator), m_client(client)
{}

QString InnerScreens::listTitle(const Screen &screen)
{
    const QString name = screen.objectName();
    // For example, "frmSplash" becomes "Kies een thema"; any name not listed here is returned
    // unchanged as its own title.
    if (name == u"frmmecenaat1")
        return QStringLiteral("Welkom");
    if (name == u"frmSplash")
        return QStringLiteral("Kies een thema");
    if (name == u"frminfo")
        return QStringLiteral("Tot ziens");
    if (name == u"frmWieBenJij")
        return QStringLiteral("Wie ben jij?");
    return name;
}

WelcomeScreen &InnerScreens::welcome()
{
    // Only the first call makes the screen; every later call returns the same object.
    if (!m_welcome) {
        m_welcome = new WelcomeScreen(m_navigator, m_client);
        title(*m_welcome);
        m_welcome->setWindowIcon(pictureIcon(PictureId::Wizard));
    }
    return *m_welcome;
}

ThemeChooser &InnerScreens::chooser()
{
    if (!m_chooser) {
        m_chooser = new ThemeChooser(m_navigator, m_client);
        title(*m_chooser);
        // This is emitted only when the screen is made, after it is titled, so a receiver connects
        // to the new chooser exactly once.
        emit chooserMade(*m_chooser);
    }
    return *m_chooser;
}

CreditsScreen &InnerScreens::credits()
{
    if (!m_credits) {
        m_credits = new CreditsScreen(m_navigator, m_client);
        title(*m_credits);
    }
    return *m_credits;
}

WieBenJijScreen &InnerScreens::wieBenJij()
{
    if (!m_wieBenJij) {
        m_wieBenJij = new WieBenJijScreen(m_navigator, m_client);
        title(*m_wieBenJij);
        emit wieBenJijMade(*m_wieBenJij);
    }
    return *m_wieBenJij;
}

QList<Screen *> InnerScreens::made() const
{
    QList<Screen *> screens;
    // This is the window-list order (welcome, Wie ben jij?, chooser, credits), not the order the
    // members are declared in. The casts give the initializer list a single element type.
    for (Screen *screen : {static_cast<Screen *>(m_welcome), static_cast<Screen *>(m_wieBenJij),
                           static_cast<Screen *>(m_chooser), static_cast<Screen *>(m_credits)}) {
        if (screen)
            screens.append(screen);
    }
    return screens;
}

Screen *InnerScreens::find(const QString &objectName) const
{
    // The first screen with that object name wins; it returns nullptr when none matches or none
    // has been made yet.
    for (Screen *screen : made()) {
        if (screen->objectName() == objectName)
            return screen;
    }
    return nullptr;
}

}  // namespace tobbelwerk
