// The shell screens: the credits marquee, the credits countdown with its
// progress bar in the status bar, the routing of the theme chooser, the
// welcome screen's start button and the centring of the inner screens.

#include "platform/fonts.h"
#include "platform/navigator.h"
#include "shell/creditsscreen.h"
#include "shell/marquee.h"
#include "shell/themechooser.h"
#include "shell/welcomescreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <map>
#include <memory>

using namespace tobbelwerk;

namespace {

// Stands in for an exercise screen: a top-level window that counts its loads.
class ProbeScreen : public Screen
{
public:
    explicit ProbeScreen(ThemeId id);
    ThemeId id;
    int loads = 0;

protected:
    void Form_Load() override { ++loads; }
};

// The main frame as the screens see it: a visible client area, the screens
// created on first use, and a log of the frame's Enabled settings and of
// every activation with the inner screens that were shown at that moment.
class FakeNavigator : public Navigator
{
public:
    // Shows the client area at 1024 x 768 before any inner screen exists, so inner screens made
    // its children can report themselves visible.
    FakeNavigator()
    {
        m_client.resize(1024, 768);
        m_client.show();
    }

    // Passes the setting on to the client area, so inner screens are disabled with it, and logs
    // it; the routing tests compare the log, order included.
    void setFrameEnabled(bool enabled) override
    {
        m_enabled = enabled;
        m_client.setEnabled(enabled);
        log << (enabled ? QStringLiteral("enable frame") : QStringLiteral("disable frame"));
    }
    bool isFrameEnabled() const override { return m_enabled; }

    // Each call builds a new candidate screen; adopt keeps the first one ever built and deletes
    // the others, so every call returns the same object.
    Screen &welcomeScreen() override { return adopt(m_welcome, new WelcomeScreen(*this, &m_client)); }
    Screen &themeChooser() override { return adopt(m_chooser, new ThemeChooser(*this, &m_client)); }
    Screen &creditsScreen() override { return adopt(m_credits, new CreditsScreen(*this, &m_client)); }
    // operator[] puts an empty pointer into the map on the first request for a theme; the probe is
    // then made once and watched. Probes have no parent, so they never appear in
    // shownInnerScreens.
    Screen &exerciseScreen(ThemeId id) override
    {
        std::unique_ptr<ProbeScreen> &probe = m_exercises[id];
        if (!probe) {
            probe = std::make_unique<ProbeScreen>(id);
            watch(probe.get());
        }
        return *probe;
    }
    QWidget *clientArea() override { return &m_client; }
    // Logs the inner screens still shown at the end; the countdown test expects that list to be
    // empty.
    void endProgram() override { log << QStringLiteral("end program; shown: ") + shownInnerScreens(); }

    WelcomeScreen *welcome() { return &static_cast<WelcomeScreen &>(welcomeScreen()); }
    ThemeChooser *chooser() { return &static_cast<ThemeChooser &>(themeChooser()); }
    CreditsScreen *credits() { return &static_cast<CreditsScreen &>(creditsScreen()); }
    // Looks up without creating, and gives nullptr for a theme never requested, so a test can
    // check that no exercise screen was made.
    ProbeScreen *exercise(ThemeId id) const
    {
        const auto it = m_exercises.find(id);
        return it == m_exercises.end() ? nullptr : it->second.get();
    }
    int exerciseCount() const { return static_cast<int>(m_exercises.size()); }

    // Only direct children of the client area count; the visible ones are sorted by object name
    // and joined with commas, as in "frmSplash,frminfo".
    QString shownInnerScreens() const
    {
        QStringList names;
        for (const Screen *screen : m_client.findChildren<Screen *>(Qt::FindDirectChildrenOnly)) {
            if (screen->isVisible())
                names << screen->objectName();
        }
        names.sort();
        return names.join(u',');
    }

    // Entries are "enable frame", "disable frame", "<name> active; shown: <list>" and "end
    // program; shown: <list>", in the order they happened.
    QStringList log;

private:
    // The slot is a reference to the member pointer, so the first screen adopted is stored there
    // for later calls.
    template <class S> Screen &adopt(S *&slot, S *created)
    {
        if (!slot) {
            slot = created;
            watch(slot);
        } else {
            delete created;
        }
        return *slot;
    }

    // The screen is the context object of the connection, so the connection is dropped when the
    // screen is deleted.
    void watch(Screen *screen)
    {
        QObject::connect(screen, &Screen::activated, screen, [this, screen] {
            log << screen->objectName() + QStringLiteral(" active; shown: ") + shownInnerScreens();
        });
    }

    // Declared first: the inner screens are its children and go with it.
    QWidget m_client;
    bool m_enabled = true;
    WelcomeScreen *m_welcome = nullptr;
    ThemeChooser *m_chooser = nullptr;
    CreditsScreen *m_credits = nullptr;
    // Members are destroyed in reverse order, so these probes go before the client area and the
    // inner screens it owns.
    std::map<ThemeId, std::unique_ptr<ProbeScreen>> m_exercises;
};

// The object name carries the theme's enum value, which the routing test rebuilds to find the log
// line of the probe it expects.
ProbeScreen::ProbeScreen(ThemeId themeId) : Screen(Kind::TopLevel, 4000, 3000), id(themeId)
{
    setObjectName(QStringLiteral("exercise %1").arg(static_cast<int>(themeId)));
}

// Counts spaces up to the first other character, for example 3 for "   ab"; a text of only spaces
// gives its whole length.
int leadingSpaces(const QString &text)
{
    int n = 0;
    while (n < text.size() && text.at(n) == u' ')
        ++n;
    return n;
}

// The width of one space in pixels, times kTwipsPerPixel, which is the unit marqueePadding
// compares with the panel width.
double spaceTwips(const QFont &font)
{
    return QFontMetrics(font).horizontalAdvance(QLatin1Char(' ')) * kTwipsPerPixel;
}

}  // namespace

// QTest data columns and QFETCH need ThemeId registered as a meta type.
Q_DECLARE_METATYPE(ThemeId)

class TestShell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void marqueeTicks_data();
    void marqueeTicks();
    void marqueePadsByTheCreditsScreenFont();

    void countdownFillsBarThenEndsProgram();
    void progressBarCoversPanel2WhileDocked();
    void reactivationResetsBarOnly();

    void chooserRouting_data();
    void chooserRouting();
    void chooserShowsSameExerciseScreenAgain();
    void chooserExitShowsCredits();
    void chooserFocusAndTabOrder();
    void chooserGivesFocusBackOnReturn();

    void welcomeStartButton();

    void centring_data();
    void centring();

private:
    std::unique_ptr<FakeNavigator> nav;
};

void TestShell::initTestCase()
{
    registerFonts();
}

void TestShell::init()
{
    // A fresh navigator for each test function, so the log, the screens and the map of probes
    // start empty.
    nav = std::make_unique<FakeNavigator>();
}

void TestShell::cleanup()
{
    // Deletes the navigator and with it every screen made during the test.
    nav.reset();
}

// --- marquee ----------------------------------------------------------------

void TestShell::marqueeTicks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("panelWidth");
    QTest::addColumn<double>("spaceWidth");
    QTest::addColumn<QStringList>("shown");  // the panel after each tick

    // n = 3: each cycle is 3 + 3 + 1 ticks, one of them empty.
    QTest::newRow("xyz, n = 3") << "xyz" << 300.0 << 100.0
                                << QStringList{"  xyz", " xyz", "xyz", "yz", "z", "", "   xyz",
                                               "  xyz", " xyz", "xyz", "yz", "z", "", "   xyz"};
    // 250 / 100 is 2.5 spaces and gives 2; the next row's 3.5 gives 4, so halves go to the even
    // count. The first tick already drops one character of the padded text.
    QTest::newRow("2.5 spaces round to 2") << "xyz" << 250.0 << 100.0 << QStringList{" xyz", "xyz"};
    QTest::newRow("3.5 spaces round to 4") << "xyz" << 350.0 << 100.0 << QStringList{"   xyz", "  xyz"};
    QTest::newRow("2.4999 spaces round to 2") << "ab" << 249.99 << 100.0 << QStringList{" ab", "ab"};
    // 40 / 100 is 0.4 space, so no padding: after the text runs out and one empty tick, the full
    // text comes back unshortened.
    QTest::newRow("no room for a space") << "ab" << 40.0 << 100.0 << QStringList{"b", "", "ab", "b", "", "ab"};
    // 2000 / 45 is about 44.4, so 44 spaces; the first tick drops one, leaving 43 before the T.
    QTest::newRow("credits panel in an 11-pixel face") << "T" << 2000.0 << 45.0 << QStringList{QString(43, u' ') + "T"};
}

// Each tick takes the previous result as its input, starting from the bare text with no full text;
// from the first tick on, the full text must stay the padded text.
void TestShell::marqueeTicks()
{
    QFETCH(QString, text);
    QFETCH(double, panelWidth);
    QFETCH(double, spaceWidth);
    QFETCH(QStringList, shown);

    const QString padded = QString(marqueePadding(panelWidth, spaceWidth), u' ') + text;
    MarqueeText panel{text, {}};
    for (int tick = 0; tick < shown.size(); ++tick) {
        panel = marqueeTick(panel, panelWidth, spaceWidth);
        QVERIFY2(panel.text == shown.at(tick),
                 qPrintable(QStringLiteral("tick %1: \"%2\"").arg(tick + 1).arg(panel.text)));
        QCOMPARE(panel.fullText, padded);
    }
}

void TestShell::marqueePadsByTheCreditsScreenFont()
{
    CreditsScreen *credits = nav->credits();
    credits->Show();
    const int nScreen = marqueePadding(2000, spaceTwips(designFont("MS Sans Serif", 8.25)));
    const int nStatusBar = marqueePadding(2000, spaceTwips(credits->StatusBar1()->font()));
    // The test only tells the two fonts apart if they give different padding for the same
    // 2000-twip panel.
    QVERIFY2(nScreen != nStatusBar, "the two fonts must give different padding for this test to tell them apart");
    QCOMPARE(credits->spaceWidthTwips(), spaceTwips(designFont("MS Sans Serif", 8.25)));

    const QString text = QStringLiteral("Tobbelwerk,educatieve software voor de basisschool");
    QCOMPARE(credits->StatusBar1()->panel(1).text, text);
    credits->Timer1_Timer();
    const StatusBar::Panel &panel = credits->StatusBar1()->panel(1);
    QCOMPARE(panel.fullText, QString(nScreen, u' ') + text);
    // One tick after showing, the panel has lost one leading space of the padding but still ends
    // with the whole text.
    QCOMPARE(leadingSpaces(panel.text), nScreen - 1);
    QCOMPARE(panel.text.mid(nScreen - 1), text);
}

// --- credits countdown ------------------------------------------------------

void TestShell::countdownFillsBarThenEndsProgram()
{
    CreditsScreen *credits = nav->credits();
    QProgressBar *bar = credits->ProgressBar1();
    credits->Show();
    QVERIFY(credits->Timer1().isActive());
    // 75 ms per tick and a maximum of 150 make a countdown of about 11.25 seconds.
    QCOMPARE(credits->Timer1().interval(), 75);
    QCOMPARE(credits->Timer1().timerType(), Qt::PreciseTimer);
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 150);
    QCOMPARE(bar->value(), 0);

    credits->Timer1_Timer();
    QCOMPARE(bar->value(), 1);
    QCOMPARE(credits->tickCount(), 1);
    for (int tick = 2; tick <= 150; ++tick)
        credits->Timer1_Timer();
    QCOMPARE(bar->value(), 150);
    QCOMPARE(credits->tickCount(), 150);
    QVERIFY(credits->isVisible());
    nav->log.clear();

    // The tick after the bar is full ends the program instead of moving the bar: the screen hides
    // and the timer stops.
    credits->Timer1_Timer();  // the 151st
    QCOMPARE(nav->log, QStringList{"end program; shown: "});
    QVERIFY(!credits->isVisible());
    QVERIFY(!credits->Timer1().isActive());
    // The tick count goes back to 0 while the bar keeps showing 150.
    QCOMPARE(credits->tickCount(), 0);
    QCOMPARE(bar->value(), 150);
    // The progress bar is back on the screen, hidden.
    QCOMPARE(bar->parentWidget(), credits->client());
    QVERIFY(!bar->isVisibleTo(credits->client()));
}

// During the countdown the bar sits in the status bar's second part, index 1; its twips geometry
// must equal that part's pixel rectangle converted with toTwips.
void TestShell::progressBarCoversPanel2WhileDocked()
{
    CreditsScreen *credits = nav->credits();
    QProgressBar *bar = credits->ProgressBar1();
    StatusBar *status = credits->StatusBar1();
    QRect panel2;
    QVERIFY(status->partRect(1, panel2));

    credits->Show();
    for (int tick = 1; tick <= 150; ++tick) {
        credits->Timer1_Timer();
        if (tick == 1 || tick == 150) {
            QCOMPARE(bar->parentWidget(), status);
            QCOMPARE(bar->geometry(), panel2);
            QVERIFY(bar->isVisible());
            QCOMPARE(twipsGeometry(bar), QRectF(toTwips(panel2.left()), toTwips(panel2.top()), toTwips(panel2.width()),
                                                toTwips(panel2.height())));
        }
    }
}

// Showing the credits screen again activates it without loading it again; only the bar is reset,
// while the tick count and the marquee go on.
void TestShell::reactivationResetsBarOnly()
{
    CreditsScreen *credits = nav->credits();
    QSignalSpy loads(credits, &Screen::loaded);
    QSignalSpy activations(credits, &Screen::activated);
    credits->Show();
    for (int tick = 0; tick < 5; ++tick)
        credits->Timer1_Timer();
    const StatusBar::Panel before = credits->StatusBar1()->panel(1);

    // The chooser comes back (through the frame's menu), then its exit
    // button shows the credits screen again.
    nav->chooser()->Show();
    nav->chooser()->Command1_Click();

    QCOMPARE(loads.count(), 1);
    QCOMPARE(activations.count(), 2);
    QCOMPARE(credits->ProgressBar1()->value(), 0);
    QCOMPARE(credits->tickCount(), 5);
    QCOMPARE(credits->StatusBar1()->panel(1).text, before.text);
    QCOMPARE(credits->StatusBar1()->panel(1).fullText, before.fullText);
    QVERIFY(credits->Timer1().isActive());

    credits->Timer1_Timer();
    // The next tick sets the bar to 6, not 1, so the bar follows the tick count; the marquee drops
    // one more character.
    QCOMPARE(credits->ProgressBar1()->value(), 6);
    QCOMPARE(credits->StatusBar1()->panel(1).text, before.text.mid(1));
}

// --- theme chooser ----------------------------------------------------------

void TestShell::chooserRouting_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<ThemeId>("theme");

    QTest::newRow("familie") << "cmdvervoer"
                             << "familie" << ThemeId::Familie;
    QTest::newRow("zee opens vakantie") << "cmdhuis"
                                        << "zee" << ThemeId::Vakantie;
    QTest::newRow("tuin") << "cmdtuin"
                          << "tuin" << ThemeId::Tuin;
    QTest::newRow("lente opens lente en water") << "cmdik"
                                                << "lente" << ThemeId::Lente;
    QTest::newRow("pasen") << "cmdcarnaval"
                           << "pasen" << ThemeId::Pasen;
}

void TestShell::chooserRouting()
{
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(ThemeId, theme);

    ThemeChooser *chooser = nav->chooser();
    chooser->Show();
    auto *control = chooser->findChild<PictureButton *>(button);
    QVERIFY(control);
    QCOMPARE(control->text(), caption);
    // Cleared after Show, so the log holds only what the click causes.
    nav->log.clear();

    control->click();

    // The frame is disabled before the exercise screen shows, and the chooser
    // is hidden only after it.
    const QString shownName = QStringLiteral("exercise %1").arg(static_cast<int>(theme));
    // "shown: frmSplash" at the moment the exercise activates means the chooser was still visible
    // then.
    QCOMPARE(nav->log, (QStringList{"disable frame", shownName + " active; shown: frmSplash"}));
    QCOMPARE(nav->exerciseCount(), 1);
    QVERIFY(nav->exercise(theme));
    QVERIFY(nav->exercise(theme)->isVisible());
    QVERIFY(!chooser->isVisible());
    QVERIFY(!nav->isFrameEnabled());
}

// A second click for the same theme must reuse the probe and not load it again, so loads stays 1.
void TestShell::chooserShowsSameExerciseScreenAgain()
{
    ThemeChooser *chooser = nav->chooser();
    chooser->Show();
    chooser->cmdhuis_Click();
    ProbeScreen *first = nav->exercise(ThemeId::Vakantie);

    // What the exercise screen's exit does.
    nav->setFrameEnabled(true);
    first->Hide();
    chooser->Show();

    chooser->cmdhuis_Click();
    QCOMPARE(nav->exercise(ThemeId::Vakantie), first);
    QCOMPARE(first->loads, 1);
    QVERIFY(first->isVisible());
    QCOMPARE(nav->exerciseCount(), 1);
}

void TestShell::chooserExitShowsCredits()
{
    ThemeChooser *chooser = nav->chooser();
    chooser->Show();
    nav->log.clear();

    chooser->Command1_Click();

    // The frame is enabled before the credits screen activates, and the chooser is still shown at
    // that moment.
    QCOMPARE(nav->log, (QStringList{"enable frame", "frminfo active; shown: frmSplash,frminfo"}));
    QVERIFY(nav->credits()->isVisible());
    QVERIFY(nav->credits()->isLoaded());
    QVERIFY(!chooser->isVisible());
    QVERIFY(nav->isFrameEnabled());
    QCOMPARE(nav->exerciseCount(), 0);
}

// Walks the window's whole focus chain once, from the first button back to it, keeping only the
// chooser's descendants that accept Tab; the expected order differs from the layout of the
// buttons.
void TestShell::chooserFocusAndTabOrder()
{
    ThemeChooser *chooser = nav->chooser();
    chooser->Show();
    QCOMPARE(chooser->window()->focusWidget(), chooser->cmdvervoer());

    // Tab visits the buttons by their tab index.
    QStringList order;
    QWidget *w = chooser->cmdvervoer();
    do {
        if (chooser->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
            order << w->objectName();
        w = w->nextInFocusChain();
    } while (w != chooser->cmdvervoer());
    QCOMPARE(order, (QStringList{"cmdvervoer", "cmdhuis", "Command1", "cmdik", "cmdcarnaval", "cmdtuin"}));
}

void TestShell::chooserGivesFocusBackOnReturn()
{
    ThemeChooser *chooser = nav->chooser();
    chooser->Show();
    QWidget *frame = chooser->window();
    frame->activateWindow();
    // A click only moves the focus in an active window, so the test waits for the frame to become
    // active first.
    QVERIFY(QTest::qWaitForWindowActive(frame));

    // A click takes the focus to "zee" and opens the holiday exercise.
    QTest::mouseClick(chooser->cmdhuis(), Qt::LeftButton);
    QVERIFY(nav->exercise(ThemeId::Vakantie));
    QVERIFY(!chooser->isVisible());

    // Back from the exercise, the focus is on "zee" again.
    nav->setFrameEnabled(true);
    nav->exercise(ThemeId::Vakantie)->Hide();
    chooser->Show();
    QCOMPARE(frame->focusWidget(), chooser->cmdhuis());
}

// --- welcome screen ---------------------------------------------------------

void TestShell::welcomeStartButton()
{
    WelcomeScreen *welcome = nav->welcome();
    welcome->Show();
    QCOMPARE(welcome->Frame1(1)->parentWidget(), welcome->client());
    QVERIFY(welcome->Frame1(1)->isVisible());
    QCOMPARE(welcome->window()->focusWidget(), welcome->cmdkombinnen());
    QCOMPARE(welcome->cmdkombinnen()->text(), QStringLiteral("Klik hier en start !"));
    nav->log.clear();

    // The space bar presses the focused start button.
    QTest::keyClick(welcome->window()->focusWidget(), Qt::Key_Space);

    QCOMPARE(nav->log, (QStringList{"enable frame", "frmSplash active; shown: frmSplash"}));
    QVERIFY(!welcome->isVisible());
    QVERIFY(nav->chooser()->isVisible());
    QVERIFY(nav->isFrameEnabled());
}

// --- centring ---------------------------------------------------------------

void TestShell::centring_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("clientWidth");  // twips
    QTest::addColumn<int>("clientHeight");
    QTest::addColumn<bool>("centresOnActivate");

    QTest::newRow("welcome") << "frmmecenaat1" << 11160 << 6720 << true;
    QTest::newRow("chooser") << "frmSplash" << 8085 << 4695 << false;
    QTest::newRow("credits") << "frminfo" << 10185 << 5925 << false;
}

void TestShell::centring()
{
    QFETCH(QString, screen);
    QFETCH(int, clientWidth);
    QFETCH(int, clientHeight);
    QFETCH(bool, centresOnActivate);

    Screen *s = screen == u"frmmecenaat1" ? static_cast<Screen *>(nav->welcome())
                : screen == u"frmSplash"  ? static_cast<Screen *>(nav->chooser())
                                          : static_cast<Screen *>(nav->credits());
    s->Show();

    // The display in twips; the outer size is the client area plus a
    // 3-pixel border on each side.
    const QRect display = QGuiApplication::primaryScreen()->geometry();
    // The border is 3 pixels on each side at 15 twips per pixel, 90 twips in all; the welcome
    // screen's 11160 gives 11250.
    const float outerWidth = clientWidth + 2 * 3 * 15;
    const float outerHeight = clientHeight + 2 * 3 * 15;
    // On a display 1024 pixels wide, that is 15360 twips, the welcome screen's left is (15360 -
    // 11250) / 2 = 2055 twips, 137 pixels.
    const float left = (display.width() * 15.0f - outerWidth) / 2.0f;
    const float top = (display.height() * 15.0f - outerHeight) / 2.0f;
    QCOMPARE(s->outerWidth(), double(outerWidth));
    QCOMPARE(s->outerHeight(), double(outerHeight));
    QCOMPARE(s->left(), double(left));
    QCOMPARE(s->top(), double(top));
    // The pixel size is the client area in pixels plus the 6 border pixels, for example 11160 / 15
    // + 6 = 750 for the welcome screen.
    QCOMPARE(s->geometry(), QRect(qRound(left / 15), qRound(top / 15), clientWidth / 15 + 6, clientHeight / 15 + 6));

    // Moved away, and shown again after another screen was active: only the
    // welcome screen centres itself on every activation.
    s->setLeftTop(0, 0);
    // A probe screen is shown so that the next Show is a new activation, not a repeat of the
    // current one.
    nav->exerciseScreen(ThemeId::Tuin).Show();
    s->Show();
    QCOMPARE(s->left(), centresOnActivate ? double(left) : 0.0);
    QCOMPARE(s->top(), centresOnActivate ? double(top) : 0.0);
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
