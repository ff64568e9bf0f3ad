#include "pulsespeaker.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

namespace tobbelwerk {

namespace {

// The functions of libpulse-simple (and libpulse, which it loads) the player
// uses, looked up when the first clip is played.
struct PulseApi {
    decltype(&pa_simple_new) simpleNew = nullptr;
    decltype(&pa_simple_write) write = nullptr;
    decltype(&pa_simple_drain) drain = nullptr;
    decltype(&pa_simple_flush) flush = nullptr;
    decltype(&pa_simple_free) free = nullptr;
    decltype(&pa_strerror) strerror = nullptr;

    bool load()
    {
        // The library stays loaded for the rest of the run.
        void *library = dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return false;
        simpleNew = reinterpret_cast<decltype(simpleNew)>(dlsym(library, "pa_simple_new"));
        write = reinterpret_cast<decltype(write)>(dlsym(library, "pa_simple_write"));
        drain = reinterpret_cast<decltype(drain)>(dlsym(library, "pa_simple_drain"));
        flush = reinterpret_cast<decltype(flush)>(dlsym(library, "pa_simple_flush"));
        free = reinterpret_cast<decltype(free)>(dlsym(library, "pa_simple_free"));
        strerror = reinterpret_cast<decltype(strerror)>(dlsym(library, "pa_strerror"));
        return simpleNew && write && drain && flush && free && strerror;
    }
};

// Says why the program is silent, once per run, on one line.
void reportSilence(const char *reason)
{
    static std::atomic_flag reported = ATOMIC_FLAG_INIT;
    if (!reported.test_and_set())
        std::fprintf(stderr, "tobbelwerk: geen geluid (%s)\n", reason);
}

constexpr int kPieceMilliseconds = 10;  // a newer clip cuts in within this
// What the server holds ahead: enough to ride out a busy machine that
// keeps this thread waiting, while a newer clip still cuts in at once (the
// server throws the rest away).
constexpr int kBufferMilliseconds = 150;

}  // namespace

struct PulseSpeaker::Worker {
    std::mutex mutex;
    std::condition_variable wake;   // a request for the thread
    std::condition_variable quiet;  // the thread has gone idle or ended
    std::optional<Clip> pending;
    bool stopRequested = false;
    bool quit = false;
    bool busy = false;
    bool ended = false;

    // Used by the thread only.
    PulseApi api;
    bool loaded = false;
    bool loadFailed = false;
    pa_simple *stream = nullptr;
    int streamRate = 0;

    void run();
    bool open(const Clip &clip);
    void close();
    bool interrupted()
    {
        std::lock_guard lock(mutex);
        return quit || stopRequested || pending.has_value();
    }
};

void PulseSpeaker::Worker::run()
{
    for (;;) {
        Clip clip;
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
            clip = std::move(*pending);
            pending.reset();
            busy = true;
        }
        if (!open(clip))
            continue;

        const qsizetype piece = qsizetype(clip.sampleRate) * kPieceMilliseconds / 1000 * 2;
        bool cut = false;
        bool failed = false;
        for (qsizetype at = 0; at < clip.samples.size(); at += piece) {
            if (interrupted()) {
                cut = true;
                break;
            }
            const size_t bytes = size_t(qMin(piece, clip.samples.size() - at));
            if (api.write(stream, clip.samples.constData() + at, bytes, nullptr) < 0) {
                failed = true;
                break;
            }
        }
        if (failed) {
            close();
        } else if (cut) {
            // Throws away what the server still holds of this clip.
            api.flush(stream, nullptr);
        } else {
            api.drain(stream, nullptr);
        }
        std::lock_guard lock(mutex);
        // Nothing next: close, so that an idle program hears nothing from the
        // server.
        if (!pending && stream)
            close();
    }
    close();
    std::lock_guard lock(mutex);
    busy = false;
    ended = true;
    quiet.notify_all();
}

bool PulseSpeaker::Worker::open(const Clip &clip)
{
    if (loadFailed)
        return false;
    if (!loaded) {
        loaded = api.load();
        if (!loaded) {
            loadFailed = true;
            reportSilence("libpulse-simple.so.0 ontbreekt");
            return false;
        }
    }
    if (stream && streamRate == clip.sampleRate)
        return true;
    close();
    const pa_sample_spec spec{PA_SAMPLE_S16LE, uint32_t(clip.sampleRate), 1};
    const uint32_t automatic = uint32_t(-1);
    const pa_buffer_attr buffer{automatic, uint32_t(clip.sampleRate * 2 * kBufferMilliseconds / 1000), automatic,
                                automatic, automatic};
    int error = 0;
    stream =
        api.simpleNew(nullptr, "Tobbelwerk", PA_STREAM_PLAYBACK, nullptr, "Spraak", &spec, nullptr, &buffer, &error);
    if (!stream) {
        // Tried again with the next clip: a server may start later.
        reportSilence(api.strerror(error));
        return false;
    }
    streamRate = clip.sampleRate;
    return true;
}

void PulseSpeaker::Worker::close()
{
    if (stream)
        api.free(stream);
    stream = nullptr;
    streamRate = 0;
}

PulseSpeaker::PulseSpeaker() = default;

PulseSpeaker::~PulseSpeaker()
{
    if (!m_worker)
        return;
    std::unique_lock lock(m_worker->mutex);
    m_worker->quit = true;
    m_worker->wake.notify_all();
    // A server that stopped answering must not keep the program from ending:
    // after a second the thread is left to end on its own; it keeps its
    // share of the state alive.
    m_worker->quiet.wait_for(lock, std::chrono::seconds(1), [this] { return m_worker->ended; });
}

void PulseSpeaker::play(const Clip &clip)
{
    if (!m_worker) {
        m_worker = std::make_shared<Worker>();
        std::thread([worker = m_worker] { worker->run(); }).detach();
    }
    std::lock_guard lock(m_worker->mutex);
    m_worker->pending = clip;
    m_worker->busy = true;
    m_worker->wake.notify_all();
}

void PulseSpeaker::stop()
{
    if (!m_worker)
        return;
    std::lock_guard lock(m_worker->mutex);
    m_worker->pending.reset();
    m_worker->stopRequested = true;
    m_worker->wake.notify_all();
}

bool PulseSpeaker::waitUntilSilent(int milliseconds)
{
    if (!m_worker)
        return true;
    std::unique_lock lock(m_worker->mutex);
    return m_worker->quiet.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                    [this] { return !m_worker->busy && !m_worker->pending; });
}

}  // namespace tobbelwerk
