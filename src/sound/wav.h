#pragma once
// The one reading of a WAV file's RIFF structure, shared by the built-in
// clips (clipFromWav) and the recordings of theme files (readSound), which
// lay their own rules on top: what rates they take and what they do with a
// damaged file. QtCore only, so that the theme file's fuzzer can build it.

#include <QByteArray>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace tobbelwerk::wav {

// One chunk as the file declares it: `declared` bytes from `body` on, of
// which `available` are really there (fewer when the file is cut short).
struct Chunk {
    QByteArrayView id;  // four characters, e.g. "fmt " or "data"
    qsizetype body = 0;
    qint64 declared = 0;
    qint64 available = 0;
};

// Walks the chunks after "RIFF....WAVE", in order, until `visit` returns
// false or the bytes end; chunks are padded to even sizes. The RIFF size is
// not trusted, the bytes are. False when the bytes do not start as a WAV
// file.
bool walk(const QByteArray &bytes, const std::function<bool(const Chunk &)> &visit);

// What a "fmt " chunk says. An extensible format of PCM samples reads as
// plain PCM (kPcm); any other sub-format as 0.
struct Format {
    quint16 format = 0;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint16 blockAlign = 0;  // bytes per frame
    quint16 bitsPerSample = 0;
};
constexpr quint16 kPcm = 1;
// Nothing when the chunk is shorter than the 16 bytes every format has.
std::optional<Format> readFormat(const QByteArray &bytes, const Chunk &chunk);

// A plain WAV file of 16-bit mono samples (little-endian, as a Clip holds
// them): the RIFF header, "fmt " and "data".
QByteArray write(int sampleRate, const QByteArray &samples);

}  // namespace tobbelwerk::wav
