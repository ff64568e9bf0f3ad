/*
 * Counts the checks a child makes of one word and turns each check into a record. wordChosen
 * resets the count, the said-again flag and the timer; the other calls act only once a word is
 * set. Each check is counted even without a recorder; with one, the record is cut to the groep
 * limits and handed on.
 */
#include "wordchecks.h"

#include "groep/limits.h"

#include <QDateTime>

namespace tobbelwerk {

void WordChecks::setRecorder(groep::CheckRecorder *recorder, bool ownTheme, const QString &themeName)
{
    m_recorder = recorder;
    m_ownTheme = ownTheme;
    m_theme = themeName;
}

void WordChecks::wordChosen(const QString &word)
{
    m_word = word;
    m_checks = 0;
    m_saidAgain = false;
    m_sinceChosen.start();
}

void WordChecks::wordSaidAgain()
{
    if (!m_word.isEmpty())
        m_saidAgain = true;
}

void WordChecks::checked(const QString &answer, bool right)
{
    if (m_word.isEmpty())
        return;
    // Capped at kMaxAttempt: later checks repeat that number.
    m_checks = qMin(m_checks + 1, groep::kMaxAttempt);
    if (!m_recorder)
        return;
    groep::CheckRecord record;
    record.when = QDateTime::currentDateTime();
    record.ownTheme = m_ownTheme;
    record.theme = m_theme.left(groep::kMaxThemeNameLength);
    record.word = m_word.left(groep::kMaxWordLength);
    record.answer = answer.left(groep::kMaxAnswerLength);
    record.right = right;
    record.attempt = m_checks;
    record.milliseconds = qBound<qint64>(0, m_sinceChosen.elapsed(), groep::kMaxMilliseconds);
    record.listenedAgain = m_saidAgain;
    record.exercise = m_exercise;
    // Returns at once: the recorder writes on a thread of its own.
    m_recorder->record(std::move(record));
}

}  // namespace tobbelwerk
