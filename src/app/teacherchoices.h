#pragma once
// The teacher's choices in the frame's menu that the program remembers:
// "Geluid" (the speaker muted or not), "Klanken na een goed antwoord", the
// kind of exercise the theme buttons open ("Oefening"), "Hakken zonder
// aantal vakjes" and "Bekende klanken…". Each is read from the settings at
// start (a missing or damaged value means its default), kept when she
// changes it, and handed to every exercise window.

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>

class QAction;
class QWidget;

namespace tobbelwerk {

class ExerciseWindows;
class Speaker;
struct ExerciseKind;

class TeacherChoices : public QObject
{
    Q_OBJECT
public:
    // `frame`: owner of the actions and parent of the dialog; its menu
    // takes no choice while it is disabled.
    TeacherChoices(Speaker &speaker, ExerciseWindows &windows, QWidget *frame);

    QAction *geluid() const { return m_geluid; }
    QAction *klanken() const { return m_klanken; }
    // One per row of the table of kinds, in its order.
    const QList<QAction *> &kindActions() const { return m_kindActions; }
    QAction *kindAction(const QString &key) const;
    const ExerciseKind &currentKind() const;
    QAction *hakkenHarder() const { return m_hakkenHarder; }
    QAction *knownSounds() const { return m_knownSounds; }

    // --stil: no sound for this run; the remembered choice stays as it is.
    void startSilent();

    const QStringList &knownUnits() const { return m_knownUnits; }
    void setKnownUnits(const QStringList &units);

    // How the teacher is told that a choice could not be kept.
    std::function<void(const QString &message)> tell;

private:
    // Remembers a choice made in the menu; tells the teacher when it cannot.
    void keep(const QString &key, const QVariant &value);
    // The choices, handed to every exercise window.
    void optionsChanged();

    Speaker &m_speaker;
    ExerciseWindows &m_windows;
    QWidget *m_frame;
    QAction *m_geluid = nullptr;
    QAction *m_klanken = nullptr;
    QList<QAction *> m_kindActions;
    QAction *m_hakkenHarder = nullptr;
    QAction *m_knownSounds = nullptr;
    QStringList m_knownUnits;
};

}  // namespace tobbelwerk
