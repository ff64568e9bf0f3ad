#pragma once
// The word said in its sound units and then whole ("h ... ui ... s - huis"),
// as one clip: the pauses are exact, and the next sound cuts it all off.

#include "sound/clip.h"

namespace tobbelwerk {

// `before` (a praise, or nothing), the sounds of the word's units (the
// program's unit clips, also for a teacher's own word), then `whole`. A word
// that is not a..z gets no sounds, only `before` and `whole`.
Clip wordInSoundsClip(const QString &word, const Clip &whole, const Clip &before = {});

}  // namespace tobbelwerk
