/*
 * Builds the spoken clips of a word taken apart into its sounds, and decides which units a theme
 * entry has and whether the class knows them all. Both clip builders turn units into sounds with
 * klanken::spokenSounds and join one built-in clip per sound.
 */
#include "wordsounds.h"

#include "exerciselayout.h"
#include "klanken/klanken.h"
#include "sound/builtinclips.h"

namespace tobbelwerk {

Clip wordInSoundsClip(const QString &word, const Clip &whole, const Clip &before)
{
    return wordInSoundsClip(klanken::splitWord(word), whole, before);
}

Clip wordInSoundsClip(const QStringList &units, const Clip &whole, const Clip &before)
{
    // Pauses in seconds, on top of the 0.2 s of silence that ends each clip.
    constexpr double kBeforeSounds = 0.3;
    constexpr double kBetweenSounds = 0.25;
    constexpr double kBeforeWhole = 0.5;
    // The lead-in comes first even when empty.
    QList<ClipPart> parts{{before, 0.0}};
    const QStringList sounds = klanken::spokenSounds(units);
    for (qsizetype i = 0; i < sounds.size(); ++i) {
        const bool first = i == 0;
        // The first sound follows at once when there is no lead-in, 0.3 s after one; each later
        // sound waits 0.25 s.
        parts.append({builtInClip(soundClipKey(sounds.at(i))), first && before.isEmpty() ? 0.0
                                                               : first                   ? kBeforeSounds
                                                                                         : kBetweenSounds});
    }
    parts.append({whole, kBeforeWhole});
    return joinClips(parts);
}

Clip soundsApartClip(const QStringList &units)
{
    // Seconds of silence between two sounds, on top of the 0.2 s that ends
    // each clip: long enough that no two sounds run into a syllable.
    constexpr double kBetweenSounds = 0.45;
    QList<ClipPart> parts;
    const QStringList sounds = klanken::spokenSounds(units);
    for (qsizetype i = 0; i < sounds.size(); ++i)
        parts.append({builtInClip(soundClipKey(sounds.at(i))), i == 0 ? 0.0 : kBetweenSounds});
    return joinClips(parts);
}

QStringList wordUnits(const Theme &theme, const ExerciseLayout &layout, int entry)
{
    const ThemeEntry &record = theme.entries.at(std::size_t(entry));
    // A slot's own unit list wins over splitting the word's spelling.
    if (const QStringList *own = layout.pictureSlots.at(std::size_t(record.pictureIndex)).units)
        return *own;
    const std::string_view text = record.word;
    return klanken::splitWord(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

bool usesKnownUnits(const QStringList &units, const QStringList &known)
{
    // No units never counts as known, so such an entry never takes part.
    if (units.isEmpty())
        return false;
    for (const QString &unit : units) {
        if (!known.contains(unit))
            return false;
    }
    return true;
}

}  // namespace tobbelwerk
