// The real recorder, against a private sound server (run_record_check.sh).
//
//   record_check missing     the look for a microphone answers "missing"
//   record_check tone HZ     the look answers "found"; a full recording is
//                            exactly three seconds of a steady tone of HZ,
//                            without a gap; a recording stopped early ends
//                            short of three seconds and is the same tone; a
//                            cancelled one says nothing, and the next one
//                            works

#include "sound/pulserecorder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QtEndian>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <vector>

using namespace tobbelwerk;

namespace {

int failures = 0;

void check(bool ok, const char *what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what);
    if (!ok)
        ++failures;
}

// Runs the event loop until `done` or `milliseconds` have passed.
template <typename F> bool waitFor(F done, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

Recorder::Microphone look(PulseRecorder &recorder)
{
    QElapsedTimer timer;
    timer.start();
    recorder.lookForMicrophone();
    waitFor([&] { return recorder.microphone() != Recorder::Microphone::Unknown; }, 5000);
    // The look gives up after its second; this only catches a look that
    // hangs (how long it takes is printed, not judged: a busy machine is
    // slow).
    std::printf("looked for a microphone in %lld ms\n", static_cast<long long>(timer.elapsed()));
    check(recorder.microphone() != Recorder::Microphone::Unknown, "the look answers");
    return recorder.microphone();
}

struct Take {
    std::optional<Clip> clip;
    QString failure;
    qint64 elapsed = 0;  // from start() to the answer
};

// Records at most `milliseconds`; `stopAfter` >= 0 stops (or, with
// `cancel`, cancels) the recording that many milliseconds after its start.
Take record(PulseRecorder &recorder, int milliseconds, int stopAfter = -1, bool cancel = false)
{
    Take take;
    QElapsedTimer timer;
    auto a = QObject::connect(&recorder, &Recorder::recorded, [&](const Clip &clip) {
        take.clip = clip;
        take.elapsed = timer.elapsed();
    });
    auto b = QObject::connect(&recorder, &Recorder::failed, [&](const QString &reason) { take.failure = reason; });
    timer.start();
    if (!recorder.start(milliseconds)) {
        take.failure = QStringLiteral("start() refused");
        return take;
    }
    if (stopAfter >= 0) {
        QTimer::singleShot(stopAfter, &recorder, [&] { cancel ? recorder.cancel() : recorder.stop(); });
    }
    waitFor([&] { return !recorder.isRecording() && (cancel || take.clip || !take.failure.isEmpty()); },
            milliseconds + 5000);
    if (cancel)
        waitFor([] { return false; }, 500);  // anything it still says would come now
    QObject::disconnect(a);
    QObject::disconnect(b);
    return take;
}

std::vector<double> samplesOf(const Clip &clip)
{
    std::vector<double> out(size_t(clip.sampleCount()));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = qFromLittleEndian<qint16>(clip.samples.constData() + 2 * i);
    return out;
}

// The tone's frequency from its zero crossings, and the share of the energy
// that lies at `hz` (Goertzel), over the whole clip.
void checkTone(const Clip &clip, double hz)
{
    const std::vector<double> s = samplesOf(clip);
    double mean = 0;
    for (double v : s)
        mean += v;
    mean /= double(s.size());
    int crossings = 0;
    double energy = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        energy += (s[i] - mean) * (s[i] - mean);
        if (i > 0 && ((s[i - 1] - mean) < 0) != ((s[i] - mean) < 0))
            ++crossings;
    }
    const double seconds = double(s.size()) / clip.sampleRate;
    const double measured = crossings / 2.0 / seconds;
    const double w = 2 * std::numbers::pi * hz / clip.sampleRate;
    double re = 0, im = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        re += (s[i] - mean) * std::cos(w * double(i));
        im -= (s[i] - mean) * std::sin(w * double(i));
    }
    const double share = 2 * (re * re + im * im) / double(s.size()) / energy;
    const double rms = std::sqrt(energy / double(s.size()));
    std::printf("tone: %.1f Hz by zero crossings, %.3f of the energy at %.0f Hz, level %.0f rms\n", measured, share, hz,
                rms);
    check(std::abs(measured - hz) < 5, "the recording is a tone of the right frequency");
    check(share > 0.9, "nearly all of the recording is that tone");
    // No gap anywhere: every 50 ms holds the tone.
    const size_t piece = size_t(clip.sampleRate / 20);
    double quietest = 1e9;
    for (size_t at = 0; at + piece <= s.size(); at += piece) {
        double e = 0;
        for (size_t i = at; i < at + piece; ++i)
            e += (s[i] - mean) * (s[i] - mean);
        quietest = std::min(quietest, std::sqrt(e / double(piece)));
    }
    std::printf("quietest 50 ms: %.0f rms\n", quietest);
    check(quietest > rms / 2, "the tone runs without a gap from start to end");
}

int checkTone(double hz)
{
    PulseRecorder recorder;
    check(look(recorder) == Recorder::Microphone::Found, "a capture source is found");
    if (failures)
        return 1;

    const Take full = record(recorder, 3000);
    check(full.clip.has_value(), "a full recording comes back");
    if (!full.clip) {
        std::printf("failure: %s\n", qPrintable(full.failure));
        return 1;
    }
    std::printf("full recording: %lld samples at %d Hz (%.3f s), answered after %lld ms\n",
                static_cast<long long>(full.clip->sampleCount()), full.clip->sampleRate, full.clip->seconds(),
                static_cast<long long>(full.elapsed));
    check(full.clip->sampleRate == PulseRecorder::kSampleRate, "recorded at the recorder's rate");
    check(full.clip->sampleCount() == qsizetype(PulseRecorder::kSampleRate) * 3, "it ends by itself at 3 s");
    checkTone(*full.clip, hz);

    const Take early = record(recorder, 3000, 700);
    check(early.clip.has_value(), "a recording stopped early comes back");
    if (early.clip) {
        std::printf("stopped after 700 ms: %.3f s recorded, answered after %lld ms\n", early.clip->seconds(),
                    static_cast<long long>(early.elapsed));
        // A microphone hands its samples over every few milliseconds; the
        // test server's sine source hands them over ahead of time, in blocks
        // of up to two seconds, and a stop is seen between two reads. So the
        // recording holds at least what came before the stop and ends at the
        // next block, short of the full three seconds.
        check(early.clip->seconds() > 0.3 && early.clip->seconds() < 2.9, "it ends before its three seconds");
        checkTone(*early.clip, hz);
    }

    const Take cancelled = record(recorder, 3000, 300, true);
    check(!cancelled.clip && cancelled.failure.isEmpty(), "a cancelled recording says nothing");
    check(!recorder.isRecording(), "and is over at once");

    const Take again = record(recorder, 1000);
    check(again.clip && again.clip->sampleCount() == PulseRecorder::kSampleRate, "the next recording works");
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 2 && args[1] == QStringLiteral("missing")) {
        PulseRecorder recorder;
        check(look(recorder) == Recorder::Microphone::Missing, "no microphone is found");
        return failures ? 1 : 0;
    }
    if (args.size() == 3 && args[1] == QStringLiteral("tone"))
        return checkTone(args[2].toDouble());
    std::fprintf(stderr, "usage: record_check missing | tone HZ\n");
    return 2;
}
