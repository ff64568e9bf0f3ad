#pragma once
// The class around the children's screens: the session that knows who plays
// and records her checks, "Wie ben jij?" filled with the class as read now,
// the chosen child's picture in the frame's corner while she plays, and the
// teacher's window "Groep en voortgang". Without a class the children's way
// is the design's: nothing here shows.

#include <QObject>
#include <QString>

#include <memory>

class QWidget;

namespace tobbelwerk {
namespace groep {
class ClassSession;
}

class ExerciseWindows;
class GroepWindow;
class InnerScreens;
class Navigator;
class PlayerBadge;
class Screen;
class Speaker;
class WieBenJijScreen;

class ClassFlow : public QObject
{
    Q_OBJECT
public:
    // `frame`: parent of the teacher's window; the exercise windows record
    // through the session.
    ClassFlow(Navigator &navigator, InnerScreens &screens, Speaker &speaker, ExerciseWindows &windows, QWidget *frame);
    ~ClassFlow() override;

    // --groep-map for this run; the teacher's window made before goes.
    void setClassFolder(const QString &commandLineFolder);
    groep::ClassSession &session() const { return *m_session; }

    // "Wie ben jij?", filled with the class as read now.
    WieBenJijScreen &wieBenJijScreen();
    // Makes and fills "Wie ben jij?" ahead, while nobody looks at it (one
    // directory listing without a class).
    void prepare();
    // With a class whose children have pictures: "Wie ben jij?", else
    // nullptr. nextChild() also ends the turn of the child who played.
    Screen *whoPlays();
    Screen *nextChild();

    // A child touched her picture: she plays now, on the theme chooser.
    void choosePlayer(const QString &childId);
    PlayerBadge *playerBadge() const { return m_badge; }
    void showPlayerBadge(bool shown);

    // "Groep en voortgang…", made on first use and read again.
    void openGroepWindow();
    GroepWindow *groepWindow() const { return m_groepWindow; }

private:
    void classChanged();
    void askWhoPlays();

    Navigator &m_navigator;
    InnerScreens &m_screens;
    Speaker &m_speaker;
    ExerciseWindows &m_windows;
    QWidget *m_frame;
    std::unique_ptr<groep::ClassSession> m_session;
    PlayerBadge *m_badge = nullptr;
    GroepWindow *m_groepWindow = nullptr;
};

}  // namespace tobbelwerk
