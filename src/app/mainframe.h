#pragma once
// The main frame MDIForm2: the program's main window, maximized, with one
// menu ("OPENEN " with "Basis", Ctrl+S). It owns every screen: the welcome
// screen, the theme chooser and the credits screen live inside its client
// area; the five exercise screens are windows of their own that stay above
// it. The frame is disabled exactly while an exercise screen is open.

#include "platform/navigator.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace tobbelwerk {

class WelcomeScreen;
class ThemeChooser;
class CreditsScreen;
class ExerciseScreen;

class MainFrame : public QMainWindow, public Navigator
{
    Q_OBJECT
public:
    MainFrame();
    ~MainFrame() override;

    // Runs the load handler, then opens the frame maximized (covering the
    // screen by itself where no window manager would maximize it).
    void start();

    void MDIForm_Load();
    void aftrek2_Click();

    QMenu *aftrek() const { return m_aftrek; }
    QAction *aftrek2() const { return m_aftrek2; }

    // Navigator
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

    // What ending the program does; quitting the event loop unless replaced.
    void setEndHandler(std::function<void()> handler) { m_endHandler = std::move(handler); }
    bool hasEnded() const { return m_ended; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createActions();
    void createMenus();
    void fillWindowList();
    ExerciseScreen *openExerciseScreen() const;

    QWidget *m_client = nullptr;
    QMenu *m_aftrek = nullptr;
    QAction *m_aftrek2 = nullptr;
    QAction *m_windowListSeparator = nullptr;

    WelcomeScreen *m_welcome = nullptr;
    ThemeChooser *m_chooser = nullptr;
    CreditsScreen *m_credits = nullptr;
    std::array<std::unique_ptr<ExerciseScreen>, kThemeCount> m_exercises;

    std::function<void()> m_endHandler;
    bool m_ended = false;
};

}  // namespace tobbelwerk
