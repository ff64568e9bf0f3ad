#pragma once
// The real recorder on Windows: WinMM's waveIn, which every Windows has
// (winmm.dll is a part of the system; nothing is shipped for it). One
// worker thread, started by the first look for a microphone, does the
// looking and the recording; answers come back on the recorder's thread.
//
// A microphone is found when Windows lists at least one input device and
// the chosen one opens for 16-bit mono at the recording rate.

#include "recorder.h"

#include <memory>

namespace tobbelwerk {

class WinmmRecorder final : public Recorder
{
    Q_OBJECT
public:
    // Recordings are made at this rate: 16-bit mono, as on Linux.
    static constexpr int kSampleRate = 22050;

    // Records from the given waveIn device; by default the one Windows
    // chooses.
    explicit WinmmRecorder(QObject *parent = nullptr);
    WinmmRecorder(unsigned device, QObject *parent);
    ~WinmmRecorder() override;

    WinmmRecorder(const WinmmRecorder &) = delete;
    WinmmRecorder &operator=(const WinmmRecorder &) = delete;

    struct Worker;

protected:
    void probe() override;
    void begin(quint64 take, int milliseconds) override;
    void end(quint64 take) override;

private:
    Worker &worker();

    unsigned m_device;
    std::shared_ptr<Worker> m_worker;  // shared with the thread
};

}  // namespace tobbelwerk
