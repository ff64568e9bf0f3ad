#pragma once
// The real recorder: the default capture source of the PulseAudio sound
// server (PipeWire offers the same interface). Like the player, it loads
// libpulse itself on first use, so a program that never records loads
// nothing for it. One worker thread, started by the first look for a
// microphone, does the looking and the recording.
//
// A microphone is found when the server answers within a second and its
// default source is not merely the monitor of an output (a server without
// any microphone offers only those, e.g. "auto_null.monitor").

#include "recorder.h"

#include <memory>

namespace tobbelwerk {

class PulseRecorder final : public Recorder
{
    Q_OBJECT
public:
    // Recordings are made at this rate: 16-bit mono.
    static constexpr int kSampleRate = 22050;
    // How long a look for a microphone may take at most.
    static constexpr int kLookMilliseconds = 1000;

    explicit PulseRecorder(QObject *parent = nullptr);
    ~PulseRecorder() override;

    PulseRecorder(const PulseRecorder &) = delete;
    PulseRecorder &operator=(const PulseRecorder &) = delete;

    struct Worker;

protected:
    void probe() override;
    void begin(quint64 take, int milliseconds) override;
    void end(quint64 take) override;

private:
    Worker &worker();

    std::shared_ptr<Worker> m_worker;  // shared with the thread
};

}  // namespace tobbelwerk
