#include "winmmrecorder.h"

// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace tobbelwerk {

namespace {

using Clock = std::chrono::steady_clock;

// Samples come back in pieces this long: a stop is heard within one piece.
constexpr int kPieceMilliseconds = 20;
// Pieces handed to the device at a time, so that none is lost while this
// thread is busy copying.
constexpr int kPiecesQueued = 8;
constexpr qsizetype kPieceBytes = qsizetype(WinmmRecorder::kSampleRate) * kPieceMilliseconds / 1000 * 2;
// A device that hands nothing back for this long has stopped working.
constexpr auto kLongestSilence = std::chrono::seconds(2);
constexpr DWORD kLongestSleepMilliseconds = 100;

WAVEFORMATEX recordingFormat()
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = WinmmRecorder::kSampleRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = WinmmRecorder::kSampleRate * 2;
    return format;
}

QString errorText(MMRESULT result)
{
    wchar_t text[MAXERRORLENGTH] = {};
    if (waveInGetErrorTextW(result, text, MAXERRORLENGTH) != MMSYSERR_NOERROR)
        return QStringLiteral("fout %1").arg(result);
    return QString::fromWCharArray(text);
}

}  // namespace

struct WinmmRecorder::Worker {
    struct Take {
        quint64 number = 0;
        int milliseconds = 0;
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
    std::condition_variable wake;       // a request for the idle thread
    std::condition_variable quiet;      // the thread has ended
    WinmmRecorder *receiver = nullptr;  // none once the recorder is gone
    bool lookRequested = false;
    std::optional<Take> pending;
    quint64 endUpTo = 0;  // takes up to this number are to end now
    bool quit = false;
    bool ended = false;

    // Set by the device when it hands a piece back, and by every request.
    const unsigned deviceId;
    const HANDLE event;

    void run();
    bool lookForMicrophone();
    void record(Take take);
    bool shouldEnd(quint64 take)
    {
        std::lock_guard lock(mutex);
        return quit || endUpTo >= take || pending.has_value();
    }
    void poke()
    {
        if (event)
            SetEvent(event);
    }
    // Runs `answer` on the recorder's thread, unless the recorder is gone by
    // then (Qt drops events posted to an object that is deleted).
    template <typename F> void post(F answer)
    {
        std::lock_guard lock(mutex);
        if (receiver)
            QMetaObject::invokeMethod(
                receiver, [r = receiver, answer] { answer(r); }, Qt::QueuedConnection);
    }
};

void WinmmRecorder::Worker::run()
{
    for (;;) {
        Take take;
        bool look = false;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return quit || lookRequested || pending.has_value(); });
            if (quit)
                break;
            if (lookRequested) {
                lookRequested = false;
                look = true;
            } else {
                take = *pending;
                pending.reset();
            }
        }
        if (look) {
            const bool found = lookForMicrophone();
            post([found](WinmmRecorder *r) { r->probed(found); });
        } else {
            record(take);
        }
    }
    std::lock_guard lock(mutex);
    ended = true;
    quiet.notify_all();
}

bool WinmmRecorder::Worker::lookForMicrophone()
{
    if (waveInGetNumDevs() == 0)
        return false;
    const WAVEFORMATEX format = recordingFormat();
    HWAVEIN device = nullptr;
    if (waveInOpen(&device, deviceId, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
        return false;
    waveInClose(device);
    return true;
}

void WinmmRecorder::Worker::record(Take take)
{
    Clip clip{QStringLiteral("opname"), {}, kSampleRate};
    QString reason;
    const WAVEFORMATEX format = recordingFormat();
    HWAVEIN device = nullptr;
    MMRESULT result =
        event ? waveInOpen(&device, deviceId, &format, DWORD_PTR(event), 0, CALLBACK_EVENT) : MMRESULT(MMSYSERR_NOMEM);
    if (result != MMSYSERR_NOERROR) {
        reason = QStringLiteral("De microfoon kan niet worden gebruikt (%1).").arg(errorText(result));
        post([number = take.number, clip, reason](WinmmRecorder *r) { r->delivered(number, clip, reason); });
        return;
    }

    const qsizetype total = qsizetype(kSampleRate) * take.milliseconds / 1000 * 2;
    clip.samples.reserve(total);
    std::array<QByteArray, kPiecesQueued> buffers;
    std::array<WAVEHDR, kPiecesQueued> headers{};
    std::array<bool, kPiecesQueued> queued{};
    // Hands piece `i` to the device to fill.
    const auto queue = [&](int i) {
        buffers[size_t(i)].resize(kPieceBytes);
        WAVEHDR &header = headers[size_t(i)];
        header = WAVEHDR{};
        header.lpData = buffers[size_t(i)].data();
        header.dwBufferLength = DWORD(kPieceBytes);
        result = waveInPrepareHeader(device, &header, sizeof header);
        if (result == MMSYSERR_NOERROR) {
            result = waveInAddBuffer(device, &header, sizeof header);
            if (result != MMSYSERR_NOERROR)
                waveInUnprepareHeader(device, &header, sizeof header);
        }
        queued[size_t(i)] = result == MMSYSERR_NOERROR;
        return queued[size_t(i)];
    };
    // Takes the samples of piece `i` if the device is done with it; the
    // pieces come back in the order they were queued.
    const auto takeBack = [&](int i) {
        WAVEHDR &header = headers[size_t(i)];
        if (!queued[size_t(i)] || (header.dwFlags & WHDR_DONE) == 0)
            return false;
        const qsizetype bytes = std::min(qsizetype(header.dwBytesRecorded), total - clip.samples.size());
        clip.samples.append(header.lpData, bytes);
        waveInUnprepareHeader(device, &header, sizeof header);
        queued[size_t(i)] = false;
        return true;
    };

    bool ok = true;
    for (int i = 0; i < kPiecesQueued && ok; ++i)
        ok = queue(i);
    if (ok)
        result = waveInStart(device);
    int next = 0;  // the piece that comes back next
    if (!ok || result != MMSYSERR_NOERROR) {
        reason = QStringLiteral("De microfoon kan niet worden gebruikt (%1).").arg(errorText(result));
    } else {
        Clock::time_point lastHeard = Clock::now();
        while (clip.samples.size() < total && !shouldEnd(take.number)) {
            if (takeBack(next)) {
                lastHeard = Clock::now();
                if (clip.samples.size() < total && !queue(next)) {
                    reason = QStringLiteral("De opname is afgebroken (%1).").arg(errorText(result));
                    break;
                }
                next = (next + 1) % kPiecesQueued;
                continue;
            }
            if (Clock::now() - lastHeard > kLongestSilence) {
                reason = QStringLiteral("De microfoon geeft geen geluid meer.");
                break;
            }
            WaitForSingleObject(event, kLongestSleepMilliseconds);
        }
    }
    // Hands back every piece still queued, marked done; what they hold so
    // far belongs to the recording when it was stopped early.
    waveInReset(device);
    for (int n = 0; n < kPiecesQueued; ++n) {
        const int i = (next + n) % kPiecesQueued;
        if (!takeBack(i) && queued[size_t(i)])
            waveInUnprepareHeader(device, &headers[size_t(i)], sizeof(WAVEHDR));
    }
    waveInClose(device);
    post([number = take.number, clip, reason](WinmmRecorder *r) { r->delivered(number, clip, reason); });
}

WinmmRecorder::WinmmRecorder(QObject *parent) : WinmmRecorder(WAVE_MAPPER, parent) {}

WinmmRecorder::WinmmRecorder(unsigned device, QObject *parent) : Recorder(parent), m_device(device) {}

WinmmRecorder::~WinmmRecorder()
{
    if (!m_worker)
        return;
    std::unique_lock lock(m_worker->mutex);
    m_worker->receiver = nullptr;
    m_worker->quit = true;
    m_worker->wake.notify_all();
    m_worker->poke();
    // A recording ends within one piece; a driver that stopped answering
    // must not keep the window from closing, so after a second and a half
    // the thread is left to end on its own.
    m_worker->quiet.wait_for(lock, std::chrono::milliseconds(1500), [this] { return m_worker->ended; });
}

WinmmRecorder::Worker &WinmmRecorder::worker()
{
    if (!m_worker) {
        m_worker = std::make_shared<Worker>(m_device);
        m_worker->receiver = this;
        std::thread([worker = m_worker] { worker->run(); }).detach();
    }
    return *m_worker;
}

void WinmmRecorder::probe()
{
    Worker &w = worker();
    std::lock_guard lock(w.mutex);
    w.lookRequested = true;
    w.wake.notify_all();
}

void WinmmRecorder::begin(quint64 take, int milliseconds)
{
    Worker &w = worker();
    std::lock_guard lock(w.mutex);
    w.pending = Worker::Take{take, milliseconds};
    w.wake.notify_all();
    w.poke();
}

void WinmmRecorder::end(quint64 take)
{
    Worker &w = worker();
    std::lock_guard lock(w.mutex);
    w.endUpTo = std::max(w.endUpTo, take);
    w.wake.notify_all();
    w.poke();
}

}  // namespace tobbelwerk
