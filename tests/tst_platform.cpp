// The platform layer: screen life (load once, activate each time), centring,
// control arrays, units and the status bar's panel rectangles.

#include "platform/background.h"
#include "platform/controlarray.h"
#include "platform/plaintext.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "platform/statusbar.h"
#include "platform/twips.h"

#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSemaphore>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <QTextDocument>

using namespace tobbelwerk;

namespace {
class CountingScreen : public Screen
{
public:
    using Screen::Screen;
    int loads = 0;
    int activations = 0;
    QString log;

protected:
    void Form_Load() override
    {
        ++loads;
        log += QLatin1Char('L');
        QVERIFY(!isVisible());  // loaded before it is shown
    }
    void Form_Activate() override
    {
        ++activations;
        log += QLatin1Char('A');
    }
};
}  // namespace

class TestPlatform : public QObject
{
    Q_OBJECT
private slots:
    // The settings file lives under the program's own domain; a file an
    // earlier version kept under "Unknown Organization" is moved over once
    // and never overwrites a newer one.
    void settingsFileMovesOnce()
    {
        QTemporaryDir config;
        const QString oldFile = config.filePath(QStringLiteral("Unknown Organization/tobbelwerk.conf"));
        const QString newFile = config.filePath(QStringLiteral("example.org/tobbelwerk.conf"));
        QVERIFY(!moveOldSettingsFile(config.path()));  // nothing to move
        QVERIFY(QDir().mkpath(QFileInfo(oldFile).path()));
        QFile old(oldFile);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("[General]\ngeluid=false\n");
        old.close();
        QVERIFY(moveOldSettingsFile(config.path()));
        QFile moved(newFile);
        QVERIFY(moved.open(QIODevice::ReadOnly));
        QCOMPARE(moved.readAll(), QByteArray("[General]\ngeluid=false\n"));
        QVERIFY(!QFileInfo::exists(oldFile));

        // A second old file (an older copy run again) leaves the new one alone.
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("[General]\ngeluid=true\n");
        old.close();
        QVERIFY(!moveOldSettingsFile(config.path()));
        moved.close();
        QVERIFY(moved.open(QIODevice::ReadOnly));
        QCOMPARE(moved.readAll(), QByteArray("[General]\ngeluid=false\n"));

        // Qt takes the domain for the folder when no organisation is named,
        // and the data folders stay where the themes and the class are.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
        useProgramNames();
        QCOMPARE(QSettings().fileName(), newFile);
        QVERIFY(
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).endsWith(QStringLiteral("/tobbelwerk")));
        QVERIFY(!QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                     .endsWith(QStringLiteral("/tobbelwerk/tobbelwerk")));
    }

    void units_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<long>("rounded");
        QTest::newRow("2.5 down to even") << 2.5 << 2L;
        QTest::newRow("3.5 up to even") << 3.5 << 4L;
        QTest::newRow("-2.5") << -2.5 << -2L;
        QTest::newRow("43.6") << 43.6 << 44L;
        QTest::newRow("whole") << 7.0 << 7L;
    }
    void units()
    {
        QFETCH(double, value);
        QFETCH(long, rounded);
        QCOMPARE(roundHalfEven(value), rounded);
        QCOMPARE(toPixels(255), 17);
        QCOMPARE(bgr(0x00366C00), QColor(0, 108, 54));
        QCOMPARE(bgr(0x0000FF00), QColor(0, 255, 0));
        QCOMPARE(bgr(0x000000FF), QColor(255, 0, 0));
    }

    // Load runs once, before the first showing; activate runs on each
    // showing that makes the screen active, and not again while it is.
    void lifecycle()
    {
        QWidget client;
        client.resize(600, 400);
        client.show();
        CountingScreen a(Screen::Kind::Inner, 1500, 1500, &client);
        CountingScreen b(Screen::Kind::Inner, 1500, 1500, &client);
        QVERIFY(!a.isLoaded());
        a.Show();
        QCOMPARE(a.log, QStringLiteral("LA"));
        a.Show();
        QCOMPARE(a.log, QStringLiteral("LA"));
        b.Show();
        a.Show();
        QCOMPARE(a.log, QStringLiteral("LAA"));
        a.Hide();
        QVERIFY(!a.isVisible());
        a.Show();
        QCOMPARE(a.loads, 1);
        QCOMPARE(a.activations, 3);
        QCOMPARE(b.loads, 1);
        QVERIFY(Screen::activeScreen() == &a);
        // A click on the other inner screen makes it active.
        QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(b.activations, 2);
        QVERIFY(Screen::activeScreen() == &b);
        // Inner screens refuse to be closed.
        QVERIFY(!b.close());
        QVERIFY(b.isVisible());
    }

    // Centring uses the display's size and the screen's outer size; inner
    // screens measure from the frame's client area, so on a small client
    // area the screen can lie partly outside it (and even at a negative
    // place on a display smaller than the screen).
    void centring_data()
    {
        QTest::addColumn<int>("clientWidth");
        QTest::addColumn<int>("clientHeight");
        QTest::newRow("small screen") << 3000 << 1500;
        QTest::newRow("welcome size") << 11160 << 6720;
        QTest::newRow("wider than the display") << 30000 << 20000;
    }
    void centring()
    {
        QFETCH(int, clientWidth);
        QFETCH(int, clientHeight);
        QWidget client;
        client.resize(200, 150);  // far smaller than the display
        client.show();
        Screen s(Screen::Kind::Inner, clientWidth, clientHeight, &client);
        CentreOnScreen(s);
        const QSize display = s.screen()->geometry().size();
        const float left = (display.width() * 15.0f - (clientWidth + 90.0f)) / 2.0f;
        const float top = (display.height() * 15.0f - (clientHeight + 90.0f)) / 2.0f;
        QCOMPARE(s.outerWidth(), clientWidth + 90.0);
        QCOMPARE(s.left(), double(left));
        QCOMPARE(s.top(), double(top));
        QCOMPARE(s.pos(), QPoint(qRound(left / 15), qRound(top / 15)));
        QCOMPARE(s.client()->geometry(), QRect(3, 3, qRound(clientWidth / 15.0), qRound(clientHeight / 15.0)));
    }

    // New elements copy element 0 and start hidden; creating an existing
    // element and addressing a missing one are reported, not crashes.
    void controlArray()
    {
        QWidget parent;
        auto *zero = new PictureButton(&parent);
        zero->setFaceColour(0x00FF8080);
        zero->setPicture(PictureId::Butterfly, 32);
        zero->setFont(QFont(QStringLiteral("Liberation Sans"), 21));
        setTwipsGeometry(zero, TwipsRect{240, 7200, 600, 615});
        zero->show();
        ControlArray<PictureButton> array(zero);
        QList<int> clicks;
        array.onClick([&clicks](int i) { clicks << i; });

        QVERIFY(!array.create(0));
        QVERIFY(array.element(-1) == nullptr);
        QVERIFY(array.element(5) == nullptr);
        QVERIFY(array.create(5));
        QVERIFY(!array.create(5));
        PictureButton *five = array[5];
        QVERIFY(five && five != zero);
        QVERIFY(!five->isVisibleTo(&parent));
        QCOMPARE(five->faceColour(), 0x00FF8080u);
        QCOMPARE(five->pictureId(), PictureId::Butterfly);
        QCOMPARE(five->font(), zero->font());
        QCOMPARE(twipsGeometry(five), QRectF(240, 7200, 600, 615));
        QCOMPARE(five->property("Index").toInt(), 5);
        five->click();
        zero->click();
        QCOMPARE(clicks, (QList<int>{5, 0}));
        // Positions stay exact in twips even where pixels round.
        setLeft(five, 240 + 5 * 600.5);
        QCOMPARE(twipsLeft(five), 3242.5);
    }

    // Panel rectangles follow the panel widths; a widget given the status bar
    // as parent window and placed on a rectangle covers that panel.
    void statusBarPanels()
    {
        QWidget window;
        StatusBar bar(&window);
        bar.setGeometry(0, 0, 679, 25);
        bar.addPanel(StatusBar::PanelKind::Text, 2000, QStringLiteral("tekst"));
        bar.addPanel(StatusBar::PanelKind::Text, 3500);
        bar.addPanel(StatusBar::PanelKind::Date, 1200);
        QCOMPARE(bar.panelCount(), 3);
        QRect r(1, 2, 3, 4);
        QVERIFY(!bar.partRect(3, r));
        QCOMPARE(r, QRect(1, 2, 3, 4));
        QVERIFY(bar.partRect(0, r));
        const QRect first = r;
        QVERIFY(bar.partRect(1, r));
        QVERIFY(r.left() > first.right());
        QCOMPARE(r.width(), toPixels(3500));
        QCOMPARE(r.bottom(), bar.height() - 1);
        QWidget child(&window);
        child.setGeometry(5, 5, 10, 10);
        child.show();
        setParentWindow(&child, &bar);
        QCOMPARE(child.parentWidget(), &bar);
        child.setGeometry(r);
        QCOMPARE(child.geometry(), r);
        QVERIFY(child.isVisibleTo(&window));
        QVERIFY(!StatusBar::dateText().isEmpty());
        QCOMPARE(StatusBar::timeText().size(), 5);
    }

    // Slow work runs on a thread of its own while the window lives on: its
    // timers keep running, it takes no input, a notice with the given text
    // comes up after a moment, and afterwards the window is as before and
    // the caller has the result.
    void backgroundWork()
    {
        QWidget window;
        window.resize(200, 100);
        window.show();
        QSemaphore finish;
        QThread *workThread = nullptr;
        int ticks = 0;
        bool disabled = false;
        QString notice;
        // The work waits until the window's own thread has seen the notice,
        // which it can only do if it is not blocked by the work.
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            ++ticks;
            auto *dialog = window.findChild<QProgressDialog *>(QStringLiteral("bezig"));
            if (dialog && dialog->isVisible() && notice.isEmpty()) {
                notice = dialog->labelText();
                disabled = !window.isEnabled();
                finish.release();
            }
        });
        watch.start(20);
        QTimer::singleShot(30000, this, [&finish] { finish.release(); });  // never hang the suite
        const int result = runInBackground<int>(&window, QStringLiteral("Even bezig\u2026"), [&] {
            workThread = QThread::currentThread();
            finish.acquire();
            return 42;
        });
        QCOMPARE(result, 42);
        QVERIFY(workThread && workThread != QThread::currentThread());
        QCOMPARE(notice, QStringLiteral("Even bezig\u2026"));
        QVERIFY(disabled);
        QVERIFY(ticks > 1);
        QVERIFY(window.isEnabled());
        QVERIFY(!window.findChild<QProgressDialog *>(QStringLiteral("bezig")));
        QVERIFY(!QApplication::overrideCursor());

        // A window that was disabled stays so.
        window.setEnabled(false);
        QCOMPARE(runInBackground<int>(&window, QStringLiteral("x"), [] { return 7; }), 7);
        QVERIFY(!window.isEnabled());
    }

    // Slow work that can be stopped: "Stoppen" on the notice, or
    // stopBackgroundWork() (the frame's close button), ends it; the thread
    // has ended when the call returns.
    void stoppableWork_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("Stoppen") << true;
        QTest::newRow("the frame closed") << false;
    }
    void stoppableWork()
    {
        QFETCH(bool, byButton);
        QWidget window;
        window.show();
        bool sawStop = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            auto *dialog = window.findChild<QProgressDialog *>(QStringLiteral("bezig"));
            if (!dialog || !dialog->isVisible())
                return;
            QVERIFY(backgroundWorkRunning());
            QCOMPARE(dialog->windowModality(), Qt::NonModal);  // the frame's close button must work
            if (byButton) {
                auto *button = dialog->findChild<QPushButton *>();
                QVERIFY(button);
                QCOMPARE(button->text(), QStringLiteral("Stoppen"));
                button->click();
            } else {
                stopBackgroundWork();
            }
        });
        watch.start(20);
        QElapsedTimer clock;
        clock.start();
        const bool done =
            runStoppable(&window, QStringLiteral("Het thema wordt gelezen\u2026"), [&](const std::atomic<bool> &stop) {
                while (!stop.load() && clock.elapsed() < 30000)
                    QThread::msleep(5);
                sawStop = stop.load();
            });
        QVERIFY(!done);
        QVERIFY(sawStop);
        QVERIFY(!backgroundWorkRunning());
        QVERIFY(window.isEnabled());
        watch.stop();
        QVERIFY(runStoppable(&window, QStringLiteral("x"), [](const std::atomic<bool> &) {}));
    }

    // Text from outside is shown as the characters it is, never as markup,
    // and a long name never makes a box wider than the screen.
    void plainTextBoxes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("tell") << "tell";
        QTest::newRow("ask") << "ask";
        QTest::newRow("choose of three") << "choose";
    }
    void plainTextBoxes()
    {
        QFETCH(QString, how);
        const QString name = QStringLiteral("<b>x</b><img width=3000 src=a.png>") + QString(300, u'w');
        const QString text = QStringLiteral("Het plaatje \u201c%1\u201d ontbreekt.").arg(name);
        QString shown;
        Qt::TextFormat format = Qt::AutoText;
        int width = 0;
        QStringList buttons;
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            QVERIFY(label);
            shown = label->text();
            format = label->textFormat();
            width = box->sizeHint().width();
            for (QAbstractButton *button : box->buttons())
                buttons << button->text();
            box->reject();
        });
        int chosen = -1;
        if (how == u"tell") {
            tellPlain(nullptr, QStringLiteral("Eigen thema"), text);
        } else if (how == u"ask") {
            chosen = askPlain(nullptr, QStringLiteral("Eigen thema"), text,
                              {QStringLiteral("Ja"), QStringLiteral("Nee")}, 1, 1);
            QCOMPARE(chosen, 1);  // closed: the escape button
        } else {
            chosen = askPlain(
                nullptr, QStringLiteral("Eigen thema"), text,
                {QStringLiteral("Vervangen"), QStringLiteral("Allebei bewaren"), QStringLiteral("Annuleren")}, 2, 2);
            QCOMPARE(chosen, 2);
        }
        QCOMPARE(format, Qt::PlainText);
        QVERIFY2(shown.startsWith(QStringLiteral("Het plaatje \u201c<b>x</b><img")), qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("\u2026")));  // the long name cut in the middle
        QVERIFY(shown.endsWith(QStringLiteral("w\u201d ontbreekt.")));
        QVERIFY2(width < QGuiApplication::primaryScreen()->availableGeometry().width(),
                 qPrintable(QString::number(width)));
        QVERIFY(!buttons.isEmpty());
        for (const QString &button : std::as_const(buttons))
            QVERIFY2(!button.contains(QStringLiteral("Yes")) && !button.contains(QStringLiteral("No")),
                     qPrintable(button));

        // A tooltip shows the same characters.
        QTextDocument tip;
        tip.setHtml(plainToolTip(QStringLiteral("<b>x</b>")));
        QCOMPARE(tip.toPlainText(), QStringLiteral("<b>x</b>"));
        QCOMPARE(elidedName(QString(100, u'a') + QString(100, u'z'), 21),
                 QString(10, u'a') + QStringLiteral("\u2026") + QString(10, u'z'));
    }
};

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
