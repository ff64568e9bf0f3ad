/*
 * Looks for the sound server's default capture source and records from it, all on one detached
 * worker thread that loads libpulse only when it first needs it. probe(), begin() and end() only
 * set fields of the shared Worker under its mutex and wake the thread. run() then serves one
 * request at a time. Answers go back through post() to probed() or delivered() on the recorder's
 * thread. Take numbers tie each delivery to its begin(), and endUpTo or a newer pending take cuts
 * the current recording short.
 */
#include "pulserecorder.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/simple.h>

#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace tobbelwerk {

namespace {

// The functions of libpulse-simple and libpulse the recorder uses, looked up
// on the worker thread the first time it needs them.
struct PulseApi {
    decltype(&pa_simple_new) simpleNew = nullptr;
    decltype(&pa_simple_read) simpleRead = nullptr;
    decltype(&pa_simple_free) simpleFree = nullptr;
    decltype(&pa_strerror) strerror = nullptr;
    decltype(&pa_mainloop_new) mainloopNew = nullptr;
    decltype(&pa_mainloop_get_api) mainloopApi = nullptr;
    decltype(&pa_mainloop_prepare) mainloopPrepare = nullptr;
    decltype(&pa_mainloop_poll) mainloopPoll = nullptr;
    decltype(&pa_mainloop_dispatch) mainloopDispatch = nullptr;
    decltype(&pa_mainloop_free) mainloopFree = nullptr;
    decltype(&pa_context_new) contextNew = nullptr;
    decltype(&pa_context_connect) contextConnect = nullptr;
    decltype(&pa_context_get_state) contextState = nullptr;
    decltype(&pa_context_disconnect) contextDisconnect = nullptr;
    decltype(&pa_context_unref) contextUnref = nullptr;
    decltype(&pa_context_get_server_info) serverInfo = nullptr;
    decltype(&pa_context_get_source_info_by_name) sourceInfo = nullptr;
    decltype(&pa_operation_unref) operationUnref = nullptr;

    // Stores the symbol, cast to the pointer's own type. False when the library lacks it.
    template <typename F> static bool find(void *library, F &function, const char *name)
    {
        function = reinterpret_cast<F>(dlsym(library, name));
        return function != nullptr;
    }

    bool load()
    {
        // Both stay loaded for the rest of the run (libpulse-simple loads
        // libpulse anyway).
        void *simple = dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
        void *pulse = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!simple || !pulse)
            return false;
        // The && chain stops at the first missing symbol and leaves the later pointers null.
        // load() is false then, so Worker::load() never lets any of them be called.
        return find(simple, simpleNew, "pa_simple_new") && find(simple, simpleRead, "pa_simple_read")
               && find(simple, simpleFree, "pa_simple_free") && find(pulse, strerror, "pa_strerror")
               && find(pulse, mainloopNew, "pa_mainloop_new") && find(pulse, mainloopApi, "pa_mainloop_get_api")
               && find(pulse, mainloopPrepare, "pa_mainloop_prepare") && find(pulse, mainloopPoll, "pa_mainloop_poll")
               && find(pulse, mainloopDispatch, "pa_mainloop_dispatch") && find(pulse, mainloopFree, "pa_mainloop_free")
               && find(pulse, contextNew, "pa_context_new") && find(pulse, contextConnect, "pa_context_connect")
               && find(pulse, contextState, "pa_context_get_state")
               && find(pulse, contextDisconnect, "pa_context_disconnect")
               && find(pulse, contextUnref, "pa_context_unref") && find(pulse, serverInfo, "pa_context_get_server_info")
               && find(pulse, sourceInfo, "pa_context_get_source_info_by_name")
               && find(pulse, operationUnref, "pa_operation_unref");
    }
};

// Samples are read in pieces this long: a stop is heard within one piece.
constexpr int kPieceMilliseconds = 20;

// What the server told about its default source.
struct SourceAnswer {
    // The server and source callbacks fill this in while the main loop dispatches. The flags tell
    // lookForMicrophone() which step has been answered.
    bool serverAnswered = false;
    std::string source;  // the default source's name; empty: none
    bool sourceAnswered = false;
    bool sourceExists = false;
    bool monitor = false;  // the monitor of an output, not a microphone
};

}  // namespace

struct PulseRecorder::Worker {
    // A requested recording: its number from the recorder and its length.
    struct Take {
        quint64 number = 0;
        int milliseconds = 0;
    };

    // Guards every field above the thread-only ones. The recorder's calls and the thread both lock
    // it.
    std::mutex mutex;
    std::condition_variable wake;       // a request for the thread
    std::condition_variable quiet;      // the thread has ended
    PulseRecorder *receiver = nullptr;  // none once the recorder is gone
    bool lookRequested = false;
    std::optional<Take> pending;
    // Only end() raises it. Takes are numbered upward, so one mark covers the current take and
    // every older one.
    quint64 endUpTo = 0;  // takes up to this number are to end now
    bool quit = false;
    bool ended = false;

    // Used by the thread only.
    PulseApi api;
    // Together they make the library load happen at most once. After a failure, load() returns
    // false at once for every later look or take.
    bool loaded = false;
    bool loadFailed = false;

    void run();
    bool load();
    bool lookForMicrophone();
    void record(Take take);
    // True when the recorder quits, when this take was asked to end, or when a newer take is
    // waiting. The newer take cuts the current one short so it can start.
    bool shouldEnd(quint64 take)
    {
        std::lock_guard lock(mutex);
        return quit || endUpTo >= take || pending.has_value();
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

// Serves requests until quit. A requested look goes before a pending take, which stays queued and
// is served on the next pass.
void PulseRecorder::Worker::run()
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
            post([found](PulseRecorder *r) { r->probed(found); });
        } else {
            record(take);
        }
    }
    // Reached only through quit. The destructor waits on quiet for this flag.
    std::lock_guard lock(mutex);
    ended = true;
    quiet.notify_all();
}

bool PulseRecorder::Worker::load()
{
    if (!loaded && !loadFailed) {
        loaded = api.load();
        loadFailed = !loaded;
    }
    return loaded;
}

// Steps a private main loop until an answer, a failure or kLookMilliseconds. It first asks the
// server for its default source's name, then for that source's info. True only for an existing
// source that is no output's monitor.
bool PulseRecorder::Worker::lookForMicrophone()
{
    if (!load())
        return false;
    pa_mainloop *loop = api.mainloopNew();
    if (!loop)
        return false;
    pa_context *context = api.contextNew(api.mainloopApi(loop), "Tobbelwerk");
    SourceAnswer answer;
    bool found = false;
    // With NOAUTOSPAWN, a server that is not running counts as no microphone; no server is
    // started.
    if (context && api.contextConnect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        const auto onServer = [](pa_context *, const pa_server_info *info, void *data) {
            auto *a = static_cast<SourceAnswer *>(data);
            a->serverAnswered = true;
            if (info && info->default_source_name)
                a->source = info->default_source_name;
        };
        const auto onSource = [](pa_context *, const pa_source_info *info, int last, void *data) {
            auto *a = static_cast<SourceAnswer *>(data);
            if (info) {
                a->sourceExists = true;
                a->monitor = info->monitor_of_sink != PA_INVALID_INDEX;
            }
            // The list ends with a call whose last is nonzero, also on error. So sourceAnswered
            // can be set while sourceExists is still false.
            if (last != 0)
                a->sourceAnswered = true;
        };
        using Clock = std::chrono::steady_clock;
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kLookMilliseconds);
        bool askedServer = false;
        bool askedSource = false;
        for (;;) {
            const pa_context_state_t state = api.contextState(context);
            if (!PA_CONTEXT_IS_GOOD(state))
                break;
            if (state == PA_CONTEXT_READY && !askedServer) {
                pa_operation *operation = api.serverInfo(context, onServer, &answer);
                if (!operation)
                    break;
                api.operationUnref(operation);
                askedServer = true;
            }
            if (answer.serverAnswered && !askedSource) {
                if (answer.source.empty())
                    break;
                pa_operation *operation = api.sourceInfo(context, answer.source.c_str(), onSource, &answer);
                if (!operation)
                    break;
                api.operationUnref(operation);
                askedSource = true;
            }
            if (answer.sourceAnswered) {
                found = answer.sourceExists && !answer.monitor;
                break;
            }
            // The time left goes to prepare in microseconds, so one poll never sleeps past the
            // deadline.
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                break;
            if (api.mainloopPrepare(loop, int(left.count())) < 0 || api.mainloopPoll(loop) < 0
                || api.mainloopDispatch(loop) < 0)
                break;
        }
        api.contextDisconnect(context);
    }
    // The context is unreferenced only if it was created, and before the loop it was made on is
    // freed.
    if (context)
        api.contextUnref(context);
    api.mainloopFree(loop);
    return found;
}

void PulseRecorder::Worker::record(Take take)
{
    // Each reply carries a clip at kSampleRate, failed ones too. After a failed read it still
    // holds what was read before.
    Clip clip{QStringLiteral("opname"), {}, kSampleRate};
    QString reason;
    pa_simple *stream = nullptr;
    if (!load()) {
        reason = QStringLiteral("De geluidsbibliotheek libpulse ontbreekt.");
    } else {
        const pa_sample_spec spec{PA_SAMPLE_S16LE, uint32_t(kSampleRate), 1};
        // Bytes per read: 22050 * 20 / 1000 = 441 samples, which is 882 bytes of 16-bit mono.
        const qsizetype pieceBytes = qsizetype(kSampleRate) * kPieceMilliseconds / 1000 * 2;
        const uint32_t automatic = uint32_t(-1);
        // Only fragsize, the last field, is set, so the server hands over captured audio in pieces
        // of one read. The other fields are left to the server.
        const pa_buffer_attr buffer{automatic, automatic, automatic, automatic, uint32_t(pieceBytes)};
        int error = 0;
        stream = api.simpleNew(nullptr, "Tobbelwerk", PA_STREAM_RECORD, nullptr, "Eigen opname", &spec, nullptr,
                               &buffer, &error);
        if (!stream) {
            reason = QStringLiteral("De microfoon kan niet worden gebruikt (%1).")
                         .arg(QString::fromLocal8Bit(api.strerror(error)));
        } else {
            // Bytes for the whole take. For 1500 ms: 22050 * 1500 / 1000 = 33075 samples, 66150
            // bytes.
            const qsizetype total = qsizetype(kSampleRate) * take.milliseconds / 1000 * 2;
            clip.samples.reserve(total);
            QByteArray piece(pieceBytes, '\0');
            // Each pass reads one piece, so a stop, a newer take or quit is noticed within about
            // 20 ms. An end() that came before this take started skips the loop and delivers an
            // empty clip.
            while (clip.samples.size() < total && !shouldEnd(take.number)) {
                const qsizetype bytes = std::min(pieceBytes, total - clip.samples.size());
                if (api.simpleRead(stream, piece.data(), size_t(bytes), &error) < 0) {
                    reason = QStringLiteral("De opname is afgebroken (%1).")
                                 .arg(QString::fromLocal8Bit(api.strerror(error)));
                    break;
                }
                clip.samples.append(piece.constData(), bytes);
            }
            api.simpleFree(stream);
        }
    }
    // Sent whether the take finished, ended early or failed. An empty reason means clip holds the
    // take as far as it got.
    post([number = take.number, clip, reason](PulseRecorder *r) { r->delivered(number, clip, reason); });
}

PulseRecorder::PulseRecorder(QObject *parent) : Recorder(parent) {}

// Nothing to do when no request ever started the thread.
PulseRecorder::~PulseRecorder()
{
    if (!m_worker)
        return;
    std::unique_lock lock(m_worker->mutex);
    // Cleared under the mutex, so no later post() queues a call to this object.
    m_worker->receiver = nullptr;
    m_worker->quit = true;
    m_worker->wake.notify_all();
    // A recording ends within one piece and a look within its second; a
    // server that stopped answering altogether must not keep the window
    // from closing, so after that the thread is left to end on its own.
    m_worker->quiet.wait_for(lock, std::chrono::milliseconds(kLookMilliseconds + 500),
                             [this] { return m_worker->ended; });
}

// Created on the first request. The thread holds its own shared_ptr, so the Worker outlives the
// recorder while the thread is still inside a look or a read.
PulseRecorder::Worker &PulseRecorder::worker()
{
    if (!m_worker) {
        m_worker = std::make_shared<Worker>();
        m_worker->receiver = this;
        // Detached: the destructor's bounded wait on ended is the only join.
        std::thread([worker = m_worker] { worker->run(); }).detach();
    }
    return *m_worker;
}

void PulseRecorder::probe()
{
    Worker &w = worker();
    std::lock_guard lock(w.mutex);
    w.lookRequested = true;
    w.wake.notify_all();
}

void PulseRecorder::begin(quint64 take, int milliseconds)
{
    Worker &w = worker();
    std::lock_guard lock(w.mutex);
    // A take that has not started yet is replaced, and its begin() gets no delivery.
    w.pending = Worker::Take{take, milliseconds};
    w.wake.notify_all();
}

void PulseRecorder::end(quint64 take)
{
    Worker &w = worker();
    std::lock_guard lock(w.mutex);
    // max keeps an end() for an older take from lowering the mark set for a newer one.
    w.endUpTo = std::max(w.endUpTo, take);
    w.wake.notify_all();
}

}  // namespace tobbelwerk
