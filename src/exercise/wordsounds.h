#pragma once
// The word said in its sound units and then whole ("h ... ui ... s - huis"),
// as one clip: the pauses are exact, and the next sound cuts it all off.

#include "sound/clip.h"

#include <QStringList>

namespace tobbelwerk {

struct Theme;
struct ExerciseLayout;

// `before` (a praise, or nothing), the sounds of the word's units (the
// program's unit clips, also for a teacher's own word), then `whole`. A word
// that is not a..z gets no sounds, only `before` and `whole`.
Clip wordInSoundsClip(const QString &word, const Clip &whole, const Clip &before = {});
// The same for units given (a teacher's corrected units).
Clip wordInSoundsClip(const QStringList &units, const Clip &whole, const Clip &before = {});

// Only the sounds of the units, one by one with a pause between them that
// leaves each sound standing alone ("m ... aa ... n"): what the child glues
// into a word.
Clip soundsApartClip(const QStringList &units);

// The sound units of a theme's word: the ones its record gives (a teacher's
// own theme), else the program's splitting of the word. Empty when the word
// cannot be split.
QStringList wordUnits(const Theme &theme, const ExerciseLayout &layout, int entry);

// Whether a word of these units can be practised by a class that knows the
// units `known`: it has units and every one of them is known.
bool usesKnownUnits(const QStringList &units, const QStringList &known);

}  // namespace tobbelwerk
