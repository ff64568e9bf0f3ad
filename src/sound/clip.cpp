#include "clip.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QtEndian>

namespace tobbelwerk {

namespace {

quint32 le32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 le16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

}  // namespace

Clip clipFromWav(const QByteArray &wav, const QString &name)
{
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return {};
    bool formatOk = false;
    int rate = 0;
    // Walk the chunks: "fmt " describes the samples, "data" holds them.
    qsizetype at = 12;
    while (at + 8 <= wav.size()) {
        const QByteArray id = wav.mid(at, 4);
        const quint32 size = le32(wav, at + 4);
        const qsizetype body = at + 8;
        const qsizetype available = wav.size() - body;
        if (id == "fmt ") {
            if (size < 16 || available < 16)
                return {};
            const quint16 format = le16(wav, body);
            const quint16 channels = le16(wav, body + 2);
            const quint32 sampleRate = le32(wav, body + 4);
            const quint16 bits = le16(wav, body + 14);
            // 1 is plain PCM; 0xFFFE (extensible) is what some writers use
            // for the same samples.
            formatOk = (format == 1 || format == 0xFFFE) && channels == 1 && bits == 16 && sampleRate >= 8000
                && sampleRate <= 192000;
            rate = static_cast<int>(sampleRate);
        } else if (id == "data") {
            if (!formatOk)
                return {};
            // A writer that could not seek back may leave the size too
            // large: take what is there, in whole samples.
            const qsizetype length = qMin<qsizetype>(size, available) & ~qsizetype(1);
            if (length <= 0)
                return {};
            return Clip{name, wav.mid(body, length), rate};
        }
        if (size > quint32(available))
            return {};
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return {};
}

Clip builtInClip(const QString &key)
{
    // Each clip is unpacked the first time it is said and then kept, so a
    // letter key costs no unpacking from the second press on.
    static QMutex mutex;
    static QHash<QString, Clip> unpacked;
    const QMutexLocker lock(&mutex);
    if (const auto found = unpacked.constFind(key); found != unpacked.cend())
        return *found;
    QFile file(QStringLiteral(":/clips/%1.wav").arg(key));
    if (key.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const Clip clip = clipFromWav(file.readAll(), key);
    unpacked.insert(key, clip);
    return clip;
}

QString wordClipKey(const QString &word)
{
    return QStringLiteral("word/") + word;
}

QString letterClipKey(QChar letter)
{
    return QStringLiteral("letter/") + letter.toLower();
}

QString retryClipKey()
{
    return QStringLiteral("retry/opnieuw");
}

QStringList builtInClipKeys(const QString &kind)
{
    QStringList keys;
    const QDir dir(QStringLiteral(":/clips/") + kind);
    for (const QString &file : dir.entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name))
        keys << kind + u'/' + file.chopped(4);
    return keys;
}

}  // namespace tobbelwerk
