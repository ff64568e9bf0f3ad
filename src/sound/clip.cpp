#include "clip.h"

#include "wav.h"

#include <QtEndian>

namespace tobbelwerk {

int Clip::milliseconds() const
{
    if (isEmpty())
        return 0;
    return static_cast<int>((static_cast<qint64>(sampleCount()) * 1000 + sampleRate - 1) / sampleRate);
}

qint16 Clip::sample(qsizetype i) const
{
    return qFromLittleEndian<qint16>(samples.constData() + 2 * i);
}

Clip clipFromSamples(const QList<qint16> &samples, int sampleRate, const QString &name)
{
    Clip clip{name, QByteArray(samples.size() * 2, '\0'), sampleRate};
    for (qsizetype i = 0; i < samples.size(); ++i)
        qToLittleEndian<qint16>(samples[i], clip.samples.data() + 2 * i);
    return clip;
}

Clip clipFromWav(const QByteArray &wav, const QString &name)
{
    // The built-in clips' rules on the common walk: 16-bit mono PCM at
    // 8-192 kHz; a data chunk whose size is too large (a writer that could
    // not seek back) gives what is there, in whole samples.
    bool formatOk = false;
    int rate = 0;
    Clip clip;
    wav::walk(wav, [&](const wav::Chunk &chunk) {
        if (chunk.id == "fmt ") {
            const std::optional<wav::Format> format = wav::readFormat(wav, chunk);
            formatOk = format && chunk.declared >= 16 && format->format == wav::kPcm && format->channels == 1
                       && format->bitsPerSample == 16 && format->sampleRate >= 8000 && format->sampleRate <= 192000;
            rate = format ? static_cast<int>(format->sampleRate) : 0;
            return formatOk;
        }
        if (chunk.id == "data") {
            const qsizetype length = static_cast<qsizetype>(chunk.available) & ~qsizetype(1);
            if (formatOk && length > 0)
                clip = Clip{name, wav.mid(chunk.body, length), rate};
            return false;
        }
        return chunk.available == chunk.declared;
    });
    return clip;
}

}  // namespace tobbelwerk
