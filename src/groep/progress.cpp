/*
 * Works out from a child's check records, sorted by time, a tally per unit for writing and for
 * hearing, and reads a state from each tally. childProgress fills the tallies and collects her
 * last wrong answers. unitsInState, unitsToPractise and whoNeedsHelp read those tallies in an
 * order from classOrder. summarise counts the figures of her page straight from the records.
 */
#include "progress.h"

#include "klanken/klanken.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace tobbelwerk::groep {

QString masteryRuleText()
{
    // The first placeholder is filled with the window and the second with the number of right
    // tries it needs.
    return QStringLiteral("Een klank is gekend als het kind hem de laatste %1 keer dat hij voorkwam, minstens %2 keer "
                          "in \u00e9\u00e9n keer goed had.")
        .arg(kMasteryWindow)
        .arg(kMasteryNeeded);
}

QString helpRuleText()
{
    return QStringLiteral("Hulp nodig: het kind oefende de klank al minstens %1 keer en kent hem nog niet.")
        .arg(kHelpAfterTries);
}

void sortByTime(QList<CheckRecord> &records)
{
    // Comparing two QDateTimes works out both instants each time; the
    // instants are worked out once, and a history read in order (the usual
    // case) is left as it is.
    std::vector<std::pair<qint64, qsizetype>> keys;
    // Each key pairs a record's instant with its index, so the records are moved once in the new
    // order.
    keys.reserve(std::size_t(records.size()));
    bool inOrder = true;
    for (qsizetype i = 0; i < records.size(); ++i) {
        keys.emplace_back(records.at(i).when.toMSecsSinceEpoch(), i);
        // Equal instants count as in order, so a history that only has ties is left untouched.
        inOrder = inOrder && (i == 0 || keys[std::size_t(i - 1)].first <= keys.back().first);
    }
    if (inOrder)
        return;
    // Comparing instants only, the stable sort keeps records of the same moment in their old
    // order.
    std::stable_sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<CheckRecord> sorted;
    sorted.reserve(records.size());
    for (const auto &[when, index] : keys)
        sorted.append(std::move(records[index]));
    records = std::move(sorted);
}

UnitState UnitTally::state() const
{
    // For example, recent right, wrong, right, right, right gives 4 of 5, which is Mastered; with
    // 3 right the unit is Practising.
    if (recentRight() >= kMasteryNeeded)
        return UnitState::Mastered;
    return practised ? UnitState::Practising : UnitState::NotPractised;
}

UnitState ChildProgress::state(UnitView which, const QString &unit) const
{
    const QHash<QString, UnitTally> &tallies = view(which);
    const auto found = tallies.constFind(unit);
    // A unit with no tally in this view counts as not practised.
    return found == tallies.constEnd() ? UnitState::NotPractised : found->state();
}

ChildProgress childProgress(QList<CheckRecord> history)
{
    sortByTime(history);
    ChildProgress progress;
    // These point into the local `history`, which outlives the loop that reads them.
    QList<const CheckRecord *> wrong;
    for (const CheckRecord &record : history) {
        const RecordEvidence evidence = evidenceOf(record);
        if (!evidence.readable) {
            ++progress.unreadable;
            continue;
        }
        // Only readable records can be listed as wrong answers.
        if (!record.right)
            wrong << &record;
        QHash<QString, UnitTally> &tallies = evidence.view == UnitView::Writing ? progress.writing : progress.hearing;
        // A unit twice in one word (the k's of kikker) is one try of that
        // unit, right when every one of them is.
        for (qsizetype u = 0; u < evidence.units.size(); ++u) {
            const UnitEvidence &unit = evidence.units.at(u);
            bool seenBefore = false;
            bool right = unit.right;
            for (qsizetype other = 0; other < evidence.units.size(); ++other) {
                if (evidence.units.at(other).unit != unit.unit)
                    continue;
                // In kikker, the k at index 2 finds the one at 0 and is skipped, while the k at 0
                // becomes one try that is right only when both k's are right.
                seenBefore = seenBefore || other < u;
                right = right && evidence.units.at(other).right;
            }
            if (seenBefore)
                continue;
            UnitTally &tally = tallies[unit.unit];
            tally.practised = true;
            // Since the records are sorted, lastSeen ends as the newest record with the unit, of
            // any attempt.
            tally.lastSeen = record.when;
            // Later attempts mark the unit practised but never count towards firstTries or
            // mastery.
            if (record.attempt != 1)
                continue;
            ++tally.firstTries;
            tally.recent.append(right);
            // The window slides, so only the last kMasteryWindow first tries decide mastery.
            if (tally.recent.size() > kMasteryWindow)
                tally.recent.removeFirst();
        }
    }
    // Walking backwards lists the newest wrong answers first and stops after kWrongAnswersShown.
    for (qsizetype i = wrong.size() - 1; i >= 0 && progress.lastWrong.size() < kWrongAnswersShown; --i) {
        const CheckRecord &record = *wrong.at(i);
        progress.lastWrong << WrongAnswer{record.when, record.exercise, record.word, record.answer, wrongUnits(record)};
    }
    return progress;
}

QStringList classOrder(const QStringList &knownUnits)
{
    QStringList known;
    QStringList others;
    // Units outside introductionGroups never appear, and known units follow the group order, not
    // the order of knownUnits.
    for (const QStringList &group : klanken::introductionGroups()) {
        for (const QString &unit : group)
            (knownUnits.contains(unit) ? known : others) << unit;
    }
    return known + others;
}

QStringList unitsInState(const ChildProgress &progress, UnitView view, UnitState state, const QStringList &order)
{
    QStringList units;
    for (const QString &unit : order) {
        if (progress.state(view, unit) == state)
            units << unit;
    }
    return units;
}

QStringList unitsToPractise(const ChildProgress &progress, const QStringList &order, int count)
{
    QList<const QString *> practising;
    for (const QString &unit : order) {
        if (progress.state(UnitView::Writing, unit) == UnitState::Practising)
            practising << &unit;
    }
    // Share right as a fraction right/tries; no first try yet counts as 0.
    const auto share = [&progress](const QString *unit) {
        // A unit in the Practising state always has a writing tally, because only a tally gives a
        // state other than NotPractised.
        const UnitTally &tally = *progress.writing.constFind(*unit);
        // A unit with only later attempts has an empty window and counts as 0 of 1.
        return std::pair<qint64, qint64>(tally.recentRight(), std::max<qsizetype>(tally.recent.size(), 1));
    };
    std::stable_sort(practising.begin(), practising.end(), [&share](const QString *a, const QString *b) {
        const auto [rightA, triesA] = share(a);
        const auto [rightB, triesB] = share(b);
        // Cross-multiplying avoids division: for 1/2 against 2/5, 1 * 5 < 2 * 2 is false and 2 * 2
        // < 1 * 5 is true, so the unit at 2/5 comes first.
        return rightA * triesB < rightB * triesA;
    });
    QStringList units;
    // A count of zero or less gives an empty list.
    for (qsizetype i = 0; i < practising.size() && i < count; ++i)
        units << *practising.at(i);
    return units;
}

QList<HelpNeeded> whoNeedsHelp(const QList<QPair<QString, const ChildProgress *>> &children, UnitView view,
                               const QStringList &order)
{
    QList<HelpNeeded> help;
    for (const QString &unit : order) {
        HelpNeeded entry{unit, {}};
        for (const auto &[id, progress] : children) {
            const QHash<QString, UnitTally> &tallies = progress->view(view);
            const auto found = tallies.constFind(unit);
            // firstTries counts every first try ever made, not only those in the window.
            if (found != tallies.constEnd() && found->firstTries >= kHelpAfterTries
                && found->state() != UnitState::Mastered)
                entry.childIds << id;
        }
        if (!entry.childIds.isEmpty())
            help << entry;
    }
    return help;
}

int percentOf(int part, int whole)
{
    if (whole <= 0)
        return 0;
    // Adding `whole` before dividing by 2 * whole rounds halves up: percentOf(1, 8) gives 208 / 16
    // = 13.
    return int((200LL * part + whole) / (2LL * whole));
}

ChildSummary summarise(QList<CheckRecord> history)
{
    sortByTime(history);
    ChildSummary summary;
    QSet<QDate> days;
    QSet<QString> themes;
    QSet<QString> words;
    for (const CheckRecord &record : history) {
        // Every record counts as a check, but only first attempts count as words chosen.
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
        // Letterklank and beginklank ask for a sound, not a word.
        const bool aWord = record.exercise != exercises::letterklank && record.exercise != exercises::beginklank;
        if (aWord && !words.contains(record.word)) {
            words.insert(record.word);
            summary.wordsPractised.append(record.word);
        }
    }
    // Days are gathered in the order first met and sorted here so the list ends oldest first.
    std::sort(summary.days.begin(), summary.days.end());
    return summary;
}

}  // namespace tobbelwerk::groep
