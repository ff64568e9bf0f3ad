#include "background.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace tobbelwerk {

namespace {

// Work done sooner than this shows nothing but the busy cursor.
constexpr int kQuietMilliseconds = 400;

// The stop flag of the stoppable work running now (GUI thread only); work
// started while other work runs (a nested loop) stops with it.
std::atomic<bool> *g_stop = nullptr;

void run(QWidget *window, const QString &what, const std::function<void()> &work, std::atomic<bool> *stop)
{
    const QPointer<QWidget> guarded(window);
    const bool wasEnabled = window && window->isEnabled();
    if (window)
        window->setEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);

    std::unique_ptr<QThread> thread(QThread::create(work));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);

    std::unique_ptr<QProgressDialog> notice;
    QTimer later;
    later.setSingleShot(true);
    QObject::connect(&later, &QTimer::timeout, &loop, [&] {
        notice = std::make_unique<QProgressDialog>(what, stop ? QStringLiteral("Stoppen") : QString(), 0, 0,
                                                   guarded ? guarded->window() : nullptr);
        notice->setObjectName(QStringLiteral("bezig"));
        notice->setWindowTitle(QStringLiteral("Even geduld"));
        // Not modal: the window it belongs to is disabled already, and a
        // modal window would keep the frame's close button from working.
        notice->setWindowModality(Qt::NonModal);
        notice->setAutoClose(false);
        notice->setAutoReset(false);
        notice->setMinimumDuration(0);
        notice->setValue(0);
        if (stop) {
            QObject::connect(notice.get(), &QProgressDialog::canceled, &loop, [stop, &notice] {
                stop->store(true);
                notice->setLabelText(QStringLiteral("Het lezen wordt gestopt\u2026"));
                if (QPushButton *button = notice->findChild<QPushButton *>())
                    button->setEnabled(false);
            });
        }
        notice->show();
    });

    thread->start();
    later.start(kQuietMilliseconds);
    // Painting, timers and the window system go on; input goes nowhere,
    // since the window is disabled.
    loop.exec();
    thread->wait();
    later.stop();
    notice.reset();

    QApplication::restoreOverrideCursor();
    if (guarded && wasEnabled)
        guarded->setEnabled(true);
}

}  // namespace

void runInBackground(QWidget *window, const QString &what, const std::function<void()> &work)
{
    run(window, what, work, nullptr);
}

bool runStoppable(QWidget *window, const QString &what, const std::function<void(const std::atomic<bool> &stop)> &work)
{
    std::atomic<bool> stop{false};
    std::atomic<bool> *const outer = g_stop;
    g_stop = &stop;
    run(
        window, what, [&work, &stop] { work(stop); }, &stop);
    g_stop = outer;
    return !stop.load();
}

bool backgroundWorkRunning()
{
    return g_stop != nullptr;
}

void stopBackgroundWork()
{
    if (g_stop)
        g_stop->store(true);
}

}  // namespace tobbelwerk
