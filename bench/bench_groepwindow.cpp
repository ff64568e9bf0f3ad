// The class on screen, with the class folder that `bench_groep generate`
// makes (30 children, 2,000 checks each):
//
//   bench_groepwindow wiebenjij DIR   the welcome screen's button pressed, until "Wie ben jij?" is painted
//   bench_groepwindow record DIR      GUI-thread time of a check's record (screen → session → recorder)
//                                     while every write to the folder takes 200 ms
//   bench_groepwindow window DIR      the teacher's window read and filled (overview of every child)
//
// Each prints its figures and the process's peak memory, for bench/groep.sh.

#include "groep/classsession.h"
#include "app/groepwindow.h"
#include "app/mainframe.h"
#include "exercise/wordchecks.h"
#include "platform/fonts.h"
#include "shell/welcomescreen.h"
#include "shell/wiebenjijscreen.h"
#include "sound/fakespeaker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QStandardPaths>
#include <QTableWidget>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

using namespace tobbelwerk;

namespace {

double peakMib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void printMedian(const char *key, QList<double> times, const char *what)
{
    std::sort(times.begin(), times.end());
    std::printf("%s median %.2f min %.2f max %.2f (%lld %s)\n", key, times[times.size() / 2], times.first(),
                times.last(), static_cast<long long>(times.size()), what);
}

// From the press of "Klik hier en start !" until the screen of 30 pictures
// has been painted (the class read, the screen filled, shown and drawn).
int wieBenJij(const QString &path)
{
    FakeSpeaker speaker;
    MainFrame frame(speaker);
    frame.setClassFolder(path);
    frame.start();
    // A child looks at the welcome screen for a moment before she presses.
    QEventLoop wait;
    QTimer::singleShot(1000, &wait, &QEventLoop::quit);
    wait.exec();
    auto *welcome = qobject_cast<WelcomeScreen *>(&frame.welcomeScreen());
    QList<double> times;
    for (int run = 0; run < 20; ++run) {
        QElapsedTimer timer;
        timer.start();
        welcome->cmdkombinnen()->click();
        WieBenJijScreen &who = frame.wieBenJijScreen();
        who.repaint();
        times << double(timer.nsecsElapsed()) / 1e6;
        if (run == 0)
            std::printf("wiebenjij_first_click_ms %.2f\n", times.first());
        if (who.signButtons().size() != 30)
            return 3;
        who.Hide();
        welcome->Show();
        QCoreApplication::processEvents();
    }
    printMedian("wiebenjij_shown_ms", times, "clicks, 30 children");
    std::printf("peak_rss_mib %.1f\n", peakMib());
    frame.endProgram();
    return 0;
}

// The screen's side of a check: the facts gathered and handed to the
// session, which hands them to the folder recorder's thread.
int record(const QString &path)
{
    groep::ClassSession session(path);
    const groep::ClassRead read = session.readClass();
    if (read.list.isEmpty())
        return 3;
    session.setPlayer(read.list.children().first());
    const groep::ClassFolder folder = session.folder();
    session.recorder().setAppend([folder](const groep::CheckRecord &r, bool *childGone) {
        QThread::msleep(200);  // a slow network share
        return folder.appendRecord(r, childGone);
    });
    WordChecks checks;
    checks.setRecorder(&session, false, QStringLiteral("lente"));
    QList<double> times;
    for (int i = 0; i < 20; ++i) {
        checks.wordChosen(QStringLiteral("kip"));
        QElapsedTimer timer;
        timer.start();
        checks.checked(QStringLiteral("kip"), true);
        times << double(timer.nsecsElapsed()) / 1e6;
        QThread::msleep(50);  // the next check comes before the last write is done
    }
    session.recorder().flush();
    printMedian("record_gui_ms", times, "checks, writes of 200 ms");
    return 0;
}

int window(const QString &path)
{
    groep::ClassSession session(path);
    GroepWindow window(session);
    QElapsedTimer timer;
    timer.start();
    window.reload();
    const qint64 ms = timer.elapsed();
    std::printf("window_rows %d\nwindow_reload_ms %lld\nwindow_peak_rss_mib %.1f\n", window.overviewTable()->rowCount(),
                static_cast<long long>(ms), peakMib());
    return window.overviewTable()->rowCount() == 30 ? 0 : 3;
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tobbelwerk-bench"));
    QStandardPaths::setTestModeEnabled(true);
    registerFonts();
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args[1] == u"wiebenjij")
        return wieBenJij(args[2]);
    if (args.size() == 3 && args[1] == u"record")
        return record(args[2]);
    if (args.size() == 3 && args[1] == u"window")
        return window(args[2]);
    std::fputs("usage: bench_groepwindow wiebenjij|record|window DIR\n", stderr);
    return 2;
}
