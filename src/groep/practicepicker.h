#pragma once
// Practice that follows the child: which word (Hakken, Plakken) or which
// unit (letterklank) comes next, from her own records. Pure and seeded: the
// same history, candidates and seed give the same choice.
//
// - Only items whose every unit the class knows are ever chosen.
// - Mostly an item with a unit she has not mastered yet in the view of the
//   exercise (writing for Hakken, hearing for Plakken and letterklank).
// - Now and then (one choice in kReviewOneIn when both kinds are there) an
//   item of mastered units for review, once it is due: an item last seen
//   with a run of r right first tries in a row is due after 2^r - 1 days
//   (0, 1, 3, 7, 15, then 31 at most); an item never seen is due at once.
// - Never the item of one of the last kRecentRounds rounds (first tries of
//   any exercise) while there is any other.
// - Without a history every known item is as likely.

#include "checkrecord.h"
#include "unitevidence.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

namespace tobbelwerk::groep {

constexpr int kRecentRounds = 2;
constexpr int kReviewOneIn = 4;

// The days until an item of mastered units is reviewed, after `streak` right
// first tries of it in a row.
int reviewIntervalDays(int streak);

// One of `candidates` (words, or single units), or an empty string when none
// is made of known units only.
QString pickNext(const QList<CheckRecord> &history, const QStringList &candidates, const QStringList &knownUnits,
                 quint32 seed, const QDateTime &now, UnitView view = UnitView::Writing);

}  // namespace tobbelwerk::groep
