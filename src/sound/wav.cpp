/*
 * Reads and writes the RIFF structure of WAV files. walk steps from chunk to chunk after the
 * 12-byte header and hands each one to a callback. readFormat decodes a "fmt " chunk found that
 * way, folding the extensible PCM sub-format into plain PCM. write builds the 44-byte header for
 * 16-bit mono samples.
 */
#include "wav.h"

#include <QtEndian>

#include <cstring>

namespace tobbelwerk::wav {

namespace {

// Format tag saying that the real format is held in the sub-format GUID, at offset 24 of the chunk
// body.
constexpr quint16 kExtensible = 0xFFFE;
// The sub-format GUID of PCM in an extensible format chunk after its first
// two bytes (which hold the format tag); the same for every sub-format.
constexpr char kGuidTail[14] = {0x00,
                                0x00,
                                0x00,
                                0x00,
                                0x10,
                                0x00,
                                static_cast<char>(0x80),
                                0x00,
                                0x00,
                                static_cast<char>(0xAA),
                                0x00,
                                0x38,
                                static_cast<char>(0x9B),
                                0x71};

}  // namespace

bool walk(const QByteArray &bytes, const std::function<bool(const Chunk &)> &visit)
{
    const qsizetype size = bytes.size();
    if (size < 12 || std::memcmp(bytes.constData(), "RIFF", 4) != 0
        || std::memcmp(bytes.constData() + 8, "WAVE", 4) != 0)
        return false;
    qsizetype at = 12;
    while (at + 8 <= size) {
        Chunk chunk;
        chunk.id = QByteArrayView(bytes.constData() + at, 4);
        chunk.body = at + 8;
        chunk.declared = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        // Clamps the declared size to what the bytes hold: a chunk declaring 1000 bytes with only
        // 600 after its body gets 600.
        chunk.available = std::min<qint64>(chunk.declared, size - chunk.body);
        // A chunk that is cut short is still visited, then the walk stops, since no later chunk
        // can be placed after it.
        if (!visit(chunk) || chunk.available < chunk.declared)
            break;
        // An odd size is followed by one pad byte, so a declared 7 moves on 8 bytes.
        at = chunk.body + static_cast<qsizetype>(chunk.declared + (chunk.declared & 1));
    }
    return true;
}

std::optional<Format> readFormat(const QByteArray &bytes, const Chunk &chunk)
{
    if (chunk.available < 16)
        return std::nullopt;
    const char *f = bytes.constData() + chunk.body;
    Format format;
    format.format = qFromLittleEndian<quint16>(f);
    format.channels = qFromLittleEndian<quint16>(f + 2);
    format.sampleRate = qFromLittleEndian<quint32>(f + 4);
    format.blockAlign = qFromLittleEndian<quint16>(f + 12);
    format.bitsPerSample = qFromLittleEndian<quint16>(f + 14);
    if (format.format == kExtensible) {
        // The extensible layout needs 40 bytes; the GUID's first two bytes at offset 24 hold the
        // sub-format tag, and the 14 bytes at offset 26 must match PCM's tail.
        const bool pcm = chunk.available >= 40 && std::memcmp(f + 26, kGuidTail, sizeof kGuidTail) == 0;
        // A short or non-PCM extensible chunk reads as format 0.
        format.format = pcm ? qFromLittleEndian<quint16>(f + 24) : 0;
    }
    return format;
}

QByteArray write(int sampleRate, const QByteArray &samples)
{
    const auto dataBytes = static_cast<quint32>(samples.size());
    QByteArray out(44, '\0');
    char *p = out.data();
    std::memcpy(p, "RIFF", 4);
    // The RIFF size counts everything after its own eight bytes: 36 header bytes plus the samples,
    // so 44100 sample bytes give 44136.
    qToLittleEndian<quint32>(36 + dataBytes, p + 4);
    std::memcpy(p + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, p + 16);
    qToLittleEndian<quint16>(kPcm, p + 20);
    qToLittleEndian<quint16>(1, p + 22);  // channels
    qToLittleEndian<quint32>(static_cast<quint32>(sampleRate), p + 24);
    qToLittleEndian<quint32>(static_cast<quint32>(sampleRate) * 2, p + 28);  // bytes per second
    qToLittleEndian<quint16>(2, p + 32);                                     // bytes per frame
    qToLittleEndian<quint16>(16, p + 34);                                    // bits per sample
    std::memcpy(p + 36, "data", 4);
    qToLittleEndian<quint32>(dataBytes, p + 40);
    return out + samples;
}

}  // namespace tobbelwerk::wav
