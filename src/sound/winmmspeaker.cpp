#include "winmmspeaker.h"

// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tobbelwerk {

namespace {

using Clock = std::chrono::steady_clock;

// Says why the program is silent, once per run, on one line.
void reportSilence(MMRESULT result)
{
    static std::atomic_flag reported = ATOMIC_FLAG_INIT;
    if (reported.test_and_set())
        return;
    char text[MAXERRORLENGTH] = {};
    if (waveOutGetErrorTextA(result, text, sizeof text) != MMSYSERR_NOERROR)
        std::snprintf(text, sizeof text, "fout %u", unsigned(result));
    std::fprintf(stderr, "tobbelwerk: geen geluid (waveOut: %s)\n", text);
}

constexpr int kPieceMilliseconds = 10;  // a piece is what the device gets at a time
// Pieces queued at the device at most: enough to ride out a busy machine
// that keeps this thread waiting; a newer clip still cuts in at once, since
// waveOutReset throws the queue away.
constexpr int kPiecesAhead = 15;
// The longest the thread sleeps without looking: the device and every
// request wake it sooner; this only covers a device that stops answering.
constexpr DWORD kLongestSleepMilliseconds = 100;

}  // namespace

struct WinmmSpeaker::Worker {
    struct Request {
        Clip clip;
        Clock::time_point asked;
    };

    explicit Worker(unsigned id) : deviceId(id), event(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
    ~Worker()
    {
        if (event)
            CloseHandle(event);
    }
    Worker(const Worker &) = delete;
    Worker &operator=(const Worker &) = delete;

    std::mutex mutex;
    std::condition_variable wake;   // a request for the idle thread
    std::condition_variable quiet;  // the thread has gone idle or ended
    std::optional<Request> pending;
    bool stopRequested = false;
    bool quit = false;
    bool busy = false;
    bool ended = false;
    Traffic traffic;  // under the mutex

    // Set by the device when it hands a piece back, and by every request,
    // so that the playing thread waits on this one thing.
    const unsigned deviceId;
    const HANDLE event;

    // Used by the thread only.
    HWAVEOUT device = nullptr;
    int deviceRate = 0;
    std::array<WAVEHDR, kPiecesAhead> headers{};
    std::array<bool, kPiecesAhead> queued{};
    std::array<std::vector<char>, kPiecesAhead> buffers;

    void run();
    bool open(int sampleRate);
    void close();
    // Takes back the pieces the device has finished with; true when none is
    // queued any more.
    bool reclaim();
    // Throws away whatever is queued, at once.
    void reset();
    bool interrupted()
    {
        std::lock_guard lock(mutex);
        return quit || stopRequested || pending.has_value();
    }
    void poke()
    {
        if (event)
            SetEvent(event);
    }
};

void WinmmSpeaker::Worker::run()
{
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex);
            busy = false;
            quiet.notify_all();
            wake.wait(lock, [this] { return quit || stopRequested || pending.has_value(); });
            if (quit)
                break;
            stopRequested = false;
            if (!pending)
                continue;
            request = std::move(*pending);
            pending.reset();
            busy = true;
        }
        const Clip &clip = request.clip;
        if (!open(clip.sampleRate))
            continue;

        const qsizetype piece = qsizetype(clip.sampleRate) * kPieceMilliseconds / 1000 * 2;
        const qsizetype size = clip.samples.size();
        qsizetype at = 0;
        bool cut = false;
        bool failed = false;
        for (;;) {
            if (interrupted()) {
                cut = true;
                break;
            }
            const bool drained = reclaim();
            if (at >= size && drained)
                break;
            bool wrote = false;
            for (int i = 0; i < kPiecesAhead && at < size; ++i) {
                if (queued[size_t(i)])
                    continue;
                const qsizetype bytes = qMin(piece, size - at);
                std::vector<char> &buffer = buffers[size_t(i)];
                buffer.assign(clip.samples.constData() + at, clip.samples.constData() + at + bytes);
                WAVEHDR &header = headers[size_t(i)];
                header = WAVEHDR{};
                header.lpData = buffer.data();
                header.dwBufferLength = DWORD(bytes);
                if (waveOutPrepareHeader(device, &header, sizeof header) != MMSYSERR_NOERROR) {
                    failed = true;
                    break;
                }
                if (waveOutWrite(device, &header, sizeof header) != MMSYSERR_NOERROR) {
                    waveOutUnprepareHeader(device, &header, sizeof header);
                    failed = true;
                    break;
                }
                queued[size_t(i)] = true;
                const bool first = at == 0;
                at += bytes;
                wrote = true;
                std::lock_guard lock(mutex);
                if (first) {
                    traffic.lastStartMicroseconds =
                        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - request.asked).count();
                    traffic.lastClipBytes = 0;
                }
                traffic.bytesWritten += bytes;
                traffic.lastClipBytes += bytes;
                traffic.largestPiece = qMax(traffic.largestPiece, qint64(bytes));
                ++traffic.piecesWritten;
            }
            if (failed)
                break;
            if (!wrote)
                WaitForSingleObject(event, kLongestSleepMilliseconds);
        }
        if (failed) {
            close();
        } else if (cut) {
            reset();
        }
        bool next = false;
        {
            std::lock_guard lock(mutex);
            if (cut)
                ++traffic.clipsCut;
            else if (!failed)
                ++traffic.clipsFinished;
            next = pending.has_value();
        }
        // Nothing next: close, so that an idle program holds no device.
        if (!next)
            close();
    }
    close();
    std::lock_guard lock(mutex);
    busy = false;
    ended = true;
    quiet.notify_all();
}

bool WinmmSpeaker::Worker::open(int sampleRate)
{
    if (device && deviceRate == sampleRate)
        return true;
    close();
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = DWORD(sampleRate);
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = DWORD(sampleRate) * 2;
    const MMRESULT result =
        event ? waveOutOpen(&device, deviceId, &format, DWORD_PTR(event), 0, CALLBACK_EVENT) : MMRESULT(MMSYSERR_NOMEM);
    std::lock_guard lock(mutex);
    if (result != MMSYSERR_NOERROR) {
        // Tried again with the next clip: a headset may be plugged in later.
        device = nullptr;
        ++traffic.failedOpens;
        reportSilence(result);
        return false;
    }
    deviceRate = sampleRate;
    ++traffic.opens;
    traffic.deviceOpen = true;
    return true;
}

bool WinmmSpeaker::Worker::reclaim()
{
    bool drained = true;
    for (int i = 0; i < kPiecesAhead; ++i) {
        if (!queued[size_t(i)])
            continue;
        WAVEHDR &header = headers[size_t(i)];
        if ((header.dwFlags & WHDR_DONE) == 0) {
            drained = false;
            continue;
        }
        waveOutUnprepareHeader(device, &header, sizeof header);
        queued[size_t(i)] = false;
    }
    return drained;
}

void WinmmSpeaker::Worker::reset()
{
    if (!device)
        return;
    // Marks every queued piece done at once.
    waveOutReset(device);
    reclaim();
}

void WinmmSpeaker::Worker::close()
{
    if (!device)
        return;
    reset();
    waveOutClose(device);
    device = nullptr;
    deviceRate = 0;
    queued.fill(false);
    std::lock_guard lock(mutex);
    traffic.deviceOpen = false;
}

WinmmSpeaker::WinmmSpeaker() : m_device(WAVE_MAPPER) {}

WinmmSpeaker::WinmmSpeaker(unsigned device) : m_device(device) {}

WinmmSpeaker::~WinmmSpeaker()
{
    if (!m_worker)
        return;
    std::unique_lock lock(m_worker->mutex);
    m_worker->quit = true;
    m_worker->wake.notify_all();
    m_worker->poke();
    // A device driver that stopped answering must not keep the program from
    // ending: after a second the thread is left to end on its own; it keeps
    // its share of the state alive.
    m_worker->quiet.wait_for(lock, std::chrono::seconds(1), [this] { return m_worker->ended; });
}

void WinmmSpeaker::play(const Clip &clip)
{
    if (!m_worker) {
        m_worker = std::make_shared<Worker>(m_device);
        std::thread([worker = m_worker] { worker->run(); }).detach();
    }
    std::lock_guard lock(m_worker->mutex);
    m_worker->pending = Worker::Request{clip, Clock::now()};
    m_worker->busy = true;
    m_worker->wake.notify_all();
    m_worker->poke();
}

void WinmmSpeaker::stop()
{
    if (!m_worker)
        return;
    std::lock_guard lock(m_worker->mutex);
    m_worker->pending.reset();
    m_worker->stopRequested = true;
    m_worker->wake.notify_all();
    m_worker->poke();
}

bool WinmmSpeaker::waitUntilSilent(int milliseconds)
{
    if (!m_worker)
        return true;
    std::unique_lock lock(m_worker->mutex);
    return m_worker->quiet.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                    [this] { return !m_worker->busy && !m_worker->pending; });
}

WinmmSpeaker::Traffic WinmmSpeaker::traffic() const
{
    if (!m_worker)
        return {};
    std::lock_guard lock(m_worker->mutex);
    return m_worker->traffic;
}

}  // namespace tobbelwerk
