#pragma once
// The screens inside the frame's client area: the welcome screen, "Wie ben
// jij?", the theme chooser and the closing credits. Each is made the first
// time it is asked for, titled as the frame's window list names it, and kept
// for the rest of the run.

#include <QList>
#include <QObject>
#include <QString>

class QWidget;

namespace tobbelwerk {

class CreditsScreen;
class Navigator;
class Screen;
class ThemeChooser;
class WelcomeScreen;
class WieBenJijScreen;

class InnerScreens : public QObject
{
    Q_OBJECT
public:
    // `client`: the frame's client area, parent of every screen here.
    InnerScreens(Navigator &navigator, QWidget *client, QObject *parent = nullptr);

    WelcomeScreen &welcome();
    ThemeChooser &chooser();
    CreditsScreen &credits();
    WieBenJijScreen &wieBenJij();

    // The screens made so far (nullptr for one not made yet).
    WelcomeScreen *existingWelcome() const { return m_welcome; }
    ThemeChooser *existingChooser() const { return m_chooser; }
    CreditsScreen *existingCredits() const { return m_credits; }
    WieBenJijScreen *existingWieBenJij() const { return m_wieBenJij; }
    // Those made, in the order of the window list.
    QList<Screen *> made() const;
    Screen *find(const QString &objectName) const;

    // The name the window list shows for a screen.
    static QString listTitle(const Screen &screen);

signals:
    // A screen was just made; whoever answers its signals connects here.
    void chooserMade(tobbelwerk::ThemeChooser &chooser);
    void wieBenJijMade(tobbelwerk::WieBenJijScreen &screen);

private:
    Navigator &m_navigator;
    QWidget *m_client;
    WelcomeScreen *m_welcome = nullptr;
    ThemeChooser *m_chooser = nullptr;
    CreditsScreen *m_credits = nullptr;
    WieBenJijScreen *m_wieBenJij = nullptr;
};

}  // namespace tobbelwerk
