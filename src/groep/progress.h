#pragma once
// What a child's records say, worked out when read: per letter a..z whether
// she has not practised it yet, is practising it or knows it, and the
// figures of her page. Pure functions of a history, so that the rule can
// change and still apply to every record ever kept.

#include "checkrecord.h"

#include <QDate>
#include <QList>
#include <QStringList>

#include <array>

namespace tobbelwerk::groep {

enum class LetterState { NotPractised, Practising, Mastered };

// The rule: of the last kMasteryWindow words with the letter (the first
// check of each word she chose), at least kMasteryNeeded right the first time.
constexpr int kMasteryWindow = 5;
constexpr int kMasteryNeeded = 4;

// The rule as the teacher reads it on screen.
QString masteryRuleText();

using LetterStates = std::array<LetterState, 26>;  // index 0 is a, 25 is z

// The states of one child's history (records in any order, of one child).
LetterStates letterStates(QList<CheckRecord> history);

struct ChildSummary {
    int checks = 0;              // every press of the check button
    int words = 0;               // words chosen (first checks)
    int rightFirstTime = 0;      // of those, right at once
    QList<QDate> days;           // the days she practised, oldest first
    QStringList themes;          // the themes she practised, in the order first used
    QStringList wordsPractised;  // distinct words, in the order first practised
};

ChildSummary summarise(QList<CheckRecord> history);

// Records in time order (earlier first; records of the same moment keep
// their order).
void sortByTime(QList<CheckRecord> &records);

}  // namespace tobbelwerk::groep
