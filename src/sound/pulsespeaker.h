#pragma once
// The real player: speaks through the PulseAudio sound server (PipeWire
// offers the same interface), with libpulse-simple. Nothing is loaded or
// started until the first clip: then one worker thread loads the library,
// and for each clip opens a stream, writes the clip in 10 ms pieces (so a
// newer clip can cut in between them), waits for it to finish and closes
// the stream again, so that a program that has finished speaking gets no
// wake-ups from the sound server. Without a server or the library the
// program stays silent and prints one line.

#include "speaker.h"

#include <memory>

namespace tobbelwerk {

class PulseSpeaker final : public Speaker
{
public:
    PulseSpeaker();
    ~PulseSpeaker() override;

    PulseSpeaker(const PulseSpeaker &) = delete;
    PulseSpeaker &operator=(const PulseSpeaker &) = delete;

    // Blocks until nothing is sounding and nothing is waiting to, or until
    // the time is up; true when silent. For tests and benchmarks.
    bool waitUntilSilent(int milliseconds);

    struct Worker;

protected:
    void play(const Clip &clip) override;
    void stop() override;

private:
    std::shared_ptr<Worker> m_worker;  // shared with the thread
};

}  // namespace tobbelwerk
