#pragma once
// The real player on Windows: speaks through WinMM's waveOut, which every
// Windows has (it links only winmm.dll, a part of the system, so nothing is
// shipped beside the program for it). Nothing is opened or started until
// the first clip: then one worker thread opens the default output, writes
// the clip in 10 ms pieces, a few of them queued ahead (a newer clip cuts in
// at once: what is queued is thrown away), waits for the last piece and
// closes the device again, so that a program that has finished speaking
// holds no device. Without an output device the program stays silent and
// prints one line; the next clip tries again.

#include "speaker.h"

#include <QtGlobal>

#include <memory>

namespace tobbelwerk {

class WinmmSpeaker final : public Speaker
{
public:
    // Plays on the given waveOut device; by default the one Windows chooses.
    WinmmSpeaker();
    explicit WinmmSpeaker(unsigned device);
    ~WinmmSpeaker() override;

    WinmmSpeaker(const WinmmSpeaker &) = delete;
    WinmmSpeaker &operator=(const WinmmSpeaker &) = delete;

    // Blocks until nothing is sounding and nothing is waiting to, or until
    // the time is up; true when silent. For tests and benchmarks.
    bool waitUntilSilent(int milliseconds);

    // What the player has handed the device so far. For tests and
    // benchmarks: it shows the samples reaching waveOut even where nothing
    // can be heard.
    struct Traffic {
        qint64 bytesWritten = 0;   // accepted by waveOutWrite
        int piecesWritten = 0;     // calls of waveOutWrite that succeeded
        qint64 largestPiece = 0;   // bytes of the longest single write
        qint64 lastClipBytes = 0;  // bytes written of the latest clip
        int clipsFinished = 0;     // clips that sounded to their end
        int clipsCut = 0;          // clips cut off by a newer one or a stop
        int opens = 0;             // devices opened
        int failedOpens = 0;       // attempts that found no device
        bool deviceOpen = false;   // a device is held now
        // From say() to the first piece of that clip reaching waveOutWrite,
        // for the latest clip that got that far; -1 before any.
        qint64 lastStartMicroseconds = -1;
    };
    Traffic traffic() const;

    struct Worker;

protected:
    void play(const Clip &clip) override;
    void stop() override;

private:
    unsigned m_device;
    std::shared_ptr<Worker> m_worker;  // shared with the thread
};

}  // namespace tobbelwerk
