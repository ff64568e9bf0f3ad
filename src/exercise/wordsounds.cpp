#include "wordsounds.h"

#include "klanken/klanken.h"
#include "sound/builtinclips.h"

namespace tobbelwerk {

Clip wordInSoundsClip(const QString &word, const Clip &whole, const Clip &before)
{
    // Pauses in seconds, on top of the 0.2 s of silence that ends each clip.
    constexpr double kBeforeSounds = 0.3;
    constexpr double kBetweenSounds = 0.25;
    constexpr double kBeforeWhole = 0.5;
    QList<ClipPart> parts{{before, 0.0}};
    const QStringList sounds = klanken::spokenSounds(klanken::splitWord(word));
    for (qsizetype i = 0; i < sounds.size(); ++i) {
        const bool first = i == 0;
        parts.append({builtInClip(soundClipKey(sounds.at(i))), first && before.isEmpty() ? 0.0
                                                               : first                   ? kBeforeSounds
                                                                                         : kBetweenSounds});
    }
    parts.append({whole, kBeforeWhole});
    return joinClips(parts);
}

}  // namespace tobbelwerk
