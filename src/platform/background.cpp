#include "background.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace tobbelwerk {

namespace {

// Work done sooner than this shows nothing but the busy cursor.
constexpr int kQuietMilliseconds = 400;

}  // namespace

void runInBackground(QWidget *window, const QString &what, const std::function<void()> &work)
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
        notice = std::make_unique<QProgressDialog>(what, QString(), 0, 0, guarded ? guarded->window() : nullptr);
        notice->setObjectName(QStringLiteral("bezig"));
        notice->setWindowTitle(QStringLiteral("Even geduld"));
        notice->setWindowModality(Qt::ApplicationModal);
        notice->setMinimumDuration(0);
        notice->setValue(0);
        notice->show();
    });

    thread->start();
    later.start(kQuietMilliseconds);
    // Painting, timers and the window system go on; input goes nowhere,
    // since the window is disabled and the notice, once up, is modal.
    loop.exec();
    thread->wait();
    later.stop();
    notice.reset();

    QApplication::restoreOverrideCursor();
    if (guarded && wasEnabled)
        guarded->setEnabled(true);
}

}  // namespace tobbelwerk
