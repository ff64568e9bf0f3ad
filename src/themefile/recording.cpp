/*
 * Turns the bytes of a WAV file into a Clip and checks a clip against the theme file's sound
 * limits. readSound first sniffs the RIFF/WAVE header, then passes wav::walk a lambda that
 * receives chunks and records the format, the data chunk and the first problem in locals; the
 * checks after the walk read those locals in a fixed order. The clip keeps the data chunk's
 * little-endian sample bytes as they are, and wavBytes leaves writing a whole file to wav::write.
 */
#include "recording.h"

#include "sound/wav.h"

#include <QLocale>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace tobbelwerk {

namespace {

// Every refusal message is the caller's subject followed by the reason, so "Het geluid" and "is
// leeg." give "Het geluid is leeg.".
Checked<Clip> refused(const QString &subject, const QString &what)
{
    return Checked<Clip>::refused(QStringLiteral("%1 %2").arg(subject, what));
}

}  // namespace

QByteArray wavBytes(const Clip &sound)
{
    return wav::write(sound.sampleRate, sound.samples);
}

std::optional<SoundKind> sniffSound(const QByteArray &bytes)
{
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE")
        return SoundKind::Wav;
    return std::nullopt;
}

Checked<Clip> readSound(const QByteArray &bytes, const QString &subject)
{
    if (sniffSound(bytes) != SoundKind::Wav)
        return refused(subject, QStringLiteral("is geen WAV-bestand."));
    // The theme file's rules on the common walk: a chunk cut short, a
    // format other than 16-bit mono PCM at 8-48 kHz, data before its
    // description are refused, never guessed at.
    std::optional<QString> problem;
    std::optional<wav::Format> format;
    std::optional<wav::Chunk> data;
    const bool isWav = wav::walk(bytes, [&](const wav::Chunk &chunk) {
        // A chunk whose declared size runs past the bytes present is refused as cut off before its
        // id is looked at.
        if (chunk.available < chunk.declared) {
            problem = QStringLiteral("is afgebroken.");
        } else if (chunk.id == "fmt ") {
            format = wav::readFormat(bytes, chunk);
            if (!format)
                problem = QStringLiteral("is beschadigd: de beschrijving van het geluid is onvolledig.");
            else if (format->format != wav::kPcm)
                problem = QStringLiteral("is gecomprimeerd; alleen PCM kan.");
            else if (format->channels != 1)
                problem = QStringLiteral("heeft %1 kanalen; alleen mono (één kanaal) kan.").arg(format->channels);
            else if (format->bitsPerSample != 16)
                problem = QStringLiteral("heeft %1 bits per sample; alleen 16 bits kan.").arg(format->bitsPerSample);
            else if (format->blockAlign != 2) {
                problem = QStringLiteral("is beschadigd: de beschrijving zegt %1 bytes per sample, waar 16 bits mono 2 "
                                         "bytes is.")
                              .arg(format->blockAlign);
            } else if (format->sampleRate < static_cast<quint32>(themefile::kMinSampleRate)
                       || format->sampleRate > static_cast<quint32>(themefile::kMaxSampleRate)) {
                problem =
                    QStringLiteral("heeft een bemonsteringsfrequentie van %1 Hz; die moet tussen %2 en %3 Hz liggen.")
                        .arg(format->sampleRate)
                        .arg(themefile::kMinSampleRate)
                        .arg(themefile::kMaxSampleRate);
            }
        } else if (chunk.id == "data") {
            // A data chunk before any "fmt " chunk still sets data, but the problem recorded here
            // is reported first, after the walk.
            if (!format)
                problem = QStringLiteral("is beschadigd: de geluidsgegevens staan voor de beschrijving.");
            data = chunk;
            return false;
        }
        return !problem;
    });
    if (!isWav)
        return refused(subject, QStringLiteral("is geen WAV-bestand."));
    // The first problem met in the walk wins over a missing format or data chunk.
    if (problem)
        return refused(subject, *problem);
    if (!format)
        return refused(subject, QStringLiteral("is beschadigd: de beschrijving van het geluid ontbreekt."));
    if (!data)
        return refused(subject, QStringLiteral("heeft geen geluidsgegevens."));
    if (data->declared < 2)
        return refused(subject, QStringLiteral("is leeg."));
    const int sampleRate = static_cast<int>(format->sampleRate);
    // An odd last byte is dropped: 7 bytes of data give 3 samples.
    const qint64 count = data->declared / 2;
    // Compares count / rate with the limit without dividing: count*1000 against limit*rate in 64
    // bits, so nothing rounds and a length exactly at the limit passes.
    if (count * 1000 > static_cast<qint64>(themefile::kMaxSoundMilliseconds) * sampleRate) {
        // Rounded up, so that a sound just over the limit never reads as
        // the limit itself.
        const double tenths = std::ceil(static_cast<double>(count) * 10.0 / sampleRate);
        // For example, 40001 samples at 8000 Hz give ceil(50.00125) = 51 tenths, shown with the
        // Dutch decimal comma as "5,1".
        return refused(subject, QStringLiteral("duurt %1 seconden; hoogstens %2 seconden kan.")
                                    .arg(QLocale(QLocale::Dutch).toString(tenths / 10.0, 'f', 1))
                                    .arg(themefile::kMaxSoundMilliseconds / 1000));
    }
    // The data chunk was found wholly present, so copying count*2 bytes from its body stays inside
    // bytes.
    return Clip{QString(), bytes.mid(data->body, count * 2), sampleRate};
}

std::optional<QString> checkSound(const Clip &sound)
{
    if (sound.sampleRate < themefile::kMinSampleRate || sound.sampleRate > themefile::kMaxSampleRate)
        return QStringLiteral("Het geluid heeft een onbruikbare bemonsteringsfrequentie (%1 Hz).")
            .arg(sound.sampleRate);
    // A byte count that is odd, so not whole 16-bit samples, gets the same message as an empty
    // clip.
    if (sound.sampleCount() == 0 || sound.samples.size() % 2 != 0)
        return QStringLiteral("Het geluid is leeg.");
    if (static_cast<qint64>(sound.sampleCount()) * 1000
        > static_cast<qint64>(themefile::kMaxSoundMilliseconds) * sound.sampleRate)
        return QStringLiteral("Het geluid duurt langer dan %1 seconden.").arg(themefile::kMaxSoundMilliseconds / 1000);
    return std::nullopt;
}

}  // namespace tobbelwerk
