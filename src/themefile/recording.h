#pragma once
// Recordings of words: WAV files holding PCM, 16 bits, one channel, at most
// five seconds.

#include "checked.h"
#include "owntheme.h"

#include "sound/clip.h"

#include <QByteArray>

namespace tobbelwerk {

// The sound formats a recording may come in, recognised by their first
// bytes only (never by a file name). A theme file holds WAV of 16-bit mono
// PCM only; a second format would be sniffed and read here beside it.
enum class SoundKind { Wav };
std::optional<SoundKind> sniffSound(const QByteArray &bytes);

// Reads a WAV file's bytes into an unnamed clip. Chunks other than "fmt "
// and "data" (names, dates, software) are dropped.
// `subject` starts every message, e.g. "Het geluid van 'blad'".
Checked<Clip> readSound(const QByteArray &bytes, const QString &subject = QStringLiteral("Het geluid"));

// Whether a clip (from a file, the microphone or the program's voice) may be
// stored in a theme: its rate and its length.
std::optional<QString> checkSound(const Clip &sound);

// The plain WAV file a theme file holds for a clip: the RIFF header, "fmt "
// and "data".
QByteArray wavBytes(const Clip &sound);

}  // namespace tobbelwerk
