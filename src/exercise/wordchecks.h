#pragma once
// What an exercise screen records of each press of its check button: the
// word the child is on, when she chose it, how many checks she made of it
// and whether she had it said again. Every exercise screen keeps one and
// tells it four things (a word chosen, the word said again, a check, the
// recorder and theme from the frame); the record goes to the recorder it is
// handed, which knows who plays and where the class keeps it. Without a
// recorder nothing is kept.

#include "groep/recorder.h"

#include <QElapsedTimer>
#include <QString>

namespace tobbelwerk {

class WordChecks
{
public:
    // `recorder` nullptr: nothing is recorded (no class). `themeName` is the
    // theme as the teacher knows it ("familie", or her own theme's name).
    void setRecorder(groep::CheckRecorder *recorder, bool ownTheme, const QString &themeName);
    groep::CheckRecorder *recorder() const { return m_recorder; }
    // Which exercise the records are of (groep::exercises; the word
    // exercise unless set).
    void setExercise(const QString &name) { m_exercise = name; }
    const QString &exercise() const { return m_exercise; }

    // The child chose `word` (a..z): a new count of checks starts.
    void wordChosen(const QString &word);
    // She had the word said again (a click on its picture or written word).
    void wordSaidAgain();
    // She pressed the check with `answer` in the box. Nothing is recorded
    // before a word was chosen.
    void checked(const QString &answer, bool right);

    const QString &word() const { return m_word; }
    int checks() const { return m_checks; }

private:
    groep::CheckRecorder *m_recorder = nullptr;
    bool m_ownTheme = false;
    QString m_theme;
    QString m_exercise = groep::exercises::schrijven;

    QString m_word;
    int m_checks = 0;
    bool m_saidAgain = false;
    QElapsedTimer m_sinceChosen;  // monotonic: a clock set back does not make negative seconds
};

}  // namespace tobbelwerk
