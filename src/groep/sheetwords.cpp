#include "sheetwords.h"

#include "progress.h"

#include <QSet>

namespace tobbelwerk::groep {

namespace {

bool allKnown(const SheetCandidate &candidate, const QSet<QString> &known)
{
    for (const QString &unit : candidate.units) {
        if (!known.contains(unit))
            return false;
    }
    return true;
}

// Round after round, one word of `pool` for each unit (the first one not
// taken yet that holds it), until `words` holds `count` or a round adds
// nothing.
void takeInTurn(const QList<const SheetCandidate *> &pool, const QStringList &units, int count, QStringList &words)
{
    QList<qsizetype> next(units.size(), 0);  // per unit, where its search goes on
    bool added = true;
    while (added && words.size() < count) {
        added = false;
        for (qsizetype u = 0; u < units.size() && words.size() < count; ++u) {
            for (qsizetype &i = next[u]; i < pool.size(); ++i) {
                const SheetCandidate &candidate = *pool.at(i);
                if (candidate.units.contains(units.at(u)) && !words.contains(candidate.word)) {
                    words << candidate.word;
                    added = true;
                    break;
                }
            }
        }
    }
}

}  // namespace

SheetChoice childSheetWords(const QList<CheckRecord> &history, const QList<SheetCandidate> &candidates,
                            const QStringList &knownUnits, int count)
{
    const QSet<QString> known(knownUnits.cbegin(), knownUnits.cend());
    // Each word once (the first theme that holds it), and only words that
    // were split into units.
    QList<const SheetCandidate *> knownOnly;
    QList<const SheetCandidate *> others;
    QSet<QString> seen;
    for (const SheetCandidate &candidate : candidates) {
        if (candidate.units.isEmpty() || seen.contains(candidate.word))
            continue;
        seen.insert(candidate.word);
        (allKnown(candidate, known) ? knownOnly : others) << &candidate;
    }

    SheetChoice choice;
    if (history.isEmpty()) {
        choice.basis = SheetBasis::NoRecords;
    } else {
        choice.units = unitsToPractise(childProgress(history), classOrder(knownUnits));
        choice.basis = choice.units.isEmpty() ? SheetBasis::NothingToPractise : SheetBasis::Practising;
    }
    if (choice.basis == SheetBasis::Practising) {
        takeInTurn(knownOnly, choice.units, count, choice.words);
        takeInTurn(others, choice.units, count, choice.words);
        if (!choice.words.isEmpty())
            return choice;
        choice.basis = SheetBasis::NoWordWithUnits;
    }
    for (qsizetype i = 0; i < knownOnly.size() && choice.words.size() < count; ++i)
        choice.words << knownOnly.at(i)->word;
    return choice;
}

}  // namespace tobbelwerk::groep
