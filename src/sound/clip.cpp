#include "clip.h"

#include "wav.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>

namespace tobbelwerk {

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
