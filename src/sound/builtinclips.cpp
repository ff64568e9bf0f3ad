/*
 * Gives the program's built-in clips by key, read from WAV files under :/clips in the Qt resources
 * and kept in a cache behind a mutex; also builds keys, joins clips into one with resampling where
 * rates differ, and lists the keys of one kind.
 */
#include "builtinclips.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QtEndian>

namespace tobbelwerk {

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
    // An empty key or a missing resource gives an empty clip that is not cached, so it is looked
    // up again each time; bytes that are not a valid WAV are cached as the empty clip clipFromWav
    // returns.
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

QString soundClipKey(const QString &sound)
{
    return sound.size() == 1 ? letterClipKey(sound.front()) : QStringLiteral("klank/") + sound;
}

QString retryClipKey()
{
    return QStringLiteral("retry/opnieuw");
}

namespace {

// The samples at another rate, by linear interpolation: for a teacher's
// recording joined to the program's clips, where a speaking voice loses
// nothing a child would notice.
QByteArray resampled(const Clip &clip, int rate)
{
    if (clip.sampleRate == rate)
        return clip.samples;
    const qsizetype from = clip.sampleCount();
    // The output length scales with the rate ratio: 8000 samples at 16000 Hz become 11025 at 22050
    // Hz.
    const auto to = qsizetype(double(from) * rate / clip.sampleRate);
    QByteArray out(to * 2, Qt::Uninitialized);
    const char *in = clip.samples.constData();
    for (qsizetype i = 0; i < to; ++i) {
        const double at = double(i) * clip.sampleRate / rate;
        // Clamped so that the last output samples interpolate against the final input sample
        // instead of reading past the end.
        const auto left = qMin(qsizetype(at), from - 1);
        const qsizetype right = qMin(left + 1, from - 1);
        const double weight = at - double(left);
        const double value = (1.0 - weight) * qFromLittleEndian<qint16>(in + 2 * left)
                             + weight * qFromLittleEndian<qint16>(in + 2 * right);
        qToLittleEndian<qint16>(qint16(qBound(-32768.0, value, 32767.0)), out.data() + 2 * i);
    }
    return out;
}

}  // namespace

Clip joinClips(const QList<ClipPart> &parts)
{
    Clip joined;
    QStringList names;
    for (const ClipPart &part : parts) {
        if (part.clip.isEmpty())
            continue;
        if (joined.sampleRate == 0)
            joined.sampleRate = part.clip.sampleRate;
        // Silence in whole samples, two zero bytes each: 0.25 s at 16000 Hz is 4000 samples, and a
        // negative pause adds none.
        const auto pause = qsizetype(qMax(0.0, part.pauseBefore) * joined.sampleRate);
        joined.samples.append(pause * 2, '\0');
        joined.samples.append(resampled(part.clip, joined.sampleRate));
        names << part.clip.name;
    }
    joined.name = names.join(u' ');
    return joined;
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
