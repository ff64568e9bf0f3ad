#pragma once
// A worksheet for one child: which words of the themes hold the sound units
// she is practising. The same units as her page's "wat nu oefenen"
// (unitsToPractise), so the sheet and the page never disagree.
//
// - For each of her units in turn, the next word (in the order given) that
//   holds it, until the sheet is full or no unit has a word left: the
//   units share the sheet, the one she needs most first.
// - Words made only of units the class knows come first; words with a unit
//   the class does not know only when those run out.
// - Each word once, whichever themes hold it.
// - When there is nothing of hers to choose by (no records, no unit she is
//   still practising, or no word with any of her units): words made only of
//   units the class knows, in the order given, and the basis says why.

#include "checkrecord.h"

#include <QList>
#include <QStringList>

namespace tobbelwerk::groep {

// A word a sheet can hold: the text and its sound units.
struct SheetCandidate {
    QString word;
    QStringList units;
};

enum class SheetBasis {
    Practising,         // words with the units she is practising
    NoRecords,          // she has no records yet
    NothingToPractise,  // no unit she is still practising
    NoWordWithUnits,    // her units are in no word given
};

struct SheetChoice {
    SheetBasis basis = SheetBasis::NoRecords;
    QStringList units;  // her units to practise, most needed first (empty for NoRecords, NothingToPractise)
    QStringList words;  // at most the count asked for, in the sheet's order
};

SheetChoice childSheetWords(const QList<CheckRecord> &history, const QList<SheetCandidate> &candidates,
                            const QStringList &knownUnits, int count);

}  // namespace tobbelwerk::groep
