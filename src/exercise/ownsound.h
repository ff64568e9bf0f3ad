#pragma once
// The sounds of own themes as the speaker plays them, and the program's
// voice as an own theme stores it.

#include "sound/clip.h"
#include "themefile/owntheme.h"

#include <QString>

#include <optional>

namespace tobbelwerk {

// A recording or voice of an own theme as a clip for the speaker, and a
// clip (from the microphone, or spoken) as a theme holds it; check the
// latter with checkSound() before it is kept.
Clip clipOf(const OwnSound &sound, const QString &name);
OwnSound ownSoundOf(const Clip &clip);

// The program's voice saying the word, as a theme stores it: its built-in
// clip when it has one, else made with espeak-ng; nothing when the voice
// cannot be made on this machine. A ThemeStore's VoiceMaker.
std::optional<OwnSound> programVoice(const QString &word);

}  // namespace tobbelwerk
