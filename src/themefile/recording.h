#pragma once
// Recordings of words: WAV files holding PCM, 16 bits, one channel, at most
// five seconds.

#include "checked.h"
#include "owntheme.h"

#include "sound/clip.h"

#include <QByteArray>

namespace tobbelwerk {

// Reads a WAV file's bytes. Chunks other than "fmt " and "data" (names,
// dates, software) are dropped: the sound's `wav` is a plain WAV file of the
// samples alone.
// `subject` starts every message, e.g. "Het geluid van 'blad'".
Checked<OwnSound> readSound(const QByteArray &bytes, const QString &subject = QStringLiteral("Het geluid"));

// Whether a sound may be stored in a theme: the rate, the length and that its
// `wav` bytes are the plain WAV file of its samples.
std::optional<QString> checkSound(const OwnSound &sound);

// A plain WAV file: the RIFF header, "fmt " and "data".
QByteArray wavBytes(int sampleRate, const QList<qint16> &samples);

// A recording as a clip for the speaker, and a clip (from the microphone,
// or the program's voice) as a theme holds it; check the latter with
// checkSound() before it is kept. Both hold the same 16-bit mono samples.
Clip clipOf(const OwnSound &sound, const QString &name);
OwnSound ownSoundOf(const Clip &clip);

}  // namespace tobbelwerk
