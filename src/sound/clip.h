#pragma once
// A sound to be spoken: 16-bit signed little-endian mono samples and their
// rate. Copies share the samples (QByteArray is implicitly shared), so a
// clip is passed around by value. The built-in clips are embedded in the
// program; a clip may just as well come from elsewhere, e.g. a WAV file's
// bytes read with clipFromWav().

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
};

// The samples of a 16-bit mono PCM WAV file, or an empty clip when the bytes
// are not one.
Clip clipFromWav(const QByteArray &wav, const QString &name);

// Built-in clips by key "<kind>/<name>": "word/haas", "letter/b", "klank/ui",
// "praise/goedzo", "retry/opnieuw". An unknown key gives an empty clip.
Clip builtInClip(const QString &key);
QString wordClipKey(const QString &word);
QString letterClipKey(QChar letter);
QString retryClipKey();
// The clip of a sound unit or sound: "letter/b" for one letter, else
// "klank/ui", "klank/stomme".
QString soundClipKey(const QString &sound);

// One clip that says the parts one after another, each after its pause (in
// seconds of silence), at the rate of the first part that has samples; a
// part at another rate is resampled. Empty parts are left out. Its name is
// the names of the parts said, separated by spaces ("letter/h klank/ui").
struct ClipPart {
    Clip clip;
    double pauseBefore = 0.0;
};
Clip joinClips(const QList<ClipPart> &parts);

// The keys of every built-in clip of one kind ("word", "letter", "klank",
// "praise", "retry"), sorted.
QStringList builtInClipKeys(const QString &kind);

}  // namespace tobbelwerk
