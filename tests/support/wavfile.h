#pragma once
// WAV files with any header values, for tests of the readers that must
// refuse the odd ones.

#include <QByteArray>
#include <QtEndian>

namespace tobbelwerk::testing {

inline QByteArray le32(quint32 v)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(v, bytes.data());
    return bytes;
}

// "RIFF", "WAVE", a "fmt " chunk of the given values, `extraChunks` as they
// are, then "data" holding `data`. Chunks are padded to even sizes.
inline QByteArray wavFile(quint16 format, quint16 channels, quint32 rate, quint16 bits, const QByteArray &data,
                          const QByteArray &extraChunks = {})
{
    QByteArray fmt(16, '\0');
    qToLittleEndian(format, fmt.data());
    qToLittleEndian(channels, fmt.data() + 2);
    qToLittleEndian(rate, fmt.data() + 4);
    qToLittleEndian(rate * channels * bits / 8, fmt.data() + 8);
    qToLittleEndian(static_cast<quint16>(channels * bits / 8), fmt.data() + 12);
    qToLittleEndian(bits, fmt.data() + 14);
    auto chunk = [](const char *id, const QByteArray &body) {
        QByteArray out = QByteArray(id, 4) + le32(static_cast<quint32>(body.size())) + body;
        if (body.size() % 2)
            out += '\0';
        return out;
    };
    const QByteArray body = QByteArray("WAVE") + chunk("fmt ", fmt) + extraChunks + chunk("data", data);
    return QByteArray("RIFF") + le32(static_cast<quint32>(body.size())) + body;
}

}  // namespace tobbelwerk::testing
