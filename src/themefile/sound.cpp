/*
 * Holds a sound as 16-bit mono samples together with the WAV file made from them, reads such a
 * file from outside bytes and checks a sound before it is stored. readSound walks the RIFF chunks
 * itself, trusting a chunk's size only as far as the bytes reach, refuses anything but
 * uncompressed 16-bit mono PCM in the allowed rate range, and hands the samples to
 * OwnSound::fromSamples, which writes a fresh file with wavBytes. checkSound depends on that
 * pairing: a sound's wav must equal what wavBytes makes from its rate and samples.
 */
#include "sound.h"

#include <QLocale>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace tobbelwerk {

namespace {

constexpr quint16 kFormatPcm = 1;
// Format tag whose actual format is read from offset 24 of the chunk body instead, see readSound.
constexpr quint16 kFormatExtensible = 0xFFFE;
// The first two bytes of the sub-format GUID of PCM in an extensible format
// chunk; the remaining fourteen are the same for every sub-format.
constexpr char kPcmGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, static_cast<char>(0x80),
                                   0x00, 0x00, static_cast<char>(0xAA), 0x00, 0x38, static_cast<char>(0x9B), 0x71};

quint16 le16(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}

quint32 le32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

Checked<OwnSound> refused(const QString &subject, const QString &what)
{
    return Checked<OwnSound>::refused(QStringLiteral("%1 %2").arg(subject, what));
}

}  // namespace

int OwnSound::milliseconds() const
{
    // A sound without a positive rate has no length; this also keeps the division below from
    // dividing by zero.
    if (sampleRate <= 0)
        return 0;
    // Rounds up: 8001 samples at 8000 Hz are 1000.125 ms, and (8001000 + 7999) / 8000 gives 1001.
    return static_cast<int>((static_cast<qint64>(samples.size()) * 1000 + sampleRate - 1) / sampleRate);
}

OwnSound OwnSound::fromSamples(int sampleRate, QList<qint16> samples)
{
    OwnSound sound;
    sound.sampleRate = sampleRate;
    sound.samples = std::move(samples);
    // The wav bytes come from the same rate and samples, which is exactly what checkSound compares
    // against.
    sound.wav = wavBytes(sound.sampleRate, sound.samples);
    return sound;
}

QByteArray wavBytes(int sampleRate, const QList<qint16> &samples)
{
    const quint32 dataBytes = static_cast<quint32>(samples.size()) * 2;
    // The header is always 44 bytes: the RIFF header, a 16-byte "fmt " body and the "data" header;
    // 3 samples make a 50-byte file.
    QByteArray out(44 + static_cast<qsizetype>(dataBytes), '\0');
    char *p = out.data();
    auto put16 = [](char *at, quint16 v) { qToLittleEndian(v, at); };
    auto put32 = [](char *at, quint32 v) { qToLittleEndian(v, at); };
    std::memcpy(p, "RIFF", 4);
    // The RIFF size counts everything after its own eight bytes: 36 header bytes plus the data, 42
    // for 3 samples.
    put32(p + 4, 36 + dataBytes);
    std::memcpy(p + 8, "WAVEfmt ", 8);
    put32(p + 16, 16);
    put16(p + 20, kFormatPcm);
    put16(p + 22, 1);                                   // channels
    put32(p + 24, static_cast<quint32>(sampleRate));
    // One channel of two bytes, so bytes per second is twice the rate: 16000 Hz gives 32000.
    put32(p + 28, static_cast<quint32>(sampleRate) * 2);  // bytes per second
    put16(p + 32, 2);                                   // bytes per frame
    put16(p + 34, 16);                                  // bits per sample
    std::memcpy(p + 36, "data", 4);
    put32(p + 40, dataBytes);
    for (qsizetype i = 0; i < samples.size(); ++i)
        qToLittleEndian(samples[i], p + 44 + 2 * i);
    return out;
}

Checked<OwnSound> readSound(const QByteArray &bytes, const QString &subject)
{
    const char *p = bytes.constData();
    const qint64 size = bytes.size();
    if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
        return refused(subject, QStringLiteral("is geen WAV-bestand."));

    // Walk the chunks; the RIFF size is not trusted, the bytes are.
    bool haveFormat = false;
    int sampleRate = 0;
    const char *data = nullptr;
    qint64 dataSize = 0;
    qint64 at = 12;
    // A chunk header needs eight bytes; fewer left at the end are ignored.
    while (at + 8 <= size) {
        const char *chunk = p + at;
        const qint64 chunkSize = le32(chunk + 4);
        const qint64 body = at + 8;
        // Compared in 64 bits against what remains after the header, so a 32-bit size near its
        // maximum cannot wrap around and pass.
        if (chunkSize > size - body)
            return refused(subject, QStringLiteral("is afgebroken."));
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // All fields read below lie in the first 16 bytes: channels at 2, rate at 4, block
            // align at 12, bits per sample at 14.
            if (chunkSize < 16)
                return refused(subject, QStringLiteral("is beschadigd: de beschrijving van het geluid is onvolledig."));
            const char *f = p + body;
            quint16 format = le16(f);
            if (format == kFormatExtensible) {
                // An extensible chunk counts only when it has at least 40 bytes and the 14 bytes
                // at offset 26 equal kPcmGuidTail; then the tag at 24 is used, otherwise format 0
                // gets it refused as compressed.
                if (chunkSize < 40 || std::memcmp(f + 26, kPcmGuidTail, sizeof kPcmGuidTail) != 0)
                    format = 0;
                else
                    format = le16(f + 24);
            }
            if (format != kFormatPcm)
                return refused(subject, QStringLiteral("is gecomprimeerd; alleen PCM kan."));
            if (le16(f + 2) != 1)
                return refused(subject, QStringLiteral("heeft %1 kanalen; alleen mono (één kanaal) kan.").arg(le16(f + 2)));
            if (le16(f + 14) != 16)
                return refused(subject, QStringLiteral("heeft %1 bits per sample; alleen 16 bits kan.").arg(le16(f + 14)));
            if (le16(f + 12) != 2) {
                return refused(subject, QStringLiteral("is beschadigd: de beschrijving zegt %1 bytes per sample, waar "
                                                       "16 bits mono 2 bytes is.")
                                            .arg(le16(f + 12)));
            }
            const quint32 rate = le32(f + 4);
            if (rate < static_cast<quint32>(themefile::kMinSampleRate) || rate > static_cast<quint32>(themefile::kMaxSampleRate)) {
                return refused(subject, QStringLiteral("heeft een bemonsteringsfrequentie van %1 Hz; die moet tussen %2 en %3 Hz liggen.")
                                            .arg(rate)
                                            .arg(themefile::kMinSampleRate)
                                            .arg(themefile::kMaxSampleRate));
            }
            sampleRate = static_cast<int>(rate);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The first data chunk ends the walk through the break below, so chunks after it are
            // never examined.
            if (!haveFormat)
                return refused(subject, QStringLiteral("is beschadigd: de geluidsgegevens staan voor de beschrijving."));
            data = p + body;
            dataSize = chunkSize;
            break;
        }
        // A 3-byte chunk at 12 has its body at 20, one pad byte, and the next header at 24.
        at = body + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat)
        return refused(subject, QStringLiteral("is beschadigd: de beschrijving van het geluid ontbreekt."));
    if (!data)
        return refused(subject, QStringLiteral("heeft geen geluidsgegevens."));
    if (dataSize < 2)
        return refused(subject, QStringLiteral("is leeg."));
    const qint64 count = dataSize / 2;
    // count*1000 against limit*rate in 64 bits is an exact test; e.g. 40001 samples at 8000 Hz
    // give ceil(50.00125) = 51 tenths, shown as "5,1".
    if (count * 1000 > static_cast<qint64>(themefile::kMaxSoundMilliseconds) * sampleRate) {
        // Rounded up, so that a sound just over the limit never reads as
        // the limit itself.
        const double tenths = std::ceil(static_cast<double>(count) * 10.0 / sampleRate);
        return refused(subject, QStringLiteral("duurt %1 seconden; hoogstens %2 seconden kan.")
                                    .arg(QLocale(QLocale::Dutch).toString(tenths / 10.0, 'f', 1))
                                    .arg(themefile::kMaxSoundMilliseconds / 1000));
    }
    QList<qint16> samples(count);
    for (qint64 i = 0; i < count; ++i)
        samples[i] = qFromLittleEndian<qint16>(data + 2 * i);
    // Only rate and samples carry over; fromSamples writes a new file, so other chunks of the
    // input are not kept.
    return OwnSound::fromSamples(sampleRate, std::move(samples));
}

std::optional<QString> checkSound(const OwnSound &sound)
{
    if (sound.sampleRate < themefile::kMinSampleRate || sound.sampleRate > themefile::kMaxSampleRate)
        return QStringLiteral("Het geluid heeft een onbruikbare bemonsteringsfrequentie (%1 Hz).").arg(sound.sampleRate);
    if (sound.samples.isEmpty())
        return QStringLiteral("Het geluid is leeg.");
    if (static_cast<qint64>(sound.samples.size()) * 1000 > static_cast<qint64>(themefile::kMaxSoundMilliseconds) * sound.sampleRate)
        return QStringLiteral("Het geluid duurt langer dan %1 seconden.").arg(themefile::kMaxSoundMilliseconds / 1000);
    // A sound whose wav differs from the freshly built file in any byte, such as extra chunks or
    // another header layout, is refused.
    if (sound.wav != wavBytes(sound.sampleRate, sound.samples))
        return QStringLiteral("Het geluid is niet goed opgeslagen.");
    return std::nullopt;
}

}  // namespace tobbelwerk
