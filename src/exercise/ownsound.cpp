#include "ownsound.h"

#include "sound/voice.h"

#include <QtEndian>

namespace tobbelwerk {

Clip clipOf(const OwnSound &sound, const QString &name)
{
    Clip clip{name, QByteArray(sound.samples.size() * 2, '\0'), sound.sampleRate};
    for (qsizetype k = 0; k < sound.samples.size(); ++k)
        qToLittleEndian<qint16>(sound.samples[k], clip.samples.data() + 2 * k);
    return clip;
}

OwnSound ownSoundOf(const Clip &clip)
{
    QList<qint16> samples(clip.sampleCount());
    for (qsizetype k = 0; k < samples.size(); ++k)
        samples[k] = qFromLittleEndian<qint16>(clip.samples.constData() + 2 * k);
    return OwnSound::fromSamples(clip.sampleRate, std::move(samples));
}

std::optional<OwnSound> programVoice(const QString &word)
{
    // A word the program already says has its built-in clip, pronounced as
    // checked (espeak-ng gets a few words wrong on its own); others are
    // spoken now.
    Clip clip = builtInClip(wordClipKey(word));
    if (clip.isEmpty())
        clip = synthesiseWord(word);
    if (clip.isEmpty())
        return std::nullopt;
    return ownSoundOf(clip);
}

}  // namespace tobbelwerk
