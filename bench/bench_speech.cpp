// Speech figures, against the private null sink of tests/sound/with_pulse.sh
// (bench/speech.sh runs it so):
//   latency  a press on a word button -> the word's first sound at the sink,
//            less the clip's silent lead: median, min-max over the presses;
//            the same for a touched tile of the Hakken screen, and for a
//            wrong card of "Welke letter hoor je?" (the unit said again);
//   idle     CPU time and wake-ups (context switches of every thread) over
//            5 s of an idle exercise screen after a word was chosen: muted,
//            and spoken (measured once the word has ended).
// The sink's monitor is read in 1 ms pieces by a thread of this process
// (stopped before the idle figures are taken), each piece timed on arrival;
// a sample can only arrive after it reached the sink, so the figure is an
// upper bound of the time to the sink.

#include "app/mainframe.h"
#include "exercise/exercisescreen.h"
#include "exercise/hakkenscreen.h"
#include "exercise/letterklankscreen.h"
#include "klanken/klanken.h"
#include "sound/pulsespeaker.h"
#include "sound/builtinclips.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

using namespace tobbelwerk;
using Clock = std::chrono::steady_clock;

namespace {

struct Recorder {
    std::atomic<bool> run{true};
    std::atomic<bool> armed{false};
    std::atomic<Clock::rep> heardAt{0};
    std::thread thread;
    pa_simple *stream = nullptr;

    bool start()
    {
        const pa_sample_spec spec{PA_SAMPLE_S16LE, 16000, 1};
        const pa_buffer_attr attr{uint32_t(-1), uint32_t(-1), uint32_t(-1), uint32_t(-1), 32};
        int error = 0;
        stream = pa_simple_new(nullptr, "bench_speech", PA_STREAM_RECORD, "ci.monitor", "monitor", &spec, nullptr,
                               &attr, &error);
        if (!stream) {
            std::fprintf(stderr, "bench_speech: cannot record ci.monitor: %s\n", pa_strerror(error));
            return false;
        }
        thread = std::thread([this] {
            qint16 piece[16];
            while (run) {
                if (pa_simple_read(stream, piece, sizeof piece, nullptr) < 0)
                    break;
                const auto now = Clock::now().time_since_epoch().count();
                if (!armed)
                    continue;
                for (qint16 s : piece) {
                    if (s != 0) {
                        heardAt = now;
                        armed = false;
                        break;
                    }
                }
            }
        });
        return true;
    }
    void stop()
    {
        run = false;
        thread.join();
        pa_simple_free(stream);
    }
};

struct Activity {
    double cpuMs = 0;
    long long switches = 0;
    QStringList perThread;  // "name: switches"
};

// CPU time and context switches of every thread of this process.
Activity activity()
{
    Activity a;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile sched(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (sched.open(QIODevice::ReadOnly))
            a.cpuMs += QString::fromLatin1(sched.readAll()).split(u' ').value(0).toDouble() / 1e6;
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        if (status.open(QIODevice::ReadOnly)) {
            QByteArray name;
            long long switches = 0;
            for (const QByteArray &line : status.readAll().split('\n')) {
                if (line.startsWith("Name:"))
                    name = line.mid(5).trimmed();
                if (line.startsWith("voluntary_ctxt_switches") || line.startsWith("nonvoluntary_ctxt_switches"))
                    switches += line.split(':').value(1).trimmed().toLongLong();
            }
            a.switches += switches;
            a.perThread << QStringLiteral("%1 %2").arg(QString::fromLatin1(name)).arg(switches);
        }
    }
    return a;
}

Activity idleFor(int milliseconds)
{
    const Activity before = activity();
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    const Activity after = activity();
    // The one timer that ends the wait is this benchmark's own.
    return {after.cpuMs - before.cpuMs, after.switches - before.switches - 1, after.perThread};
}

void settle(PulseSpeaker &player, int milliseconds)
{
    player.waitUntilSilent(5000);
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setCursorFlashTime(0);  // as the program does
    MainFrame frame;
    auto &player = dynamic_cast<PulseSpeaker &>(frame.speaker());
    auto &screen = static_cast<ExerciseScreen &>(frame.exerciseScreen(ThemeId::Vakantie));
    screen.Show();
    screen.cmdCreate()->click();

    // The same step twice, once muted: a word chosen, then 5 s idle.
    auto idleAfterWord = [&](bool muted, const char *what) {
        frame.speaker().setMuted(muted);
        screen.cmdkies()[0]->setEnabled(true);
        screen.cmdkies()[0]->click();
        settle(player, 500);
        const Activity idle = idleFor(5000);
        std::printf("idle 5 s after a word, %-8s CPU %.2f ms, %lld wake-ups, %d threads\n", what, idle.cpuMs,
                    idle.switches, threadCount());
        if (qEnvironmentVariableIsSet("BENCH_SPEECH_THREADS"))
            std::printf("  threads (switches so far): %s\n",
                        qPrintable(activity().perThread.join(QStringLiteral(", "))));
    };
    idleAfterWord(true, "muted:");

    Recorder recorder;
    frame.speaker().setMuted(false);
    if (!recorder.start())
        return 1;
    settle(player, 300);
    // The time from a press to the clip's first sound at the sink, less the
    // clip's silent lead; nothing when it was not heard.
    auto latencyOf = [&](const Clip &clip, const std::function<void()> &press) -> std::optional<double> {
        qsizetype lead = 0;
        while (lead < clip.sampleCount() && qFromLittleEndian<qint16>(clip.samples.constData() + 2 * lead) == 0)
            ++lead;
        recorder.heardAt = 0;
        recorder.armed = true;
        const auto pressed = Clock::now();
        press();
        settle(player, 250);
        if (recorder.heardAt == 0)
            return std::nullopt;
        const double ms = std::chrono::duration<double, std::milli>(Clock::duration(recorder.heardAt.load())
                                                                    - pressed.time_since_epoch())
                              .count();
        return ms - 1000.0 * double(lead) / clip.sampleRate;
    };
    auto report = [](std::vector<double> &latencies, const char *what) {
        std::sort(latencies.begin(), latencies.end());
        if (latencies.empty())
            return false;
        std::printf("%s -> first sample at the sink: median %.1f ms, min %.1f, max %.1f (%zu presses)\n", what,
                    latencies[latencies.size() / 2], latencies.front(), latencies.back(), latencies.size());
        return true;
    };
    std::vector<double> latencies;
    for (int i = 1; i < kWordCount; ++i) {  // button 0 was pressed above
        const ThemeEntry &entry = screen.theme().entries[size_t(i)];
        const Clip clip =
            builtInClip(wordClipKey(QString::fromLatin1(entry.word.data(), qsizetype(entry.word.size()))));
        if (const std::optional<double> ms = latencyOf(clip, [&] { screen.cmdkies()[i]->click(); }))
            latencies.push_back(*ms);
        else
            std::fprintf(stderr, "bench_speech: word %d was not heard\n", i);
    }
    // The tiles of the Hakken screen, each saying its sound unit.
    screen.Hide();
    frame.kindAction(QStringLiteral("hakken"))->setChecked(true);
    auto &hakken = static_cast<HakkenScreen &>(frame.exerciseScreen(ThemeId::Vakantie));
    hakken.Show();
    settle(player, 300);
    std::vector<double> tiles;
    for (const char *unit : {"m", "aa", "s", "ui", "eu", "ng", "ch", "oe", "ij", "k"}) {
        const QString name = QString::fromLatin1(unit);
        const auto touch = [&] {
            hakken.tile(name)->click();
            // Emptied again, so that the next tile goes into a box.
            for (QPushButton *box : hakken.boxes())
                box->click();
        };
        if (const std::optional<double> ms = latencyOf(builtInClip(soundClipKey(name)), touch))
            tiles.push_back(*ms);
        else
            std::fprintf(stderr, "bench_speech: tile %s was not heard\n", unit);
    }
    hakken.Hide();
    // The cards of "Welke letter hoor je?": a wrong card touched says the
    // unit again. Each round's question is over before the touch.
    frame.kindAction(QStringLiteral("letterklank"))->setChecked(true);
    auto &letters = static_cast<LetterklankScreen &>(frame.exerciseScreen(ThemeId::Vakantie));
    letters.Show();
    settle(player, 300);
    std::vector<double> cards;
    for (const char *unit : {"m", "aa", "s", "ui", "eu", "ng", "ch", "oe", "ij", "k"}) {
        letters.showWord(int(klanken::allUnits().indexOf(QString::fromLatin1(unit))));
        settle(player, 300);
        const int wrong = letters.rightCard() == 0 ? 1 : 0;
        if (const std::optional<double> ms =
                latencyOf(builtInClip(soundClipKey(letters.unit())), [&] { letters.cards().at(wrong)->click(); }))
            cards.push_back(*ms);
        else
            std::fprintf(stderr, "bench_speech: the card of round %s was not heard\n", unit);
    }
    letters.Hide();
    screen.Show();
    recorder.stop();
    if (!report(latencies, "press") || !report(tiles, "tile touch") || !report(cards, "letter card touch"))
        return 1;

    idleAfterWord(false, "spoken:");
    return 0;
}
