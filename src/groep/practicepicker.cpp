/*
 * Chooses the next word or unit for a child from her check records, with every choice driven by
 * the seed. pickNext first keeps the candidates built wholly from known units, then walks the
 * time-sorted history newest first to find the last rounds' items and, for each item, its newest
 * time and run of right first tries. It leaves out recent items, sorts the rest into items still
 * to practise and mastered items due for review, and lets a generator seeded with `seed` choose a
 * pool and then an item in it.
 */
#include "practicepicker.h"

#include "klanken/klanken.h"
#include "progress.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>

namespace tobbelwerk::groep {

namespace {

constexpr int kLongestInterval = 31;  // days

struct Seen {
    QDateTime last;
    int streak = 0;  // right first tries in a row, up to the newest
    bool broken = false;
};

}  // namespace

// Streaks 1 to 4 give 1, 3, 7 and 15 days, and from 5 on the interval stays at kLongestInterval.
int reviewIntervalDays(int streak)
{
    if (streak <= 0)
        return 0;
    if (streak >= 5)
        return kLongestInterval;
    return (1 << streak) - 1;
}

QString pickNext(const QList<CheckRecord> &history, const QStringList &candidates, const QStringList &knownUnits,
                 quint32 seed, const QDateTime &now, UnitView view)
{
    const QSet<QString> known(knownUnits.cbegin(), knownUnits.cend());
    QStringList items;
    QList<QStringList> itemUnits;
    for (const QString &candidate : candidates) {
        // A candidate listed twice is kept once, so duplicates do not raise its chance.
        if (items.contains(candidate))
            continue;
        // A single unit is its own only unit, and a word is split into its units; a word that
        // splits into nothing is skipped below.
        const QStringList units = klanken::isUnit(candidate) ? QStringList{candidate} : klanken::splitWord(candidate);
        if (units.isEmpty()
            || !std::all_of(units.cbegin(), units.cend(), [&known](const QString &u) { return known.contains(u); }))
            continue;
        items << candidate;
        itemUnits << units;
    }
    if (items.isEmpty())
        return {};

    QList<CheckRecord> sorted = history;
    sortByTime(sorted);
    const ChildProgress progress = childProgress(sorted);
    const QSet<QString> wanted(items.cbegin(), items.cend());
    QHash<QString, Seen> seen;
    QStringList recent;  // the items of the last rounds, newest first
    // Walking newest first means the first record met for an item sets `last` to its newest time,
    // of any attempt. The streak counts right first tries until the first wrong one, which sets
    // `broken` and freezes it.
    for (qsizetype i = sorted.size() - 1; i >= 0; --i) {
        const CheckRecord &record = sorted.at(i);
        // This runs before the `wanted` check, so the first tries of any word, even one not among
        // the candidates, fill the recent rounds.
        if (record.attempt == 1 && recent.size() < kRecentRounds)
            recent << record.word;
        if (!wanted.contains(record.word))
            continue;
        auto found = seen.find(record.word);
        if (found == seen.end())
            found = seen.insert(record.word, Seen{record.when, 0, false});
        if (record.attempt != 1 || found->broken)
            continue;
        if (record.right)
            ++found->streak;
        else
            found->broken = true;
    }

    // Not the last rounds' items while there are others.
    QList<qsizetype> allowed;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!recent.contains(items.at(i)))
            allowed << i;
    }
    // When every item is recent, all of them are allowed again.
    if (allowed.isEmpty()) {
        for (qsizetype i = 0; i < items.size(); ++i)
            allowed << i;
    }
    QList<qsizetype> practise;
    QList<qsizetype> review;
    for (const qsizetype i : allowed) {
        const QStringList &units = itemUnits.at(i);
        const bool mastered = std::all_of(units.cbegin(), units.cend(), [&](const QString &unit) {
            return progress.state(view, unit) == UnitState::Mastered;
        });
        if (!mastered) {
            practise << i;
            continue;
        }
        const auto found = seen.constFind(items.at(i));
        // Dates are compared by calendar day: with a streak of 2 and a last time 3 days back, 3 >=
        // 3 makes the item due.
        const bool due =
            found == seen.constEnd() || found->last.date().daysTo(now.date()) >= reviewIntervalDays(found->streak);
        if (due)
            review << i;
    }
    QRandomGenerator random(seed);
    const QList<qsizetype> *pool = &allowed;
    // With both pools filled, bounded(kReviewOneIn) == 0 picks review one time in four. With both
    // empty, only mastered items that are not yet due remain, and the pool stays `allowed`.
    if (!practise.isEmpty() && !review.isEmpty())
        pool = random.bounded(kReviewOneIn) == 0 ? &review : &practise;
    else if (!practise.isEmpty())
        pool = &practise;
    else if (!review.isEmpty())
        pool = &review;
    // The pool is never empty, because `allowed` holds at least one index whenever `items` does.
    return items.at(pool->at(qsizetype(random.bounded(quint32(pool->size())))));
}

}  // namespace tobbelwerk::groep
