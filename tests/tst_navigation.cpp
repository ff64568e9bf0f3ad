// The main frame and the way between all screens: every transition of the
// navigation table, the menu and Ctrl+S, and the rule that the frame is
// disabled exactly while an exercise screen is open.

#include "app/mainframe.h"
#include "exercise/exercisescreen.h"
#include "platform/fonts.h"
#include "shell/creditsscreen.h"
#include "shell/themechooser.h"
#include "shell/welcomescreen.h"

#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QtTest>
#include <QHash>

#include <memory>

using namespace tobbelwerk;

namespace {

struct Frame {
    Frame()
    {
        frame->setEndHandler([this] { ++ends; });
        frame->start();
        QVERIFY(QTest::qWaitForWindowActive(frame.get(), 20000));
    }
    std::unique_ptr<MainFrame> frame = std::make_unique<MainFrame>();
    int ends = 0;

    Screen *screen(const char *name) const { return frame->existingScreen(QString::fromLatin1(name)); }
    bool shown(const char *name) const
    {
        Screen *s = screen(name);
        return s && s->isVisible();
    }
    void ctrlS() { QTest::keyClick(frame.get(), Qt::Key_S, Qt::ControlModifier); }
    ThemeChooser &chooser() { return static_cast<ThemeChooser &>(frame->themeChooser()); }
    CreditsScreen &credits() { return static_cast<CreditsScreen &>(frame->creditsScreen()); }
    // Every inner screen and exercise screen that is visible, by name.
    QStringList visible() const
    {
        QStringList names;
        for (const char *n :
             {"frmmecenaat1", "frmSplash", "frminfo", "frmfamilie", "frmvakantie", "frmlente", "frmpasen", "frmtuin"}) {
            if (shown(n))
                names << QString::fromLatin1(n);
        }
        return names;
    }
};

}  // namespace

class TestNavigation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerFonts(); }

    void startUp()
    {
        Frame f;
        QCOMPARE(f.frame->objectName(), QStringLiteral("MDIForm2"));
        QCOMPARE(f.frame->windowTitle(), QStringLiteral(" Alle kinderen moeten alle kansen krijgen."));
        QVERIFY(f.frame->windowState() & Qt::WindowMaximized);
        QVERIFY(!f.frame->windowIcon().isNull());
        QCOMPARE(f.visible(), QStringList{"frmmecenaat1"});
        QVERIFY(f.frame->isFrameEnabled());
        QCOMPARE(f.frame->aftrek()->title(), QStringLiteral("OPENEN "));
        QCOMPARE(f.frame->aftrek2()->text(), QStringLiteral("&Basis"));
        QCOMPARE(f.frame->aftrek2()->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        QCOMPARE(f.frame->clientArea()->palette().color(QPalette::Window), QColor(234, 226, 138));
        // Screens are made when first shown, not before.
        QVERIFY(!f.screen("frmSplash"));
        QVERIFY(!f.screen("frminfo"));
    }

    // The frame goes to the screen with the welcome screen already made and
    // placed inside it, so its first picture is never the empty frame.
    void welcomeScreenReadyWhenFrameShows()
    {
        struct OnShow : QObject {
            MainFrame *frame = nullptr;
            bool shown = false;
            QRect welcome;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (watched == frame && event->type() == QEvent::Show && !shown) {
                    shown = true;
                    if (Screen *s = frame->existingScreen(QStringLiteral("frmmecenaat1")); s && !s->isHidden())
                        welcome = s->geometry();
                }
                return false;
            }
        } probe;
        auto frame = std::make_unique<MainFrame>();
        probe.frame = frame.get();
        frame->installEventFilter(&probe);
        frame->start();
        QVERIFY(probe.shown);
        QVERIFY2(probe.welcome.isValid(), "the welcome screen was not shown before the frame");
        QCOMPARE(probe.welcome, frame->existingScreen(QStringLiteral("frmmecenaat1"))->geometry());
        frame->removeEventFilter(&probe);
    }

    // The start button, the menu item and Ctrl+S all lead from the welcome
    // screen to the chooser; the welcome screen never comes back.
    void welcomeToChooser_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("start button") << 0;
        QTest::newRow("menu Basis") << 1;
        QTest::newRow("Ctrl+S") << 2;
    }
    void welcomeToChooser()
    {
        QFETCH(int, way);
        Frame f;
        auto &welcome = static_cast<WelcomeScreen &>(f.frame->welcomeScreen());
        if (way == 0)
            welcome.cmdkombinnen()->click();
        else if (way == 1)
            f.frame->aftrek2()->trigger();
        else
            f.ctrlS();
        QCOMPARE(f.visible(), QStringList{"frmSplash"});
        QVERIFY(f.frame->isFrameEnabled());
        // "Basis" again while the chooser is shown changes nothing visible.
        const QPoint where = f.chooser().pos();
        f.ctrlS();
        QCOMPARE(f.visible(), QStringList{"frmSplash"});
        QCOMPARE(f.chooser().pos(), where);
    }

    // Each theme button disables the frame, shows its own exercise screen
    // and hides the chooser; the exit button undoes it. While the exercise
    // screen is open the frame's menu and Ctrl+S do nothing.
    void themeRoundTrip_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("caption");
        QTest::newRow("familie") << 0 << "frmfamilie"
                                 << "thema : familie";
        QTest::newRow("zee") << 1 << "frmvakantie"
                             << "thema : vakantie";
        QTest::newRow("tuin") << 2 << "frmtuin"
                              << "thema : tuin";
        QTest::newRow("lente") << 3 << "frmlente"
                               << "thema : lente en water";
        QTest::newRow("pasen") << 4 << "frmpasen"
                               << "thema : Pasen";
    }
    void themeRoundTrip()
    {
        QFETCH(int, button);
        QFETCH(QString, screen);
        QFETCH(QString, caption);
        Frame f;
        f.frame->aftrek2()->trigger();
        ThemeChooser &c = f.chooser();
        PictureButton *buttons[] = {c.cmdvervoer(), c.cmdhuis(), c.cmdtuin(), c.cmdik(), c.cmdcarnaval()};
        buttons[button]->click();
        QCOMPARE(f.visible(), QStringList{screen});
        QVERIFY(!f.frame->isFrameEnabled());
        auto *exercise = static_cast<ExerciseScreen *>(f.frame->existingScreen(screen));
        QCOMPARE(exercise->windowTitle(), caption);
        // Only the frame and the welcome screen carry the wizard icon.
        QVERIFY(exercise->windowIcon().isNull());
        QVERIFY(exercise->isEnabled());
        QVERIFY(exercise->parentWidget() == nullptr);
        QVERIFY(!f.frame->aftrek2()->isEnabled());

        f.ctrlS();
        f.frame->aftrek2_Click();
        QCOMPARE(f.visible(), QStringList{screen});
        QVERIFY(!f.frame->isFrameEnabled());

        exercise->cmdCreate()->click();
        exercise->cmdkies()[3]->click();
        exercise->cmdExit()->click();
        QCOMPARE(f.visible(), QStringList{"frmSplash"});
        QVERIFY(f.frame->isFrameEnabled());
        QVERIFY(f.frame->aftrek2()->isEnabled());

        // The same object comes back, with its word row.
        buttons[button]->click();
        QCOMPARE(f.frame->existingScreen(screen), exercise);
        QCOMPARE(exercise->cmdkies().count(), 19);
        QVERIFY(!f.frame->isFrameEnabled());
    }

    // The real exit button of an exercise screen enables the frame before it
    // shows the chooser again, so the chooser gets its focus back: on the
    // theme button that opened the exercise, in the active frame.
    void exitButtonGivesFocusBack()
    {
        Frame f;
        f.frame->aftrek2()->trigger();
        ThemeChooser &c = f.chooser();
        QCOMPARE(f.frame->focusWidget(), c.cmdvervoer());
        QTest::mouseClick(c.cmdtuin(), Qt::LeftButton);
        auto *tuin = static_cast<ExerciseScreen *>(f.screen("frmtuin"));
        QVERIFY(tuin && tuin->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(tuin, 20000));
        QTest::mouseClick(tuin->cmdCreate(), Qt::LeftButton);
        QTest::mouseClick(tuin->cmdExit(), Qt::LeftButton);

        QCOMPARE(f.visible(), QStringList{"frmSplash"});
        QVERIFY(f.frame->isFrameEnabled());
        QVERIFY(QTest::qWaitForWindowActive(f.frame.get(), 20000));
        QCOMPARE(f.frame->focusWidget(), c.cmdtuin());
        QCOMPARE(QApplication::focusWidget(), c.cmdtuin());
    }

    // The chooser's exit button shows the credits screen; "Basis" during the
    // countdown brings the chooser back above it without stopping the
    // countdown, even through a visit to an exercise screen; the 151st tick
    // ends the program.
    void creditsCountdown()
    {
        Frame f;
        f.frame->aftrek2()->trigger();
        f.chooser().Command1()->click();
        QCOMPARE(f.visible(), QStringList{"frminfo"});
        QVERIFY(f.frame->isFrameEnabled());
        CreditsScreen &credits = f.credits();
        for (int i = 0; i < 40; ++i)
            credits.Timer1_Timer();
        QCOMPARE(credits.tickCount(), 40);

        f.ctrlS();
        QCOMPARE(f.visible(), (QStringList{"frmSplash", "frminfo"}));
        QVERIFY(Screen::activeScreen() == &f.chooser());
        QVERIFY(credits.Timer1().isActive());
        f.chooser().cmdik()->click();
        QVERIFY(!f.frame->isFrameEnabled());
        for (int i = 0; i < 60; ++i)
            credits.Timer1_Timer();
        auto *lente = static_cast<ExerciseScreen *>(f.screen("frmlente"));
        lente->cmdCreate()->click();
        lente->cmdExit()->click();
        QVERIFY(f.frame->isFrameEnabled());

        // Showing the credits screen again does not load it again nor
        // restart the countdown.
        f.chooser().Command1()->click();
        QCOMPARE(credits.tickCount(), 100);
        QCOMPARE(credits.ProgressBar1()->value(), 0);
        for (int i = 0; i < 50; ++i)
            credits.Timer1_Timer();
        QCOMPARE(credits.ProgressBar1()->value(), 150);
        QCOMPARE(f.ends, 0);
        credits.Timer1_Timer();
        QCOMPARE(f.ends, 1);
        QVERIFY(!credits.isVisible());
        QVERIFY(!credits.Timer1().isActive());
    }

    // Closing the frame through the window manager ends the program.
    void closingTheFrameEnds()
    {
        Frame f;
        f.frame->close();
        QCOMPARE(f.ends, 1);
    }

    // The menu's own items, then the window list naming the inner screens
    // that are open.
    void windowList()
    {
        Frame f;
        f.frame->aftrek2()->trigger();
        f.chooser().Command1()->click();
        f.frame->aftrek2()->trigger();
        QMetaObject::invokeMethod(f.frame->aftrek(), "aboutToShow");
        QStringList items;
        for (QAction *a : f.frame->aftrek()->actions()) {
            if (!a->isSeparator())
                items << a->text();
        }
        QCOMPARE(items, (QStringList{"&Basis", "&Geluid", "&Klanken na een goed antwoord", "&Oefening",
                                     "Bekende k&lanken\u2026", "&Eigen thema's", "Thema &maken of wijzigen…",
                                     "&Werkblad…", "Groep en &voortgang…", "&1 Kies een thema", "&2 Tot ziens"}));
    }

    // Every menu of the frame reaches each item with a letter of its own, so
    // that Alt+O then one key always does one thing ("G" Geluid, "B" Basis).
    void mnemonicsAreUnique()
    {
        Frame f;
        f.frame->aftrek2()->trigger();
        QList<QMenu *> menus{f.frame->aftrek()};
        for (qsizetype m = 0; m < menus.size(); ++m) {
            QMetaObject::invokeMethod(menus[m], "aboutToShow");
            QHash<QChar, QString> seen;
            for (QAction *a : menus[m]->actions()) {
                if (a->menu())
                    menus << a->menu();
                const QString text = a->text();
                for (qsizetype i = 0; i + 1 < text.size(); ++i) {
                    if (text[i] != u'&')
                        continue;
                    if (text[i + 1] == u'&') {
                        ++i;
                        continue;
                    }
                    const QChar key = text[i + 1].toLower();
                    QVERIFY2(!seen.contains(key),
                             qPrintable(QStringLiteral("%1: %2 and %3").arg(menus[m]->title(), seen.value(key), text)));
                    seen.insert(key, text);
                    break;
                }
            }
            QVERIFY2(!seen.isEmpty(), qPrintable(menus[m]->title()));
        }
        QCOMPARE(menus.size(), 3);  // OPENEN, Oefening, Eigen thema's
    }
};

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
