#include "progress.h"

#include <QSet>

#include <algorithm>

namespace tobbelwerk::groep {

QString masteryRuleText()
{
    return QStringLiteral("Een letter is gekend als het kind van de laatste %1 woorden met die letter er minstens %2 "
                          "in één keer goed schreef.")
        .arg(kMasteryWindow)
        .arg(kMasteryNeeded);
}

void sortByTime(QList<CheckRecord> &records)
{
    std::stable_sort(records.begin(), records.end(),
                     [](const CheckRecord &a, const CheckRecord &b) { return a.when < b.when; });
}

LetterStates letterStates(QList<CheckRecord> history)
{
    sortByTime(history);
    LetterStates states;
    states.fill(LetterState::NotPractised);
    // Per letter, the outcomes of the last first checks, newest last.
    std::array<QList<bool>, 26> firstTries;
    for (const CheckRecord &record : history) {
        std::array<bool, 26> inWord{};
        for (QChar c : record.word) {
            const char16_t u = c.toLower().unicode();
            if (u >= u'a' && u <= u'z')
                inWord[u - u'a'] = true;
        }
        for (int letter = 0; letter < 26; ++letter) {
            if (!inWord[letter])
                continue;
            if (states[letter] == LetterState::NotPractised)
                states[letter] = LetterState::Practising;
            if (record.attempt != 1)
                continue;
            QList<bool> &tries = firstTries[letter];
            tries.append(record.right);
            if (tries.size() > kMasteryWindow)
                tries.removeFirst();
        }
    }
    for (int letter = 0; letter < 26; ++letter) {
        if (firstTries[letter].count(true) >= kMasteryNeeded)
            states[letter] = LetterState::Mastered;
    }
    return states;
}

ChildSummary summarise(QList<CheckRecord> history)
{
    sortByTime(history);
    ChildSummary summary;
    QSet<QDate> days;
    QSet<QString> themes;
    QSet<QString> words;
    for (const CheckRecord &record : history) {
        ++summary.checks;
        if (record.attempt == 1) {
            ++summary.words;
            if (record.right)
                ++summary.rightFirstTime;
        }
        const QDate day = record.when.date();
        if (!days.contains(day)) {
            days.insert(day);
            summary.days.append(day);
        }
        if (!themes.contains(record.theme)) {
            themes.insert(record.theme);
            summary.themes.append(record.theme);
        }
        if (!words.contains(record.word)) {
            words.insert(record.word);
            summary.wordsPractised.append(record.word);
        }
    }
    std::sort(summary.days.begin(), summary.days.end());
    return summary;
}

}  // namespace tobbelwerk::groep
