#pragma once
// The sounds of own themes as the speaker plays them, and the program's
// voice as an own theme stores it.

#include "sound/clip.h"
#include "themefile/owntheme.h"

#include <QString>

#include <optional>

namespace tobbelwerk {

// A recording or voice of an own theme as a clip for the speaker.
Clip clipOf(const OwnSound &sound, const QString &name);

// The program's voice saying the word, as a theme stores it: its built-in
// clip when it has one, else made with espeak-ng; nothing when the voice
// cannot be made on this machine. A ThemeStore's VoiceMaker.
std::optional<OwnSound> programVoice(const QString &word);

}  // namespace tobbelwerk
