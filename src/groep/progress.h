#pragma once
// What a child's records say, worked out when read: per sound unit, for
// writing and for hearing, whether she has not practised it yet, is
// practising it or knows it; her last wrong answers; what to practise next;
// and the figures of her page. Pure functions of a history, so that the rule
// can change and still apply to every record ever kept.

#include "checkrecord.h"
#include "unitevidence.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QStringList>

namespace tobbelwerk::groep {

enum class UnitState { NotPractised, Practising, Mastered };

// The rule: of the last kMasteryWindow first tries with the unit (the first
// check of each word she chose), at least kMasteryNeeded right.
constexpr int kMasteryWindow = 5;
constexpr int kMasteryNeeded = 4;
// Who needs help: at least this many first tries with a unit, not mastered.
constexpr int kHelpAfterTries = 8;
// The wrong answers a child's page lists, and the units it proposes.
constexpr int kWrongAnswersShown = 10;
constexpr int kUnitsToPractise = 3;

// The rule as the teacher reads it on screen.
QString masteryRuleText();
QString helpRuleText();

// One unit in one view of one child.
struct UnitTally {
    int firstTries = 0;      // every first try with the unit
    QList<bool> recent;      // the last kMasteryWindow first tries, newest last
    bool practised = false;  // any record at all with the unit
    QDateTime lastSeen;
    UnitState state() const;
    int recentRight() const { return int(recent.count(true)); }
};

struct WrongAnswer {
    QDateTime when;
    QString exercise;
    QString word;
    QString answer;
    QStringList wrongUnits;  // empty where the exercise does not tell
};

struct ChildProgress {
    QHash<QString, UnitTally> writing;  // by unit
    QHash<QString, UnitTally> hearing;
    QList<WrongAnswer> lastWrong;  // newest first, at most kWrongAnswersShown
    int unreadable = 0;            // records that say nothing this program can read per unit

    const QHash<QString, UnitTally> &view(UnitView which) const
    {
        return which == UnitView::Writing ? writing : hearing;
    }
    UnitState state(UnitView which, const QString &unit) const;
};

// The progress of one child's history (records in any order, of one child).
ChildProgress childProgress(QList<CheckRecord> history);

// The units in the class's order: the known units first, in the order of
// klanken::introductionGroups(), then the others in that order.
QStringList classOrder(const QStringList &knownUnits);

// Her units of one view in one state, in `order`.
QStringList unitsInState(const ChildProgress &progress, UnitView view, UnitState state, const QStringList &order);

// The units to practise next: units she is practising in writing, the lowest
// share right of their recent first tries first, ties in `order`.
QStringList unitsToPractise(const ChildProgress &progress, const QStringList &order, int count = kUnitsToPractise);

// Who needs help with which unit: for each unit of `order` with at least one
// such child, the children (ids, in the order given) who tried it at least
// kHelpAfterTries times first without mastering it.
struct HelpNeeded {
    QString unit;
    QStringList childIds;
};
QList<HelpNeeded> whoNeedsHelp(const QList<QPair<QString, const ChildProgress *>> &children, UnitView view,
                               const QStringList &order);

// A share as a whole percentage, halves rounded up; 0 of 0 is 0.
int percentOf(int part, int whole);

struct ChildSummary {
    int checks = 0;          // every press of the check button
    int words = 0;           // words chosen (first checks)
    int rightFirstTime = 0;  // of those, right at once
    QList<QDate> days;       // the days she practised, oldest first
    QStringList themes;      // the themes she practised, in the order first used
    QStringList
        wordsPractised;  // distinct words (not the sounds of letterklank, beginklank), in the order first practised
};

ChildSummary summarise(QList<CheckRecord> history);

// Records in time order (earlier first; records of the same moment keep
// their order).
void sortByTime(QList<CheckRecord> &records);

}  // namespace tobbelwerk::groep
