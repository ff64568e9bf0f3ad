#pragma once
// Slow work (reading a teacher's theme file full of photos, making voices)
// done on a thread of its own while the window it belongs to stays alive:
// it keeps painting, shows the busy cursor, and after a moment a small
// window saying what is going on. The window takes no input meanwhile, so
// nothing can start the same work twice; the caller gets the result as if
// the work had been done in place.

#include <QString>

#include <atomic>
#include <functional>
#include <optional>

class QWidget;

namespace tobbelwerk {

// Runs `work` on another thread and returns when it is done. `window` (may
// be null) is disabled until then; `what` is the Dutch text shown when the
// work takes longer than a moment ("Het thema wordt gelezen…").
void runInBackground(QWidget *window, const QString &what, const std::function<void()> &work);

template <typename T> T runInBackground(QWidget *window, const QString &what, const std::function<T()> &work)
{
    std::optional<T> result;
    runInBackground(window, what, std::function<void()>([&] { result.emplace(work()); }));
    return std::move(*result);
}

// The same for work that can be stopped: the notice has a button
// "Stoppen", and stopBackgroundWork() (the frame's close button) stops it
// too. `work` is handed a flag that turns true then; it should look at it
// between its steps and return soon after. Returns false when the work was
// stopped: its result must then not be used. The thread has ended in either
// case when this returns.
bool runStoppable(QWidget *window, const QString &what, const std::function<void(const std::atomic<bool> &stop)> &work);

// Whether stoppable work runs now, and stopping it (from the GUI thread).
bool backgroundWorkRunning();
void stopBackgroundWork();

}  // namespace tobbelwerk
