// Display scale: the screens are laid out in logical pixels (15 twips each),
// so at 200 % every screen grows as a whole, and pictures and text are drawn
// afresh for the finer pixels instead of being stretched.
//
// The test runs on two virtual displays side by side, one at the normal
// pixel ratio and one at twice that, and moves the same exercise screen
// from one to the other. With QT_SCALE_FACTOR=1.5 in the environment the
// two displays are at 150 % and 300 %.
//
// It also writes build/screenshots/chooser.png, the theme chooser in its
// frame, which the program's AppStream metadata shows.

#include "app/mainframe.h"
#include "exercise/exercisescreen.h"
#include "platform/fonts.h"
#include "shell/themechooser.h"

#include "support/stubnavigator.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryFile>
#include <QtTest>

#include <cmath>
#include <memory>

#ifndef TOBBELWERK_SCREENSHOT_DIR
#define TOBBELWERK_SCREENSHOT_DIR "screenshots"
#endif

using namespace tobbelwerk;

namespace {

// The two displays: "normal" at ratio 1, "fine" at ratio 2, both large
// enough for the maximized frame and an exercise screen.
constexpr char kDisplays[] = R"({
  "screens": [
    {"name": "normal", "x": 0,    "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "dpr": 1},
    {"name": "fine",   "x": 1024, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "dpr": 2}
  ]
})";

QScreen *display(const char *name)
{
    for (QScreen *s : QGuiApplication::screens()) {
        if (s->name() == QLatin1String(name))
            return s;
    }
    return nullptr;
}

// Puts a top-level window onto a display and draws it there.
QImage grabOn(QWidget *window, QScreen *on)
{
    window->move(on->geometry().topLeft() + QPoint(40, 40));
    QCoreApplication::processEvents();
    if (window->screen() != on)
        return {};
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// How far an image differs from another one at twice its resolution, in
// colour blocks: the mean colour of each `block` x `block` square of
// `small` against the mean of the square of `big` that covers the same
// place. Letters drawn with finer pixels keep their ink within the block;
// a control one pixel off moves a whole edge across it. Returns the largest
// difference of a colour channel (0..255) and where it is.
struct BlockDifference {
    double worst = 0;
    QPoint at;
};

BlockDifference blockDifference(const QImage &small, const QImage &big, int block)
{
    BlockDifference result;
    // At 150 % a size can round up by one pixel more than twice 150 % does.
    const int width = std::min(small.width(), big.width() / 2);
    const int height = std::min(small.height(), big.height() / 2);
    for (int by = 0; by + block <= height; by += block) {
        for (int bx = 0; bx + block <= width; bx += block) {
            double s[3] = {0, 0, 0};
            double b[3] = {0, 0, 0};
            for (int y = by; y < by + block; ++y) {
                for (int x = bx; x < bx + block; ++x) {
                    const QRgb a = small.pixel(x, y);
                    s[0] += qRed(a);
                    s[1] += qGreen(a);
                    s[2] += qBlue(a);
                }
            }
            for (int y = 2 * by; y < 2 * (by + block); ++y) {
                for (int x = 2 * bx; x < 2 * (bx + block); ++x) {
                    const QRgb c = big.pixel(x, y);
                    b[0] += qRed(c);
                    b[1] += qGreen(c);
                    b[2] += qBlue(c);
                }
            }
            const double n = block * block;
            for (int k = 0; k < 3; ++k) {
                const double d = std::abs(s[k] / n - b[k] / (4 * n));
                if (d > result.worst)
                    result = {d, QPoint(bx, by)};
            }
        }
    }
    return result;
}

// The same image moved one pixel to the right, its first column repeated.
QImage shiftedRight(const QImage &image)
{
    QImage out = image.copy();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = image.width() - 1; x > 0; --x)
            out.setPixel(x, y, image.pixel(x - 1, y));
    }
    return out;
}

}  // namespace

class TestScaling : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void exerciseScreenScalesAsAWhole_data();
    void exerciseScreenScalesAsAWhole();
    void picturesAreDrawnForThePixelRatio();
    void chooserScreenshot();

private:
    QScreen *m_normal = nullptr;
    QScreen *m_fine = nullptr;
};

void TestScaling::initTestCase()
{
    registerFonts();
    // A text cursor that does not blink is drawn the same in every grab.
    QApplication::setCursorFlashTime(0);
    m_normal = display("normal");
    m_fine = display("fine");
    QVERIFY(m_normal && m_fine);
    const qreal scale =
        qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
    QCOMPARE(m_normal->devicePixelRatio(), scale);
    QCOMPARE(m_fine->devicePixelRatio(), 2 * scale);
}

void TestScaling::exerciseScreenScalesAsAWhole_data()
{
    QTest::addColumn<ThemeId>("id");
    QTest::addColumn<bool>("checked");
    QTest::newRow("familie, fresh") << ThemeId::Familie << false;
    QTest::newRow("familie, after a right answer") << ThemeId::Familie << true;
    QTest::newRow("tuin, after a right answer") << ThemeId::Tuin << true;
}

// The exercise screen with its row, keys, word picture, star, answer box and
// an animal, drawn at both ratios: the fine drawing, brought back to the
// normal size, matches the normal one block for block. Only the outlines of
// letters and pictures may differ a little, being drawn with more detail.
void TestScaling::exerciseScreenScalesAsAWhole()
{
    QFETCH(ThemeId, id);
    QFETCH(bool, checked);
    testing::StubNavigator nav;
    ExerciseScreen e(theme(id), exerciseLayout(id), nav);
    e.Show();
    if (checked) {
        e.cmdCreate_Click();
        e.cmdkies_Click(3);
        e.txttest()->setText(e.targetWord());
        e.cmdcontrole_Click();
        QCOMPARE(backColour(e.txttest()), QColor(0, 255, 0));
    }

    const QImage normal = grabOn(&e, m_normal);
    const QImage fine = grabOn(&e, m_fine);
    QVERIFY(!normal.isNull() && !fine.isNull());
    // The client area is the layout's 11910 x 7965 twips, 794 x 531 pixels
    // at 100 %, and as many times that as the display's ratio.
    const qreal ratio = m_normal->devicePixelRatio();
    QCOMPARE(e.size(), QSize(794, 531));
    QVERIFY(std::abs(normal.width() - 794 * ratio) <= 1 && std::abs(normal.height() - 531 * ratio) <= 1);
    QVERIFY(std::abs(fine.width() - 2 * 794 * ratio) <= 1 && std::abs(fine.height() - 2 * 531 * ratio) <= 1);

    // The largest difference that drawing at the finer ratio may make, per
    // 16 x 16 block: letters and pictures drawn afresh stay below 9; moving
    // the normal drawing by one pixel gives 16 or more, and button edges
    // drawn half a pixel off at 200 % gave 14. At a ratio like 1.5 a
    // one-pixel line can only be one or two device pixels wide, which
    // gives up to 13 against the exact drawing at 3.
    constexpr int kBlock = 16;
    const double kTolerance = ratio == std::round(ratio) ? 11 : 16;
    const BlockDifference d = blockDifference(normal, fine, kBlock);
    QVERIFY2(d.worst < kTolerance,
             qPrintable(QStringLiteral("the block at %1, %2 differs by %3").arg(d.at.x()).arg(d.at.y()).arg(d.worst)));
    QVERIFY(blockDifference(shiftedRight(normal), fine, kBlock).worst > kTolerance);
}

// A picture on the fine display is the catalogue's drawing for ratio 2,
// pixel for pixel, not the normal drawing stretched.
void TestScaling::picturesAreDrawnForThePixelRatio()
{
    testing::StubNavigator nav;
    ExerciseScreen e(theme(ThemeId::Lente), exerciseLayout(ThemeId::Lente), nav);
    e.Show();
    e.cmdCreate_Click();
    e.cmdkies_Click(0);
    // The star lies on the picture; take it away to see the picture alone.
    for (int i = 0; i < kWordCount; ++i)
        e.imgpin(i)->setVisible(false);
    const QImage fine = grabOn(&e, m_fine);
    QVERIFY(!fine.isNull());
    const qreal ratio = m_fine->devicePixelRatio();

    // The word picture of entry 0 is opaque: its drawing appears unchanged.
    PictureBox *word = nullptr;
    for (int i = 0; i < kWordCount; ++i) {
        if (e.imgkijk(i)->isVisible())
            word = e.imgkijk(i);
    }
    QVERIFY(word);
    QVERIFY(!pictureInfo(word->pictureId()).transparent);
    const QImage drawn = picture(word->pictureId(), ratio).toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint at = word->mapTo(&e, QPoint(0, 0)) * ratio;
    const QImage shown = fine.copy(QRect(at, drawn.size()));
    QCOMPARE(shown.size(), QSize(std::lround(word->width() * ratio), std::lround(word->height() * ratio)));
    QVERIFY(shown == drawn);

    // ... which is not what stretching the normal drawing would give.
    const QImage stretched = picture(word->pictureId(), ratio / 2)
                                 .toImage()
                                 .scaled(drawn.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_RGB32);
    QVERIFY(shown != stretched);
}

// The screenshot of the theme chooser for the program's description in
// software centres: the frame with the chooser in it, at the normal ratio.
void TestScaling::chooserScreenshot()
{
    if (m_normal->devicePixelRatio() != 1)
        QSKIP("the screenshot shows the program at 100 %");
    MainFrame frame;
    frame.setEndHandler([] {});
    frame.winId();
    frame.windowHandle()->setScreen(m_normal);
    frame.move(m_normal->geometry().topLeft());
    frame.start();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.aftrek2_Click();
    auto &chooser = static_cast<ThemeChooser &>(frame.themeChooser());
    QVERIFY(chooser.isVisible());
    QCOMPARE(frame.screen(), m_normal);

    const QImage shot = frame.grab().toImage();
    QVERIFY(!shot.isNull());
    // The chooser sits in the middle, its blue back colour around its
    // white panel.
    const QPoint inChooser = chooser.client()->mapTo(&frame, QPoint(5, 5)) * shot.devicePixelRatio();
    QCOMPARE(QColor(shot.pixel(inChooser)), QColor(0, 0, 192));

    QDir dir(QStringLiteral(TOBBELWERK_SCREENSHOT_DIR));
    QVERIFY(dir.mkpath(QStringLiteral(".")));
    const QString file = dir.filePath(QStringLiteral("chooser.png"));
    QVERIFY(shot.save(file, "PNG"));
    QCOMPARE(QImage(file).size(), shot.size());
}

int main(int argc, char *argv[])
{
    // Two virtual displays for the offscreen platform, from a file it reads
    // at start-up.
    QTemporaryFile config(QDir::tempPath() + QStringLiteral("/tobbelwerk-displays-XXXXXX.json"));
    if (!config.open() || config.write(kDisplays) < 0 || !config.flush())
        return 1;
    const QByteArray platform = "offscreen:configfile=" + QFile::encodeName(config.fileName());
    qputenv("QT_QPA_PLATFORM", platform);
    QApplication app(argc, argv);
    TestScaling test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scaling.moc"
