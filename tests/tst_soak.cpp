// Random input as a class of kindergarten children gives it: clicks on
// whatever is visible, letters, words and random text typed or pasted into
// whatever has the focus, Ctrl+S, close requests on every window, the exit
// buttons and the credits countdown, in any order and as fast as possible.
// After every action the rules that must always hold are checked (once the
// program has caught up, when inputs come faster than it handles them).
//
// The run is reproducible: the seed is printed first, and
// TOBBELWERK_SOAK_SEED=<seed> repeats the same run exactly.
// TOBBELWERK_SOAK_ACTIONS=<n> changes its length (100000 by default), and
// TOBBELWERK_SOAK_TRACE=<file> writes every action to that file.
//
// Reproducibility is why input goes straight to widgets (as the window system
// would deliver it: to the widget under the mouse, or to the focus widget of
// the active window) and why events are processed without timers: the credits
// countdown advances only when the soak calls its tick, never by the clock.

#include "app/mainframe.h"
#include "exercise/exercisescreen.h"
#include "platform/fonts.h"
#include "shell/creditsscreen.h"
#include "shell/themechooser.h"
#include "shell/welcomescreen.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <vector>

using namespace tobbelwerk;

namespace {

constexpr int kDefaultActions = 100000;
constexpr qsizetype kMaxPasteBytes = 100000;  // UTF-8
constexpr int kLastStep = 150;                // the countdown's last tick

const char *const kExerciseNames[] = {"frmfamilie", "frmvakantie", "frmlente", "frmpasen", "frmtuin"};

// --- input as the window system delivers it ---------------------------------

void processEventsWithoutTimers()
{
    // A few rounds: an activation may queue a call that activates again.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void sendMouse(QWidget *target, QEvent::Type type, QPoint pos, Qt::MouseButton button)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, held, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(target, &event);
}

// Press and release (twice for a double click) on the widget that lies
// under the point, like the window system does; a popup menu that is open
// takes the press instead and closes when it lies outside it.
void clickAt(QWidget *window, QPoint windowPos, Qt::MouseButton button, bool doubleClick)
{
    QWidget *target = window->childAt(windowPos);
    if (!target)
        target = window;
    QPoint pos = target == window ? windowPos : target->mapFrom(window, windowPos);
    if (QWidget *popup = QApplication::activePopupWidget(); popup && popup != window) {
        pos = popup->mapFromGlobal(window->mapToGlobal(windowPos));
        target = popup;
    }
    QPointer<QWidget> guard(target);
    sendMouse(target, QEvent::MouseButtonPress, pos, button);
    if (guard)
        sendMouse(guard, QEvent::MouseButtonRelease, pos, button);
    if (doubleClick && guard) {
        sendMouse(guard, QEvent::MouseButtonDblClick, pos, button);
        if (guard)
            sendMouse(guard, QEvent::MouseButtonRelease, pos, button);
    }
}

// Where typing goes: the open popup menu, else the focus widget of the
// active window, else the active window itself; nowhere without one.
QWidget *keyTarget()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    QWidget *active = QApplication::activeWindow();
    if (!active || !active->isVisible())
        return nullptr;
    QWidget *focus = QApplication::focusWidget();
    return focus && focus->window() == active ? focus : active;
}

void sendKey(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QWidget *target = keyTarget();
    if (!target)
        return;
    QPointer<QWidget> guard(target);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QSpontaneKeyEvent::setSpontaneous(&press);
    // Shortcuts (Ctrl+S, the menu's access keys) come first, as in a real
    // key press.
    if (!qt_sendShortcutOverrideEvent(target, press.timestamp(), key, modifiers, text, false))
        qApp->notify(target, &press);
    if (!guard)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QSpontaneKeyEvent::setSpontaneous(&release);
    qApp->notify(guard, &release);
}

void typeText(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString unit(text.at(i));
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            unit += text.at(++i);
        const QChar c = unit.at(0);
        Qt::Key key = Qt::Key_unknown;
        if (c >= u'a' && c <= u'z')
            key = Qt::Key(Qt::Key_A + (c.unicode() - u'a'));
        else if (c >= u'A' && c <= u'Z')
            key = Qt::Key(Qt::Key_A + (c.unicode() - u'A'));
        else if (c == u' ')
            key = Qt::Key_Space;
        sendKey(key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, unit);
    }
}

// --- random text ---------------------------------------------------------------

// One code point (a lone surrogate now and then, as broken text may hold),
// from letters and blanks to combining marks, right-to-left scripts,
// direction controls and characters outside the basic plane.
char32_t randomCodePoint(QRandomGenerator &rng)
{
    const int kind = rng.bounded(100);
    if (kind < 30)
        return U'a' + rng.bounded(26);
    if (kind < 40)
        return U' ';
    if (kind < 50)
        return 0x21 + rng.bounded(0x7F - 0x21);
    if (kind < 54)
        return rng.bounded(3) == 0 ? 0x7F : rng.bounded(0x20);
    if (kind < 62)
        return 0xA0 + rng.bounded(0x250 - 0xA0);
    if (kind < 70)
        return 0x300 + rng.bounded(0x70);
    if (kind < 75)
        return rng.bounded(2) ? 0x5D0 + rng.bounded(27) : 0x621 + rng.bounded(42);
    if (kind < 79) {
        constexpr char32_t controls[] = {0x200B, 0x200C, 0x200D, 0x200E, 0x200F, 0x202A, 0x202B, 0x202C,
                                         0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069, 0xFEFF, 0x2028};
        return controls[rng.bounded(int(std::size(controls)))];
    }
    if (kind < 90) {
        char32_t c = 0x800 + rng.bounded(0xFFFE - 0x800);
        return c >= 0xD800 && c <= 0xDFFF ? c - 0x800 : c;
    }
    if (kind < 99)
        return rng.bounded(2) ? 0x1F300 + rng.bounded(0x800) : 0x10000 + rng.bounded(0x100000);
    return 0xD800 + rng.bounded(0x800);
}

QString randomText(QRandomGenerator &rng, qsizetype maxBytes)
{
    QString text;
    qsizetype bytes = 0;
    for (;;) {
        const char32_t c = randomCodePoint(rng);
        const int size = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (bytes + size > maxBytes)
            return text;
        bytes += size;
        if (c >= 0x10000) {
            text += QChar(QChar::highSurrogate(c));
            text += QChar(QChar::lowSurrogate(c));
        } else {
            text += QChar(char16_t(c));
        }
    }
}

// Most pastes are short; now and then one is as long as 100 kB.
qsizetype randomPasteSize(QRandomGenerator &rng)
{
    const int kind = rng.bounded(100);
    if (kind < 60)
        return 1 + rng.bounded(16);
    if (kind < 90)
        return 1 + rng.bounded(1000);
    if (kind < 99)
        return 1 + rng.bounded(10000);
    return 1 + rng.bounded(int(kMaxPasteBytes));
}

// The offscreen platform cannot raise windows, grab the keyboard or pass on
// size hints, and the font fallback for the random scripts notes each
// system font without OpenType tables for them; they say so on every try.
// Those notes are dropped, every other message is kept.
QtMessageHandler g_testHandler = nullptr;

void dropPlatformNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg
        && (message.startsWith(u"This plugin does not support ")
            || message.trimmed().startsWith(u"OpenType support missing for ")))
        return;
    g_testHandler(type, context, message);
}

}  // namespace

class TestSoak : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void soak();
    void minimisedThenLeft();

private:
    // One run of the program from start to its end.
    void startWorld();
    void endWorld();

    // The actions.
    void act();
    void clickAnything();
    void clickExitButton();
    void pressKey();
    void typeWord();
    void typeRandomText();
    void paste();
    void pressCtrlS();
    void requestClose();
    void minimise();
    void tick();
    void planAnswer();
    void clickControl(QWidget *control);

    QString checkRules();
    QString checkEnd() const;
    void log(const QString &what);

    Screen *screen(const char *name) const { return m_frame->existingScreen(QString::fromLatin1(name)); }
    bool shown(const char *name) const
    {
        Screen *s = screen(name);
        return s && s->isVisible();
    }
    ExerciseScreen *openExercise() const;
    CreditsScreen *credits() const { return static_cast<CreditsScreen *>(screen("frminfo")); }

    QRandomGenerator m_rng;
    std::unique_ptr<MainFrame> m_frame;
    bool m_ended = false;
    bool m_welcomeLeft = false;
    bool m_creditsSeen = false;
    int m_expectedTicks = 0;
    std::deque<std::function<void()>> m_plan;  // steps of an answer still to come
    std::deque<QString> m_recent;              // the last actions, for a failure report
    QFile m_trace;                             // every action, when TOBBELWERK_SOAK_TRACE names a file

    // Figures for the report at the end.
    long m_actions = 0;
    int m_worlds = 0;
    int m_creditsEnds = 0;
    int m_closeEnds = 0;
    int m_rightChecks = 0;  // answer boxes turned green
    QHash<QString, bool> m_green;
    qsizetype m_longestAnswer = 0;
};

void TestSoak::initTestCase()
{
    // QtTest's own handler is in place by now; it gets every other message.
    g_testHandler = qInstallMessageHandler(dropPlatformNotes);
    registerFonts();
    // Rewards draw from the soak's own generator, so a run repeats exactly.
    ExerciseScreen::setRewardClock([this] { return m_rng.generate64(); });
}

void TestSoak::cleanupTestCase()
{
    m_frame.reset();
    qInstallMessageHandler(g_testHandler);
    ExerciseScreen::setRewardClock(
        [] { return static_cast<quint64>(std::chrono::system_clock::now().time_since_epoch().count()); });
}

void TestSoak::startWorld()
{
    m_frame = std::make_unique<MainFrame>();
    m_frame->setEndHandler([this] { m_ended = true; });
    // The worksheet, the own themes and the class are the teacher's: their
    // windows lead to the system's file, colour and print dialogs, which
    // would save, print and delete whatever random input makes of them. The
    // soak stays with the children's screens.
    m_frame->worksheetAction()->setVisible(false);
    m_frame->groepAction()->setVisible(false);
    m_frame->makeThemeAction()->setVisible(false);
    m_frame->ownThemesMenu()->menuAction()->setVisible(false);
    // Which exercise the theme buttons open is the teacher's choice too: the
    // rules below describe the word exercise (Hakken and Plakken, and the
    // known sounds they use, are driven by tst_hakken and tst_plakken).
    m_frame->oefeningMenu()->menuAction()->setVisible(false);
    m_frame->knownSoundsAction()->setVisible(false);
    m_frame->kindAction(QStringLiteral("schrijven"))->setChecked(true);
    m_ended = false;
    m_welcomeLeft = false;
    m_creditsSeen = false;
    m_expectedTicks = 0;
    m_green.clear();
    m_plan.clear();
    ++m_worlds;
    m_frame->start();
    m_frame->activateWindow();
    processEventsWithoutTimers();
}

void TestSoak::endWorld()
{
    m_frame.reset();
    processEventsWithoutTimers();
}

ExerciseScreen *TestSoak::openExercise() const
{
    for (const char *name : kExerciseNames) {
        if (shown(name))
            return static_cast<ExerciseScreen *>(screen(name));
    }
    return nullptr;
}

void TestSoak::log(const QString &what)
{
    m_recent.push_back(QStringLiteral("#%1 %2").arg(m_actions).arg(what));
    if (m_recent.size() > 40)
        m_recent.pop_front();
    if (m_trace.isOpen())
        m_trace.write(m_recent.back().toUtf8() + '\n');
}

void TestSoak::soak()
{
    bool ok = false;
    quint32 seed = qEnvironmentVariable("TOBBELWERK_SOAK_SEED").toUInt(&ok);
    if (!ok)
        seed = QRandomGenerator::system()->generate();
    long actions = qEnvironmentVariable("TOBBELWERK_SOAK_ACTIONS").toLong(&ok);
    if (!ok || actions <= 0)
        actions = kDefaultActions;
    qInfo("soak seed %u, %ld actions (repeat with TOBBELWERK_SOAK_SEED=%u)", seed, actions, seed);
    m_rng.seed(seed);
    if (const QString trace = qEnvironmentVariable("TOBBELWERK_SOAK_TRACE"); !trace.isEmpty()) {
        m_trace.setFileName(trace);
        QVERIFY(m_trace.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }

    QElapsedTimer clock;
    clock.start();
    startWorld();
    for (m_actions = 1; m_actions <= actions; ++m_actions) {
        act();
        // Children are faster than the program now and then: the next
        // input arrives before the program has handled what this one left
        // for later. The rules are checked once it has caught up; the end
        // of the program is final at once.
        if (!m_ended && m_actions < actions && m_rng.bounded(10) == 0)
            continue;
        if (!m_ended)
            processEventsWithoutTimers();
        QString broken = m_ended ? checkEnd() : checkRules();
        if (!broken.isEmpty()) {
            QString report = QStringLiteral("seed %1, action %2, run %3: %4\nlast actions:\n")
                                 .arg(seed)
                                 .arg(m_actions)
                                 .arg(m_worlds)
                                 .arg(broken);
            for (const QString &line : m_recent)
                report += QStringLiteral("  ") + line + u'\n';
            QFAIL(qPrintable(report));
        }
        if (m_ended) {
            endWorld();
            startWorld();
        }
        if (m_actions % 20000 == 0)
            qInfo("%ld actions, %d runs, %lld ms", m_actions, m_worlds, clock.elapsed());
    }
    endWorld();
    qInfo("survived %ld actions in %d runs (%d ended by the credits, %d by closing the frame), "
          "%d right answers, longest answer %lld characters, %lld ms",
          actions, m_worlds, m_creditsEnds, m_closeEnds, m_rightChecks, qlonglong(m_longestAnswer), clock.elapsed());
    // A long run has seen the countdown through to the end.
    if (actions >= 20000)
        QVERIFY(m_creditsEnds > 0);
}

// Found by the soak: the window manager minimises an exercise screen and the
// exit button is handled before the screen has come back. The screen must
// stay hidden (the chooser is back, the frame enabled) and open normally the
// next time.
void TestSoak::minimisedThenLeft()
{
    MainFrame frame;
    frame.setEndHandler([] {});
    frame.start();
    frame.aftrek2()->trigger();
    auto &chooser = static_cast<ThemeChooser &>(frame.themeChooser());
    chooser.cmdtuin()->click();
    auto *tuin = static_cast<ExerciseScreen *>(frame.existingScreen(QStringLiteral("frmtuin")));
    tuin->cmdCreate()->click();

    tuin->setWindowState(tuin->windowState() | Qt::WindowMinimized);
    tuin->cmdExit()->click();
    processEventsWithoutTimers();
    QVERIFY(!tuin->isVisible());
    QVERIFY(chooser.isVisible());
    QVERIFY(frame.isFrameEnabled());

    chooser.cmdtuin()->click();
    processEventsWithoutTimers();
    QVERIFY(tuin->isVisible());
    QVERIFY(!(tuin->windowState() & Qt::WindowMinimized));
    QVERIFY(!frame.isFrameEnabled());

    // Minimised while open, it comes back by itself.
    tuin->setWindowState(tuin->windowState() | Qt::WindowMinimized);
    processEventsWithoutTimers();
    QVERIFY(tuin->isVisible());
    QVERIFY(!(tuin->windowState() & Qt::WindowMinimized));
}

// --- the actions -------------------------------------------------------------

void TestSoak::act()
{
    if (!m_plan.empty()) {
        const std::function<void()> step = std::move(m_plan.front());
        m_plan.pop_front();
        step();
        return;
    }
    // Weights of the actions; the countdown only ticks once it runs.
    CreditsScreen *c = credits();
    const bool counting = c && c->Timer1().isActive();
    const int weights[] = {
        55,                 // click on anything visible
        3,                  // an exit button
        10,                 // a key
        5,                  // a word typed
        3,                  // random text typed
        4,                  // a paste
        3,                  // Ctrl+S
        2,                  // a close request
        1,                  // a minimise request
        4,                  // an answer: click the box, spell a word, check
        counting ? 10 : 0,  // a tick of the countdown
    };
    int total = 0;
    for (int w : weights)
        total += w;
    int draw = m_rng.bounded(total);
    int action = 0;
    while (draw >= weights[action])
        draw -= weights[action++];
    switch (action) {
    case 0:
        clickAnything();
        break;
    case 1:
        clickExitButton();
        break;
    case 2:
        pressKey();
        break;
    case 3:
        typeWord();
        break;
    case 4:
        typeRandomText();
        break;
    case 5:
        paste();
        break;
    case 6:
        pressCtrlS();
        break;
    case 7:
        requestClose();
        break;
    case 8:
        minimise();
        break;
    case 9:
        planAnswer();
        break;
    default:
        tick();
        break;
    }
}

// A click at a random place of a random visible widget of any window of the
// program; controls that take input are picked more often. Clicking a
// window that is not active first activates it, as a window manager does.
void TestSoak::clickAnything()
{
    struct Candidate {
        QWidget *widget;
        int weight;
    };
    std::vector<Candidate> candidates;
    int total = 0;
    // The application keeps its windows in a hash: put them in an order
    // that does not depend on where they lie in memory.
    QWidgetList tops = QApplication::topLevelWidgets();
    tops.removeIf([](const QWidget *w) { return !w->isVisible(); });
    std::sort(tops.begin(), tops.end(), [](const QWidget *a, const QWidget *b) {
        return std::make_pair(a->objectName(), QLatin1StringView(a->metaObject()->className()))
               < std::make_pair(b->objectName(), QLatin1StringView(b->metaObject()->className()));
    });
    for (QWidget *top : std::as_const(tops)) {
        QList<QWidget *> widgets = top->findChildren<QWidget *>();
        widgets.prepend(top);
        for (QWidget *w : std::as_const(widgets)) {
            if (!w->isVisible() || w->width() <= 0 || w->height() <= 0)
                continue;
            int weight = 1;
            if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QMenu *>(w))
                weight = 12;
            else if (qobject_cast<QLineEdit *>(w) || qobject_cast<QMenuBar *>(w))
                weight = 8;
            candidates.push_back({w, weight});
            total += weight;
        }
    }
    if (candidates.empty())
        return;
    int draw = m_rng.bounded(total);
    std::size_t i = 0;
    while (draw >= candidates[i].weight)
        draw -= candidates[i++].weight;
    QWidget *widget = candidates[i].widget;

    // Menus are clicked on one of their items, other widgets anywhere.
    QPoint pos(m_rng.bounded(widget->width()), m_rng.bounded(widget->height()));
    QList<QAction *> items;
    auto *menu = qobject_cast<QMenu *>(widget);
    auto *bar = qobject_cast<QMenuBar *>(widget);
    if (menu || bar) {
        for (QAction *a : widget->actions()) {
            const QRect r = menu ? menu->actionGeometry(a) : bar->actionGeometry(a);
            if (a->isVisible() && !r.isEmpty())
                items << a;
        }
        if (!items.isEmpty()) {
            QAction *a = items.at(m_rng.bounded(int(items.size())));
            pos = (menu ? menu->actionGeometry(a) : bar->actionGeometry(a)).center();
        }
    }
    const int kind = m_rng.bounded(100);
    const Qt::MouseButton button = kind < 88 ? Qt::LeftButton : kind < 97 ? Qt::RightButton : Qt::MiddleButton;
    const bool doubleClick = m_rng.bounded(100) < 6;

    QWidget *window = widget->window();
    const QPoint windowPos = widget->mapTo(window, pos);
    log(QStringLiteral("%1 click on %2 (%3) in %4 at %5,%6")
            .arg(doubleClick ? QStringLiteral("double") : QStringLiteral("single"),
                 QString::fromLatin1(widget->metaObject()->className()), widget->objectName(), window->objectName())
            .arg(windowPos.x())
            .arg(windowPos.y()));
    if (!QApplication::activePopupWidget() && !window->isActiveWindow()) {
        window->activateWindow();
        processEventsWithoutTimers();
        if (!widget->isVisible())
            return;
    }
    clickAt(window, windowPos, button, doubleClick);
}

// The exit button of whatever screen shows one: the exercise screen's stop
// sign, the chooser's exit button or the welcome screen's start button.
void TestSoak::clickExitButton()
{
    QWidget *button = nullptr;
    if (ExerciseScreen *exercise = openExercise())
        button = exercise->cmdExit();
    else if (shown("frmSplash"))
        button = static_cast<ThemeChooser *>(screen("frmSplash"))->Command1();
    else if (shown("frmmecenaat1"))
        button = static_cast<WelcomeScreen *>(screen("frmmecenaat1"))->cmdkombinnen();
    if (!button || !button->isVisible())
        return;
    log(QStringLiteral("exit button %1 of %2").arg(button->objectName(), button->window()->objectName()));
    clickControl(button);
}

// A left click in the middle of a control, if it is still shown.
void TestSoak::clickControl(QWidget *control)
{
    if (!control || !control->isVisible())
        return;
    QWidget *window = control->window();
    if (!QApplication::activePopupWidget() && !window->isActiveWindow()) {
        window->activateWindow();
        processEventsWithoutTimers();
        if (!control->isVisible())
            return;
    }
    clickAt(window, control->mapTo(window, control->rect().center()), Qt::LeftButton, false);
}

// The way a child answers: a click into the answer box (which empties it),
// the word spelt with the letter keys or the real keyboard (mostly the
// right word, now and then not), then the check button. Each step is an
// action of its own, so anything else may come in between.
void TestSoak::planAnswer()
{
    ExerciseScreen *exercise = openExercise();
    if (!exercise)
        return;
    QPointer<ExerciseScreen> screen(exercise);
    QString word = exercise->targetWord();
    if (word.isEmpty() || m_rng.bounded(5) == 0) {
        const std::string_view w = exercise->theme().entries.at(m_rng.bounded(kWordCount)).word;
        word = QString::fromLatin1(w.data(), qsizetype(w.size()));
    }
    log(QStringLiteral("plan an answer \"%1\" on %2").arg(word, exercise->objectName()));
    m_plan.push_back([this, screen] {
        if (screen && screen->isVisible()) {
            log(QStringLiteral("click into the answer box"));
            clickControl(screen->txttest());
        }
    });
    const bool onScreenKeys = m_rng.bounded(2) == 0;
    for (QChar letter : std::as_const(word)) {
        m_plan.push_back([this, screen, letter, onScreenKeys] {
            if (!screen || !screen->isVisible())
                return;
            const int index = letter.unicode() - u'a';
            PushButton *key = screen->cmdCHR()[index];
            if (onScreenKeys && key && key->isVisible()) {
                log(QStringLiteral("letter key %1").arg(letter));
                clickControl(key);
            } else {
                log(QStringLiteral("key %1").arg(letter));
                sendKey(Qt::Key(Qt::Key_A + index), Qt::NoModifier, QString(letter));
            }
        });
    }
    m_plan.push_back([this, screen] {
        if (screen && screen->isVisible()) {
            log(QStringLiteral("check button"));
            clickControl(screen->cmdcontrole());
        }
    });
}

void TestSoak::pressKey()
{
    static const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *text;
    } keys[] = {
        {Qt::Key_Tab, Qt::NoModifier, "\t"},       {Qt::Key_Backtab, Qt::ShiftModifier, ""},
        {Qt::Key_Space, Qt::NoModifier, " "},      {Qt::Key_Return, Qt::NoModifier, "\r"},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r"}, {Qt::Key_Escape, Qt::NoModifier, "\x1b"},
        {Qt::Key_Backspace, Qt::NoModifier, "\b"}, {Qt::Key_Delete, Qt::NoModifier, "\x7f"},
        {Qt::Key_Left, Qt::NoModifier, ""},        {Qt::Key_Right, Qt::NoModifier, ""},
        {Qt::Key_Up, Qt::NoModifier, ""},          {Qt::Key_Down, Qt::NoModifier, ""},
        {Qt::Key_Home, Qt::NoModifier, ""},        {Qt::Key_End, Qt::ShiftModifier, ""},
        {Qt::Key_A, Qt::ControlModifier, ""},      {Qt::Key_C, Qt::ControlModifier, ""},
        {Qt::Key_X, Qt::ControlModifier, ""},      {Qt::Key_Z, Qt::ControlModifier, ""},
        {Qt::Key_Y, Qt::ControlModifier, ""},      {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, ""},
        {Qt::Key_F10, Qt::NoModifier, ""},         {Qt::Key_Menu, Qt::NoModifier, ""},
        {Qt::Key_O, Qt::AltModifier, ""},          {Qt::Key_B, Qt::AltModifier, ""},
        {Qt::Key_F4, Qt::AltModifier, ""},         {Qt::Key_F1, Qt::NoModifier, ""},
    };
    if (m_rng.bounded(2) == 0) {
        // A letter, now and then a capital.
        const int letter = m_rng.bounded(26);
        const bool capital = m_rng.bounded(10) == 0;
        const QChar c(char16_t((capital ? u'A' : u'a') + letter));
        log(QStringLiteral("key %1").arg(c));
        sendKey(Qt::Key(Qt::Key_A + letter), capital ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
        return;
    }
    const auto &k = keys[m_rng.bounded(int(std::size(keys)))];
    log(QStringLiteral("key %1").arg(QKeySequence(k.key | k.modifiers).toString()));
    sendKey(k.key, k.modifiers, QString::fromLatin1(k.text));
}

// A word of a theme on the real keyboard: mostly one of the open screen's
// words, now and then misspelt, with a capital or with blanks around it.
void TestSoak::typeWord()
{
    ExerciseScreen *exercise = openExercise();
    const Theme &t = exercise ? exercise->theme() : themes().at(m_rng.bounded(kThemeCount));
    const std::string_view w = t.entries.at(m_rng.bounded(kWordCount)).word;
    QString word = QString::fromLatin1(w.data(), qsizetype(w.size()));
    if (exercise && !exercise->targetWord().isEmpty() && m_rng.bounded(2) == 0)
        word = exercise->targetWord();
    const int variant = m_rng.bounded(10);
    if (variant == 0)
        word[m_rng.bounded(int(word.size()))] = QChar(char16_t(u'a' + m_rng.bounded(26)));
    else if (variant == 1)
        word[0] = word[0].toUpper();
    else if (variant == 2)
        word = QStringLiteral(" ") + word + QStringLiteral("  ");
    log(QStringLiteral("type word \"%1\"").arg(word));
    typeText(word);
}

void TestSoak::typeRandomText()
{
    const QString text = randomText(m_rng, 1 + m_rng.bounded(24));
    log(QStringLiteral("type %1 characters").arg(text.size()));
    typeText(text);
}

// Random text on the clipboard, then Ctrl+V wherever the focus is, or the
// answer box's own paste.
void TestSoak::paste()
{
    const QString text = randomText(m_rng, randomPasteSize(m_rng));
    QGuiApplication::clipboard()->setText(text);
    ExerciseScreen *exercise = openExercise();
    if (exercise && m_rng.bounded(2) == 0) {
        log(QStringLiteral("paste %1 characters into the answer box").arg(text.size()));
        exercise->txttest()->paste();
    } else {
        log(QStringLiteral("Ctrl+V with %1 characters").arg(text.size()));
        sendKey(Qt::Key_V, Qt::ControlModifier, QString());
    }
}

// Ctrl+S, or the menu item chosen (which needs a closed menu: an open one
// takes all input, and its own items are clicked like any control).
void TestSoak::pressCtrlS()
{
    if (m_rng.bounded(2) == 0 || QApplication::activePopupWidget()) {
        log(QStringLiteral("Ctrl+S"));
        sendKey(Qt::Key_S, Qt::ControlModifier, QString());
    } else {
        log(QStringLiteral("menu item Basis triggered"));
        m_frame->aftrek2()->trigger();
    }
}

// The window manager's close request, on any window of the program: the
// frame (which ends the program), an exercise screen, an inner screen.
void TestSoak::requestClose()
{
    std::vector<QWidget *> windows;
    for (const char *name : {"frmmecenaat1", "frmSplash", "frminfo"}) {
        if (Screen *s = screen(name))
            windows.push_back(s);
    }
    for (const char *name : kExerciseNames) {
        if (Screen *s = screen(name))
            windows.push_back(s);
    }
    QWidget *target =
        m_rng.bounded(50) == 0 || windows.empty() ? m_frame.get() : windows.at(m_rng.bounded(int(windows.size())));
    log(QStringLiteral("close request to %1").arg(target->objectName()));
    const bool frame = target == m_frame.get();
    target->close();
    if (frame && m_ended)
        ++m_closeEnds;
}

void TestSoak::minimise()
{
    ExerciseScreen *exercise = openExercise();
    if (!exercise)
        return;
    log(QStringLiteral("minimise %1").arg(exercise->objectName()));
    exercise->setWindowState(exercise->windowState() | Qt::WindowMinimized);
}

// The countdown advances one tick, or a burst of them.
void TestSoak::tick()
{
    CreditsScreen *c = credits();
    const int ticks = m_rng.bounded(5) == 0 ? 1 + m_rng.bounded(30) : 1;
    log(QStringLiteral("%1 tick(s) of the countdown at %2").arg(ticks).arg(c->tickCount()));
    for (int i = 0; i < ticks && !m_ended; ++i) {
        c->Timer1_Timer();
        ++m_expectedTicks;
    }
    if (m_ended)
        ++m_creditsEnds;
}

// --- the rules -----------------------------------------------------------------

// What must hold after every action while the program runs.
QString TestSoak::checkRules()
{
    if (!m_frame->isVisible())
        return QStringLiteral("the frame is not visible");

    // Which screens are visible must be a state of the navigation table.
    ExerciseScreen *open = nullptr;
    int openCount = 0;
    for (const char *name : kExerciseNames) {
        if (shown(name)) {
            open = static_cast<ExerciseScreen *>(screen(name));
            ++openCount;
        }
    }
    const bool welcome = shown("frmmecenaat1");
    const bool chooser = shown("frmSplash");
    const bool creditsShown = shown("frminfo");
    if (screen("frmmecenaat1") && !welcome)
        m_welcomeLeft = true;
    if (welcome && m_welcomeLeft)
        return QStringLiteral("the welcome screen came back");
    if (welcome && (chooser || creditsShown || openCount))
        return QStringLiteral("the welcome screen is shown together with another screen");
    if (!welcome && !chooser && !creditsShown && !openCount)
        return QStringLiteral("no screen is shown");
    if (openCount > 1)
        return QStringLiteral("%1 exercise screens are open at once").arg(openCount);
    if (openCount && chooser)
        return QStringLiteral("the chooser is shown together with %1").arg(open->objectName());

    // The frame is disabled exactly while an exercise screen is open, so
    // some window of the program always takes input.
    if (m_frame->isFrameEnabled() == bool(openCount))
        return QStringLiteral("the frame is %1 while %2 exercise screen is open")
            .arg(m_frame->isFrameEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"),
                 openCount ? QStringLiteral("an") : QStringLiteral("no"));
    if (m_frame->aftrek2()->isEnabled() != m_frame->isFrameEnabled())
        return QStringLiteral("the menu item Basis does not follow the frame's Enabled");
    if (open) {
        if (!open->isEnabled())
            return QStringLiteral("%1 is open but disabled").arg(open->objectName());
        if (open->windowState() & Qt::WindowMinimized)
            return QStringLiteral("%1 stays minimised").arg(open->objectName());
        if (!open->windowHandle() || open->windowHandle()->transientParent() != m_frame->windowHandle())
            return QStringLiteral("%1 does not belong to the frame").arg(open->objectName());
        if (!QApplication::activePopupWidget() && QGuiApplication::focusWindow() == m_frame->windowHandle())
            return QStringLiteral("the disabled frame keeps the focus above %1").arg(open->objectName());
        if (!open->cmdExit()->isVisible() && !open->cmdcontrole()->isVisible() && !open->cmdCreate()->isVisible())
            return QStringLiteral("%1 offers no way out").arg(open->objectName());
    }

    // The credits screen, once shown, stays until the end; its countdown
    // moves only with its ticks.
    if (creditsShown)
        m_creditsSeen = true;
    if (CreditsScreen *c = credits(); c && c->isLoaded()) {
        if (m_creditsSeen && !creditsShown)
            return QStringLiteral("the credits screen disappeared before the end");
        if (!c->Timer1().isActive())
            return QStringLiteral("the countdown stopped before its end");
        if (c->tickCount() != m_expectedTicks || c->tickCount() > kLastStep)
            return QStringLiteral("the countdown is at %1 after %2 ticks").arg(c->tickCount()).arg(m_expectedTicks);
    }

    // Each exercise screen, open or hidden: at most one word picture and one
    // star, and the answer box in one of its four colourings.
    for (const char *name : kExerciseNames) {
        auto *exercise = static_cast<ExerciseScreen *>(screen(name));
        if (!exercise)
            continue;
        int pictures = 0;
        int stars = 0;
        for (int i = 0; i < kWordCount; ++i) {
            pictures += exercise->imgkijk(i)->isVisibleTo(exercise);
            stars += exercise->imgpin(i)->isVisibleTo(exercise);
        }
        if (pictures > 1 || stars > 1)
            return QStringLiteral("%1 shows %2 word pictures and %3 stars")
                .arg(exercise->objectName())
                .arg(pictures)
                .arg(stars);
        const QColor back = backColour(exercise->txttest());
        const QColor fore = foreColour(exercise->txttest());
        const bool allowed =
            (back == Qt::white && fore == Qt::black) || (back == QColor(0, 255, 0) && fore == Qt::black)
            || (back == QColor(0, 255, 0) && fore == Qt::white) || (back == QColor(255, 0, 0) && fore == Qt::white);
        if (!allowed)
            return QStringLiteral("the answer box of %1 is %2 with %3 text")
                .arg(exercise->objectName(), back.name(), fore.name());
        const bool green = back == QColor(0, 255, 0);
        bool &wasGreen = m_green[exercise->objectName()];
        m_rightChecks += green && !wasGreen;
        wasGreen = green;
        m_longestAnswer = std::max(m_longestAnswer, exercise->txttest()->text().size());
    }
    return QString();
}

// The end, by the countdown or by closing the frame: every window gone.
QString TestSoak::checkEnd() const
{
    if (m_frame->isVisible())
        return QStringLiteral("the frame is still visible after the end");
    for (const char *name : kExerciseNames) {
        if (shown(name))
            return QStringLiteral("%1 is still open after the end").arg(QLatin1StringView(name));
    }
    if (CreditsScreen *c = credits(); c && m_expectedTicks > kLastStep) {
        // The last tick stops the countdown and puts everything back.
        if (c->isVisible() || c->Timer1().isActive() || c->tickCount() != 0 || c->ProgressBar1()->isVisible())
            return QStringLiteral("the credits screen is not put away by its last tick");
    }
    return QString();
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
