#pragma once
// Slow work (reading a teacher's theme file full of photos, making voices)
// done on a thread of its own while the window it belongs to stays alive:
// it keeps painting, shows the busy cursor, and after a moment a small
// window saying what is going on. The window takes no input meanwhile, so
// nothing can start the same work twice; the caller gets the result as if
// the work had been done in place.

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace tobbelwerk {

// Runs `work` on another thread and returns when it is done. `window` (may
// be null) is disabled until then; `what` is the Dutch text shown when the
// work takes longer than a moment ("Het thema wordt gelezen…").
void runInBackground(QWidget *window, const QString &what, const std::function<void()> &work);

template <typename T>
T runInBackground(QWidget *window, const QString &what, const std::function<T()> &work)
{
    std::optional<T> result;
    runInBackground(window, what, std::function<void()>([&] { result.emplace(work()); }));
    return std::move(*result);
}

}  // namespace tobbelwerk
