/*
 * Keeps every exercise window made so far, one per kind and theme, creating each on its first
 * request and reusing it after that. A slot pairs a kind key with an int theme: a built-in
 * ThemeId, or kOwnTheme for the single own theme held in m_own. The current options and recorder
 * are stored here, applied to every existing window when they change, and applied to each new
 * window in made(). When a different own theme is set, that theme's windows are dropped.
 */
#include "exercisewindows.h"

#include "exercise/exerciselayout.h"
#include "exercise/ownthemelayout.h"
#include "exercise/soundsscreen.h"
#include "exercise/wordchecks.h"
#include "groep/practicepicker.h"
#include "exercisekinds.h"
#include "worksheet/worksheetcontent.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QWindow>

namespace tobbelwerk {

namespace {
// Marks the slots of the own theme in the int field that otherwise holds a ThemeId.
constexpr int kOwnTheme = -1;
}

ExerciseWindows::ExerciseWindows(Navigator &navigator, Speaker &speaker, QWidget *frame)
    : m_navigator(navigator), m_speaker(speaker), m_frame(frame)
{}

ExerciseWindows::~ExerciseWindows() = default;

ExerciseWindow &ExerciseWindows::builtIn(const ExerciseKind &kind, ThemeId id)
{
    if (ExerciseWindow *window = existing(kind.key, id))
        return *window;
    return made(kind, int(id), theme(id), exerciseLayout(id));
}

bool ExerciseWindows::setOwnTheme(const OwnTheme &theme)
{
    // The same theme again keeps its windows and returns false.
    if (m_own && m_own->source() == theme)
        return false;
    // The old own-theme windows go before m_own is replaced, because they were made with
    // references to its theme and layout.
    std::erase_if(m_windows, [](const Slot &slot) { return slot.theme == kOwnTheme; });
    m_own = std::make_unique<OwnThemeScreenData>(theme);
    return true;
}

ExerciseWindow &ExerciseWindows::own(const ExerciseKind &kind)
{
    if (ExerciseWindow *window = existingOwn(kind.key))
        return *window;
    // Dereferences m_own, so setOwnTheme must have been called first.
    return made(kind, kOwnTheme, m_own->theme(), m_own->layout());
}

ExerciseWindow &ExerciseWindows::made(const ExerciseKind &kind, int theme, const Theme &records,
                                      const ExerciseLayout &layout)
{
    // The slot's unique_ptr owns the window, so the reference taken below stays valid when the
    // vector grows.
    m_windows.push_back({kind.key, theme, kind.make(records, layout, m_navigator, m_speaker)});
    ExerciseWindow &window = *m_windows.back().window;
    // A new window gets the current options and recorder, like those made before it.
    window.applyOptions(m_options);
    wire(window, theme);
    // A window of its own, not a child of the frame: disabling the frame
    // must not disable it. Marked as belonging to the frame, so the window
    // manager keeps it above the frame and gives it no task-bar entry.
    Screen &screen = window.asScreen();
    // winId() creates the native windows, so windowHandle() returns a handle for both.
    screen.winId();
    m_frame->winId();
    if (QWindow *handle = screen.windowHandle())
        handle->setTransientParent(m_frame->windowHandle());
    return window;
}

void ExerciseWindows::wire(ExerciseWindow &window, int theme)
{
    // Tells the checks whether this is the own theme and passes the theme's name along with the
    // recorder.
    window.wordChecks().setRecorder(m_recorder, theme == kOwnTheme, themeName(theme));
    auto *sounds = dynamic_cast<SoundsScreen *>(&window);
    if (!sounds)
        return;
    // The picker returns -1, meaning no choice here, when there is no player history.
    sounds->setChildPicker([this, sounds](const QList<int> &usable, int current) {
        const QList<groep::CheckRecord> *history = playerHistory ? playerHistory() : nullptr;
        if (!history)
            return -1;
        QList<int> items;
        QStringList candidates;
        for (int item : usable) {
            // Never the round on show again at once, while there is another.
            if (item == current && usable.size() > 1)
                continue;
            items << item;
            candidates << sounds->itemName(item);
        }
        const QString picked =
            groep::pickNext(*history, candidates, sounds->knownUnits(), QRandomGenerator::global()->generate(),
                            QDateTime::currentDateTime(),
                            sounds->practisesHearing() ? groep::UnitView::Hearing : groep::UnitView::Writing);
        // items and candidates are built in step, so the picked name's index maps back to its
        // item. A name not among the candidates gives -1.
        const qsizetype at = candidates.indexOf(picked);
        return at < 0 ? -1 : items.at(at);
    });
}

QString ExerciseWindows::themeName(int theme) const
{
    if (theme == kOwnTheme)
        return m_own ? m_own->source().name : QString();
    return builtInWorksheetName(ThemeId(theme));
}

ExerciseWindow *ExerciseWindows::existing(const QString &kindKey, ThemeId id) const
{
    for (const Slot &slot : m_windows) {
        if (slot.kind == kindKey && slot.theme == int(id))
            return slot.window.get();
    }
    return nullptr;
}

ExerciseWindow *ExerciseWindows::existingOwn(const QString &kindKey) const
{
    for (const Slot &slot : m_windows) {
        if (slot.kind == kindKey && slot.theme == kOwnTheme)
            return slot.window.get();
    }
    return nullptr;
}

ExerciseWindow *ExerciseWindows::find(const QString &objectName) const
{
    for (const Slot &slot : m_windows) {
        if (slot.window->asScreen().objectName() == objectName)
            return slot.window.get();
    }
    return nullptr;
}

// The first visible window in creation order.
ExerciseWindow *ExerciseWindows::visible() const
{
    for (const Slot &slot : m_windows) {
        if (slot.window->asScreen().isVisible())
            return slot.window.get();
    }
    return nullptr;
}

void ExerciseWindows::forEach(const std::function<void(ExerciseWindow &)> &visit) const
{
    for (const Slot &slot : m_windows)
        visit(*slot.window);
}

void ExerciseWindows::setOptions(const ExerciseOptions &options)
{
    m_options = options;
    for (const Slot &slot : m_windows)
        slot.window->applyOptions(options);
}

void ExerciseWindows::setRecorder(groep::CheckRecorder *recorder)
{
    m_recorder = recorder;
    // Every window is wired again, including the sounds windows' picker.
    for (const Slot &slot : m_windows)
        wire(*slot.window, slot.theme);
}

void ExerciseWindows::hideAll()
{
    for (const Slot &slot : m_windows)
        slot.window->asScreen().hide();
}

}  // namespace tobbelwerk
