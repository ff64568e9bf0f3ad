#pragma once
// What one check record says about the sound units (src/klanken/) of its
// word: per unit, right or wrong, for writing or for hearing. Worked out
// from the raw record when read, so old records count as well as new ones.
//
// Per exercise (CheckRecord::exercise):
// - "schrijven" (the word exercise; every record without the field): the
//   typed answer is aligned with the word letter by letter (the fewest
//   letters added, left out or changed); a unit is right when each of its
//   letters is there, unchanged, with nothing added inside it or right after
//   it. "hus" for "huis": h right, ui wrong, s right. Writing.
// - "hakken": answer = the boxes' units separated by spaces, `_` for an
//   empty box ("h ui s"); each box against the word's unit in that place.
//   Writing (the child chooses how a heard sound is written).
// - "plakken": every touch of a picture is a record, answer = the word of the
//   touched picture. Only the first touch of a word counts: a unit of the
//   word is heard right when the touched picture's word has that unit in the
//   same place. Hearing.
// - "letterklank": word = the unit heard, answer = the unit chosen. Hearing
//   evidence for the unit heard.
// - "beginklank": word = the unit asked for, answer = the first unit of the
//   word of the picture chosen. Hearing evidence for the unit asked for. A
//   whole word in either field is read as its first unit.
// - "rijmen": says nothing about a single unit (no evidence, not unreadable).
// Records of another exercise (a newer program's), a word outside a..z or a
// unit outside the table give no evidence and are counted as unreadable; no
// record is ever changed.

#include "checkrecord.h"

#include <QList>
#include <QStringList>

namespace tobbelwerk::groep {

enum class UnitView { Writing, Hearing };

struct UnitEvidence {
    QString unit;
    bool right = false;
};

struct RecordEvidence {
    bool readable = true;  // false: a record this program cannot read per unit
    UnitView view = UnitView::Writing;
    QList<UnitEvidence> units;  // in the word's order; a unit may occur twice (kikker)
};

RecordEvidence evidenceOf(const CheckRecord &record);

// Per unit of `units` (a word's split), whether `answer` writes it: the
// letter alignment of the word exercise.
QList<bool> unitsWritten(const QStringList &units, QStringView answer);

// The units that were wrong in a writing record ("schrijven" or "hakken"),
// in the word's order, each once: "ui" for "hus". Empty for a right record,
// for a record of another exercise and for one that cannot be read.
QStringList wrongUnits(const CheckRecord &record);

}  // namespace tobbelwerk::groep
