/*
 * Picks the platform's player and recorder at compile time: the WinMM ones when Q_OS_WIN is
 * defined, the PulseAudio ones otherwise, each a new object the caller owns.
 */
#include "systemsound.h"

#ifdef Q_OS_WIN
#include "winmmrecorder.h"
#include "winmmspeaker.h"
#else
#include "pulserecorder.h"
#include "pulsespeaker.h"
#endif

namespace tobbelwerk {

#ifdef Q_OS_WIN
std::unique_ptr<Speaker> makeSystemSpeaker()
{
    return std::make_unique<WinmmSpeaker>();
}

std::unique_ptr<Recorder> makeSystemRecorder()
{
    return std::make_unique<WinmmRecorder>();
}
#else
std::unique_ptr<Speaker> makeSystemSpeaker()
{
    return std::make_unique<PulseSpeaker>();
}

std::unique_ptr<Recorder> makeSystemRecorder()
{
    return std::make_unique<PulseRecorder>();
}
#endif

}  // namespace tobbelwerk
