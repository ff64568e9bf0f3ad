#pragma once
// A sound to be spoken: 16-bit signed little-endian mono samples and their
// rate. Copies share the samples (QByteArray is implicitly shared), so a
// clip is passed around by value. It may come from the program's own clips
// (builtinclips.h), a WAV file's bytes read with clipFromWav(), a teacher's
// recording or the program's voice. QtCore only: the theme files hold
// clips too.

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace tobbelwerk {

struct Clip {
    QString name;        // what it says, for messages and tests ("word/haas")
    QByteArray samples;  // int16 little-endian, one channel
    int sampleRate = 0;  // samples per second

    bool isEmpty() const { return samples.isEmpty() || sampleRate <= 0; }
    qsizetype sampleCount() const { return samples.size() / 2; }
    double seconds() const { return isEmpty() ? 0.0 : double(sampleCount()) / sampleRate; }
    // The length rounded up, so that a sound just over a limit never reads
    // as the limit itself.
    int milliseconds() const;
    qint16 sample(qsizetype i) const;

    // The same sound: the same samples at the same rate. The name is a label
    // and plays no part.
    friend bool operator==(const Clip &a, const Clip &b)
    {
        return a.sampleRate == b.sampleRate && a.samples == b.samples;
    }
};

// A clip of samples as a microphone or a generator gives them.
Clip clipFromSamples(const QList<qint16> &samples, int sampleRate, const QString &name = {});

// The samples of a 16-bit mono PCM WAV file, or an empty clip when the bytes
// are not one.
Clip clipFromWav(const QByteArray &wav, const QString &name);

}  // namespace tobbelwerk
