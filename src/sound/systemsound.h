#pragma once
// The real player and microphone of the system the program runs on: the
// PulseAudio ones on Linux, WinMM's on Windows. The main frame and the theme
// editor ask here, so that neither names a platform.

#include "recorder.h"
#include "speaker.h"

#include <memory>

namespace tobbelwerk {

std::unique_ptr<Speaker> makeSystemSpeaker();
std::unique_ptr<Recorder> makeSystemRecorder();

}  // namespace tobbelwerk
