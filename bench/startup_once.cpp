// The program's own main(), made to quit by itself once the first screen
// has been drawn, for counting the instructions of one start under
// callgrind (bench/callgrind_startup.sh). Built twice: with
// STARTUP_ONCE_PROGRAM from src/main.cpp, the last control drawn being the
// welcome screen's start button; without it from bare_window.cpp, whose
// label is the last.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#define main startupOnceMain
#ifdef STARTUP_ONCE_PROGRAM
#include "../src/main.cpp"
#else
#include "bare_window.cpp"
#endif
#undef main

namespace {

class QuitAfterFirstFrame : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_quitting && isLastDrawn(watched)) {
            m_quitting = true;
            // After the paint the backing store is flushed to the window;
            // the posted quit runs once control is back in the event loop.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    static bool isLastDrawn(const QObject *watched)
    {
#ifdef STARTUP_ONCE_PROGRAM
        return watched->objectName() == u"cmdkombinnen";
#else
        return watched->inherits("QLabel");
#endif
    }

    bool m_quitting = false;
};

void installQuitter()
{
    qApp->installEventFilter(new QuitAfterFirstFrame(qApp));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installQuitter)

int main(int argc, char *argv[])
{
    return startupOnceMain(argc, argv);
}
