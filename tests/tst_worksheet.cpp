// Worksheets: the PDF of every theme and layout read back with the poppler
// tools (page count, text, rendered pages), the writing lines and tracing
// letters at their places, the command line's answers, and the dialog making
// the same pages as the command line.

#include "app/commandline.h"
#include "app/mainframe.h"
#include "app/worksheetdialog.h"
#include "exercise/exerciselayout.h"
#include "groep/checkrecord.h"
#include "groep/classfolder.h"
#include "groep/classlist.h"
#include "exercise/ownthemelayout.h"
#include "klanken/klanken.h"
#include "themefile/picture.h"
#include "themefile/themestore.h"
#include "themefile/themewriter.h"
#include "worksheet/traceletters.h"
#include "worksheet/worksheetcommand.h"
#include "worksheet/worksheetcontent.h"
#include "worksheet/worksheetlayout.h"
#include "worksheet/worksheetpainter.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <algorithm>
#include <csignal>
#include <memory>

using namespace tobbelwerk;

namespace {

QString tobbelwerkBinary()
{
    return QStringLiteral(TOBBELWERK_BINARY);
}

QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pageCount(const QString &pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(runTool(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The text of all pages, laid out as on the page.
QString pdfText(const QString &pdf)
{
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// Every page rendered at the given resolution, in page order.
QList<QImage> renderPages(const QString &pdf, int dpi, const QString &dir)
{
    const QString prefix = dir + QStringLiteral("/page");
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf, prefix});
    QList<QImage> pages;
    // pdftoppm pads the page number to the width of the last one.
    for (int page = 1;; ++page) {
        QImage image;
        for (int width = 1; width <= 3 && image.isNull(); ++width)
            image.load(QStringLiteral("%1-%2.png").arg(prefix).arg(page, width, 10, QLatin1Char('0')));
        if (image.isNull())
            break;
        pages << image.convertToFormat(QImage::Format_RGB32);
        for (int width = 1; width <= 3; ++width)
            QFile::remove(QStringLiteral("%1-%2.png").arg(prefix).arg(page, width, 10, QLatin1Char('0')));
    }
    return pages;
}

QRect toPixels(const QRectF &mm, int dpi)
{
    const qreal f = dpi / 25.4;
    return QRectF(mm.left() * f, mm.top() * f, mm.width() * f, mm.height() * f).toAlignedRect();
}

int toPixel(qreal mm, int dpi)
{
    return int(mm * dpi / 25.4);
}

template <typename Test> int countPixels(const QImage &image, const QRect &area, Test test)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (test(QColor(image.pixel(x, y))))
                ++count;
        }
    }
    return count;
}

// The number of separate shapes (4-connected) of matching pixels in an area.
template <typename Test> int countShapes(const QImage &image, const QRect &area, Test test)
{
    const QRect inside = area.intersected(image.rect());
    QList<bool> seen(qsizetype(inside.width()) * inside.height(), false);
    auto index = [&](QPoint p) { return qsizetype(p.y() - inside.top()) * inside.width() + (p.x() - inside.left()); };
    int shapes = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (seen[index({x, y})] || !test(QColor(image.pixel(x, y))))
                continue;
            ++shapes;
            QList<QPoint> todo{{x, y}};
            seen[index({x, y})] = true;
            while (!todo.isEmpty()) {
                const QPoint p = todo.takeLast();
                for (QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + step;
                    if (inside.contains(q) && !seen[index(q)] && test(QColor(image.pixel(q)))) {
                        seen[index(q)] = true;
                        todo.append(q);
                    }
                }
            }
        }
    }
    return shapes;
}

// The words of page 1 with their boxes, in millimetres.
struct PlacedWord {
    QString text;
    QRectF box;
};
QList<PlacedWord> pdfWords(const QString &pdf)
{
    const QString html =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                              QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    constexpr qreal mmPerPoint = 25.4 / 72;
    QList<PlacedWord> words;
    for (const QRegularExpressionMatch &m : word.globalMatch(html)) {
        words.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) * mmPerPoint,
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()) * mmPerPoint)});
    }
    return words;
}

// How many separate runs of columns hold a matching pixel in the area: the
// number of strokes a horizontal cut through the area meets.
template <typename Test> int columnRuns(const QImage &image, const QRect &area, Test test)
{
    int runs = 0;
    bool inRun = false;
    for (int x = area.left(); x <= area.right(); ++x) {
        bool any = false;
        for (int y = area.top(); y <= area.bottom() && !any; ++y)
            any = test(QColor(image.pixel(x, y)));
        if (any && !inRun)
            ++runs;
        inRun = any;
    }
    return runs;
}

bool isWhite(const QColor &c)
{
    return c.red() > 245 && c.green() > 245 && c.blue() > 245;
}
// The star's fill (#ffd43b) and outline (#d42020), with room for smoothing.
bool isStarYellow(const QColor &c)
{
    return c.red() > 220 && c.green() > 170 && c.blue() < 120;
}
bool isStarRed(const QColor &c)
{
    return c.red() > 150 && c.green() < 110 && c.blue() < 110;
}
// The tracing letters' grey (#707070, lighter at a dot's smoothed edge).
bool isTraceGrey(const QColor &c)
{
    return std::abs(c.red() - c.green()) < 12 && std::abs(c.green() - c.blue()) < 12 && c.red() < 200 && c.red() > 60;
}
bool isInk(const QColor &c)
{
    return !isWhite(c);
}
// The start dots' green (#2e9e4f).
bool isStartGreen(const QColor &c)
{
    return c.green() > c.red() + 60 && c.green() > c.blue() + 40;
}
// The writing lines' blue.
bool isLineBlue(const QColor &c)
{
    return c.blue() > c.red() + 40 && c.blue() > 120;
}

WorksheetContent builtInContent(ThemeId id)
{
    return worksheetContent(id);
}

// The star as the exercise screen shows it, in fractions of the picture.
QRectF screenStar(const ExerciseLayout &layout, const ThemeEntry &entry)
{
    const PictureSlot &shown = layout.pictureSlots[std::size_t(entry.pictureIndex)];
    const PictureSlot &pin = layout.pictureSlots[std::size_t(entry.pinIndex)];
    const TwipsRect &p = shown.picture;
    return QRectF(qreal(pin.starLeft - p.left) / p.width, qreal(pin.starTop - p.top) / p.height,
                  qreal(kStarWidth) / p.width, qreal(kStarHeight) / p.height);
}

// A picture painted as the worksheet paints it, on white, at `scale` times
// its own pixel size.
QImage paintedForPaper(PictureId id, int scale)
{
    QImage image(pictureInfo(id).size() * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paintWorksheetPicture(painter, QRectF(image.rect()), id);
    painter.end();
    return image;
}

// The picture as the screen shows it, on white, at the same size.
QImage shownOnScreen(PictureId id, int scale)
{
    QImage image(pictureInfo(id).size() * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QPixmap shown = pictureFromDrawing(id, scale);
    painter.drawPixmap(QRectF(image.rect()), shown, QRectF(shown.rect()));
    painter.end();
    return image;
}

// The share of pixels whose colour differs clearly between two images of
// one size.
double differingShare(const QImage &a, const QImage &b)
{
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p(a.pixel(x, y));
            const QColor q(b.pixel(x, y));
            if (std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue())})
                > 64)
                ++differing;
        }
    }
    return double(differing) / (qint64(a.width()) * a.height());
}

// A worksheet of one word with a plain picture.
WorksheetContent oneWord(const QString &word, const QString &title = QStringLiteral("proef"))
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(0, 160, 0));
    return WorksheetContent{title, {{word, image, QRectF(0.7, 0.7, 0.2, 0.2), {}}}};
}

// A store that counts the themes read in full through it.
class CountingStore : public ThemeStore
{
public:
    using ThemeStore::ThemeStore;
    Checked<OwnTheme> read(const QString &path) const override
    {
        ++reads;
        return ThemeStore::read(path);
    }
    mutable int reads = 0;
};

OwnTheme herfst(const QString &name = QStringLiteral("Herfst"))
{
    OwnTheme theme;
    theme.name = name;
    for (const char *text : {"blad", "eikel", "kastanje"}) {
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(QColor(30, 140, 60));
        OwnWord word;
        word.word = QString::fromLatin1(text);
        word.picture = makePicture(image).value();
        theme.words.append(word);
    }
    return theme;
}

// Runs the program itself without a display (and without a runtime folder,
// on which Qt would remark); the exit code and what it printed on stderr.
struct Run {
    int exitCode = -1;
    QString errors;
};
Run runProgram(const QStringList &arguments, const QString &dataHome = QString(), qint64 fileSizeLimit = 0)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
        environment.remove(QString::fromLatin1(name));
    if (!dataHome.isEmpty())
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    process.setProcessEnvironment(environment);
    if (fileSizeLimit > 0) {
        // As a full disk or a quota does: writes past the limit fail (the
        // signal that would end the program instead is ignored).
        process.setChildProcessModifier([fileSizeLimit] {
            const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, SIG_IGN);
        });
    }
    process.start(tobbelwerkBinary(), arguments);
    Run run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

}  // namespace

class TestWorksheet : public QObject
{
    Q_OBJECT

private slots:
    void everyThemeAndLayout_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<int>("perPage");
        QTest::addColumn<int>("pages");
        // 19 words: 19 pages at 1 a page, 10 at 2, 5 at 4, 4 at 6.
        const std::pair<int, int> layouts[] = {{1, 19}, {2, 10}, {4, 5}, {6, 4}};
        const std::pair<ThemeId, const char *> themes[] = {{ThemeId::Familie, "familie"},
                                                           {ThemeId::Vakantie, "vakantie"},
                                                           {ThemeId::Lente, "lente"},
                                                           {ThemeId::Pasen, "pasen"},
                                                           {ThemeId::Tuin, "tuin"}};
        for (const auto &[id, name] : themes) {
            for (const auto &[perPage, pages] : layouts) {
                const QByteArray row = QByteArray(name) + " at " + QByteArray::number(perPage);
                QTest::newRow(row.constData()) << int(id) << perPage << pages;
            }
        }
    }

    // Page count, the words and title as text, and on every rendered page
    // each picture drawn with its star on it.
    void everyThemeAndLayout()
    {
        QFETCH(int, theme);
        QFETCH(int, perPage);
        QFETCH(int, pages);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("werkblad.pdf"));
        const WorksheetContent content = builtInContent(ThemeId(theme));
        WorksheetOptions options;
        options.wordsPerPage = perPage;
        QString error;
        QVERIFY2(writeWorksheetPdf(pdf, content, options, &error), qPrintable(error));

        QCOMPARE(pageCount(pdf), pages);
        QCOMPARE(worksheetPageCount(int(content.words.size()), perPage), pages);

        const QString text = pdfText(pdf);
        // The heading of every page: the theme's name, then the name line.
        const QRegularExpression heading(
            QStringLiteral("^\\s*%1\\s+Naam:\\s*$").arg(QRegularExpression::escape(content.title)),
            QRegularExpression::MultilineOption);
        QCOMPARE(text.count(heading), pages);
        const QStringList tokens = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        for (const WorksheetWord &word : content.words)
            QVERIFY2(tokens.contains(word.text), qPrintable(word.text));

        constexpr int dpi = 72;
        const QList<QImage> rendered = renderPages(pdf, dpi, dir.path());
        QCOMPARE(rendered.size(), pages);
        for (qsizetype i = 0; i < content.words.size(); ++i) {
            const WorksheetWord &word = content.words[i];
            const QImage &page = rendered[i / perPage];
            const WordCellGeometry cell = wordCellGeometry(perPage, int(i % perPage));
            const QSizeF natural(pictureInfo(std::get<PictureId>(word.picture)).size());
            const QSizeF shown = natural.scaled(cell.pictureBox.size(), Qt::KeepAspectRatio);
            const QRectF picture(cell.pictureBox.center() - QPointF(shown.width(), shown.height()) / 2, shown);
            const QRect area = toPixels(picture, dpi).adjusted(1, 1, -1, -1);
            const int drawn = countPixels(page, area, [](const QColor &c) { return !isWhite(c); });
            QVERIFY2(drawn > area.width() * area.height() / 10, qPrintable(word.text));

            // The star, a little larger than its own place: look round it.
            const QRectF star(picture.left() + word.star.left() * picture.width(),
                              picture.top() + word.star.top() * picture.height(), word.star.width() * picture.width(),
                              word.star.height() * picture.height());
            const QRect starArea = toPixels(star, dpi).adjusted(-3, -3, 3, 3);
            QVERIFY2(countPixels(page, starArea, isStarYellow) > 0, qPrintable(word.text + " yellow"));
            QVERIFY2(countPixels(page, starArea, isStarRed) > 0, qPrintable(word.text + " red"));
        }
    }

    void linesAndTracing_data()
    {
        QTest::addColumn<bool>("trace");
        QTest::newRow("overtrekken") << true;
        QTest::newRow("naschrijven") << false;
    }

    // On a rendered page the three lines of each set are where the layout
    // puts them; tracing puts grey dotted letters between the middle and the
    // base line (outlines, not text), copying leaves the lines empty.
    void linesAndTracing()
    {
        QFETCH(bool, trace);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("lines.pdf"));
        WorksheetContent content = builtInContent(ThemeId::Familie);
        content = selectWords(content, {QStringLiteral("broer")});
        WorksheetOptions options;
        options.wordsPerPage = 4;
        options.style = trace ? WritingStyle::Trace : WritingStyle::Copy;
        QVERIFY(writeWorksheetPdf(pdf, content, options));

        // Tracing letters are drawn, not written: the word is text once.
        QCOMPARE(pdfText(pdf).count(QStringLiteral("broer")), 1);

        constexpr int dpi = 150;
        const QList<QImage> pages = renderPages(pdf, dpi, dir.path());
        QCOMPARE(pages.size(), 1);
        const QImage &page = pages.first();
        const WordLines cell = wordLines(wordCellGeometry(4, 0, QStringLiteral("broer")), QStringLiteral("broer"));
        QVERIFY(!cell.lines.isEmpty());
        const int left = toPixel(cell.left, dpi);
        const int right = toPixel(cell.right, dpi);
        for (const WritingLines &lines : cell.lines) {
            QVERIFY(lines.top < lines.middle && lines.middle < lines.base);
            for (qreal y : {lines.top, lines.base}) {
                // A solid line: blue all along (one pixel row either side).
                const QRect row(left + 2, toPixel(y, dpi) - 1, right - left - 4, 3);
                const int blueColumns = countPixels(page, row, isLineBlue);
                QVERIFY2(blueColumns >= row.width(), qPrintable(QString::number(y)));
            }
            // The dashed middle line: blue on part of its length.
            const QRect middle(left + 2, toPixel(lines.middle, dpi) - 1, right - left - 4, 3);
            const int dashed = countPixels(page, middle, isLineBlue);
            QVERIFY(dashed > middle.width() / 3 && dashed < middle.width() * 2);

            // The band of the small letters, between the middle and base line.
            const QRect band(left, toPixel(lines.middle, dpi) + 3, right - left,
                             toPixel(lines.base, dpi) - toPixel(lines.middle, dpi) - 6);
            const int grey = countPixels(page, band, isTraceGrey);
            if (!trace) {
                QCOMPARE(grey, 0);
                QCOMPARE(countPixels(page, band, [](const QColor &c) { return !isWhite(c); }), 0);
                continue;
            }
            QVERIFY(grey > 200);
            // Dotted: the letters fall apart into many separate dots, where
            // solid lines would make one shape per stroke.
            const int dots = countShapes(page, band, isTraceGrey);
            QVERIFY2(dots > 30, qPrintable(QString::number(dots)));
        }
    }

    void soundBoxes_data()
    {
        QTest::addColumn<int>("perPage");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QList<int>>("boxes");
        QTest::newRow("4 a page") << 4 << QStringList{"ik", "boom", "nieuwjaar", "knuffel"} << QList<int>{2, 3, 5, 7};
        QTest::newRow("6 a page") << 6 << QStringList{"ik", "zus", "opa", "vriend", "feest", "reis"}
                                  << QList<int>{2, 3, 3, 5, 4, 3};
        QTest::newRow("1 a page") << 1 << QStringList{"nieuwjaar"} << QList<int>{5};
    }

    // "Klankvakjes": on the rendered page each word's cell holds one box
    // per sound unit (ieuw and aa of nieuwjaar one box each, both f's of
    // knuffel a box each), and the word itself is not printed.
    void soundBoxes()
    {
        QFETCH(int, perPage);
        QFETCH(QStringList, words);
        QFETCH(QList<int>, boxes);  // words in the theme's order, as the sheet has them
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("klanken.pdf"));
        WorksheetOptions options;
        options.wordsPerPage = perPage;
        options.style = WritingStyle::SoundBoxes;
        QVERIFY(writeWorksheetPdf(pdf, selectWords(builtInContent(ThemeId::Familie), words), options));
        const QString text = pdfText(pdf);
        constexpr int dpi = 100;
        const QList<QImage> pages = renderPages(pdf, dpi, dir.path());
        QCOMPARE(pages.size(), 1);
        for (qsizetype i = 0; i < words.size(); ++i) {
            QVERIFY2(!text.contains(words[i]), qPrintable(words[i]));
            // Each box crosses a row through the cell's box band twice:
            // its left and its right side.
            const WordCellGeometry cell = wordCellGeometry(perPage, int(i), words[i]);
            const QList<QRectF> placed = tobbelwerk::soundBoxes(cell, boxes[i]);
            QVERIFY(!placed.isEmpty());
            const int y = toPixel(placed.constFirst().center().y(), dpi);
            int runs = 0;
            bool inRun = false;
            for (int x = toPixel(cell.linesArea.left(), dpi); x <= toPixel(cell.linesArea.right(), dpi); ++x) {
                const bool blue = isLineBlue(QColor(pages.first().pixel(x, y)));
                runs += blue && !inRun ? 1 : 0;
                inRun = blue;
            }
            QCOMPARE(runs, 2 * boxes[i]);
        }
    }

    // A picture from a raster image (own themes) is placed in its box with
    // the star where its fractions say.
    void rasterPicture()
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor(0, 160, 0));
        WorksheetContent content{QStringLiteral("eigen thema"),
                                 {{QStringLiteral("gras"), image, QRectF(0.7, 0.7, 0.2, 0.2), {}}}};
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("raster.pdf"));
        QVERIFY(writeWorksheetPdf(pdf, content, WorksheetOptions{1, WritingStyle::Copy}));
        QVERIFY(pdfText(pdf).contains(QStringLiteral("eigen thema")));
        constexpr int dpi = 50;
        const QImage page = renderPages(pdf, dpi, dir.path()).value(0);
        QVERIFY(!page.isNull());
        const WordCellGeometry cell = wordCellGeometry(1, 0);
        const QSizeF shown = QSizeF(40, 30).scaled(cell.pictureBox.size(), Qt::KeepAspectRatio);
        const QRectF picture(cell.pictureBox.center() - QPointF(shown.width(), shown.height()) / 2, shown);
        auto green = [](const QColor &c) { return c.green() > 140 && c.red() < 40 && c.blue() < 40; };
        const QRect upperLeft = toPixels(QRectF(picture.topLeft(), picture.size() / 2), dpi).adjusted(2, 2, -2, -2);
        QCOMPARE(countPixels(page, upperLeft, green), upperLeft.width() * upperLeft.height());
        const QRect starCorner =
            toPixels(QRectF(picture.left() + 0.7 * picture.width(), picture.top() + 0.7 * picture.height(),
                            0.2 * picture.width(), 0.2 * picture.height()),
                     dpi);
        QVERIFY(countPixels(page, starCorner, isStarYellow) > 0);
        QCOMPARE(countPixels(page, upperLeft, isStarYellow), 0);
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString out = QStringLiteral("OUT");
        QTest::newRow("good") << QStringList{"--werkblad", "tuin", "-o", out, "--per-blad", "6", "--naschrijven"} << 0
                              << QString();
        QTest::newRow("klankvakjes") << QStringList{"--werkblad", "vakantie", "-o", out, "--klankvakjes"} << 0
                                     << QString();
        QTest::newRow("some words") << QStringList{"--werkblad", "pasen", "-o", out, "--woorden", "ei,haas"} << 0
                                    << QString();
        QTest::newRow("unknown theme")
            << QStringList{"--werkblad", "zomer", "-o", out} << 2
            << "Onbekend thema: \"zomer\". Kies uit: familie, vakantie, lente, pasen, tuin, of een eigen "
               "thema (naam of .spelthema-bestand).";
        QTest::newRow("missing theme file") << QStringList{"--werkblad", "MISSING/herfst.spelthema", "-o", out} << 2
                                            << "Het thema \"MISSING/herfst.spelthema\" kan niet worden gebruikt. Het "
                                               "themabestand \u201cMISSING/herfst.spelthema\u201d bestaat niet.";
        QTest::newRow("theme by caption")
            << QStringList{"--werkblad", "lente en water", "-o", out} << 2 << "Onbekend thema: \"lente en water\"";
        QTest::newRow("unknown word") << QStringList{"--werkblad", "familie", "-o", out, "--woorden", "ik,fiets"} << 2
                                      << "Onbekend woord in thema familie: \"fiets\".";
        QTest::newRow("no words") << QStringList{"--werkblad", "familie", "-o", out, "--woorden", ","} << 2
                                  << "Geef na --woorden minstens één woord.";
        QTest::newRow("per-blad 3") << QStringList{"--werkblad", "familie", "-o", out, "--per-blad", "3"} << 2
                                    << "Ongeldig aantal woorden per blad: \"3\". Kies 1, 2, 4 of 6.";
        QTest::newRow("per-blad not a number") << QStringList{"--werkblad", "familie", "-o", out, "--per-blad", "vier"}
                                               << 2 << "Ongeldig aantal woorden per blad: \"vier\"";
        QTest::newRow("per-blad without value")
            << QStringList{"--werkblad", "familie", "-o", out, "--per-blad"} << 2 << "Een optie mist haar waarde.";
        QTest::newRow("unknown option") << QStringList{"--werkblad", "familie", "-o", out, "--kleur"} << 2
                                        << "Onbekende optie: --kleur";
        QTest::newRow("both styles") << QStringList{"--werkblad", "familie",       "-o",
                                                    out,          "--overtrekken", "--naschrijven"}
                                     << 2 << "Kies --overtrekken of --naschrijven, niet allebei.";
        QTest::newRow("no output") << QStringList{"--werkblad", "familie"} << 2 << "Geef met -o het PDF-bestand op.";
        QTest::newRow("stray argument") << QStringList{"--werkblad", "familie", "-o", out, "extra"} << 2
                                        << "Onverwacht argument: extra";
        QTest::newRow("missing folder") << QStringList{"--werkblad", "familie", "-o", "MISSING/werkblad.pdf"} << 1
                                        << "Kan MISSING/werkblad.pdf niet schrijven: de map MISSING bestaat niet.";
        QTest::newRow("folder as file") << QStringList{"--werkblad", "familie", "-o", "DIR"} << 1
                                        << "Kan DIR niet schrijven: dat is een map.";
    }

    // The program itself, without a display: exit code, Dutch message on
    // stderr, and a file only when it was fully written.
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("werkblad.pdf"));
        for (QString &argument : arguments) {
            argument.replace(QStringLiteral("OUT"), out);
            argument.replace(QStringLiteral("MISSING"), dir.filePath(QStringLiteral("bestaat-niet")));
            argument.replace(QStringLiteral("DIR"), dir.path());
        }
        message.replace(QStringLiteral("MISSING"), dir.filePath(QStringLiteral("bestaat-niet")));
        message.replace(QStringLiteral("DIR"), dir.path());

        const Run run = runProgram(arguments);
        QCOMPARE(run.exitCode, exitCode);
        if (message.isEmpty()) {
            // Only the program's own lines: none at all when all went well.
            QCOMPARE(run.errors, QString());
            QVERIFY(pageCount(out) > 0);
        } else {
            QVERIFY2(run.errors.startsWith(QStringLiteral("tobbelwerk: ") + message), qPrintable(run.errors));
            // Nothing written, and no temporary left behind either.
            QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        }
    }

    // A failed request leaves an earlier file at the same path as it was.
    void failureKeepsEarlierFile()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("werkblad.pdf"));
        {
            QFile earlier(out);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("vorige week");
        }
        WorksheetContent none{QStringLiteral("familie"), {}};
        QString error;
        QVERIFY(!writeWorksheetPdf(out, none, WorksheetOptions{}, &error));
        QVERIFY(!error.isEmpty());
        QFile earlier(out);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("vorige week"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"werkblad.pdf"});
    }

    // A teacher's theme, named by its file or by its name in her themes
    // folder, makes a worksheet of her words and pictures.
    void ownTheme()
    {
        QTemporaryDir dir;
        const OwnTheme theme = herfst();
        const QString themes = dir.filePath(QStringLiteral("data/tobbelwerk/themas"));
        QVERIFY(QDir().mkpath(themes));
        QVERIFY(!saveTheme(theme, themes + QStringLiteral("/herfst.spelthema")));
        for (const QString &name : {themes + QStringLiteral("/herfst.spelthema"), QStringLiteral("herfst")}) {
            const QString out = dir.filePath(QStringLiteral("herfst.pdf"));
            const Run run = runProgram({QStringLiteral("--werkblad"), name, QStringLiteral("-o"), out,
                                        QStringLiteral("--per-blad"), QStringLiteral("2")},
                                       dir.filePath(QStringLiteral("data")));
            QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
            QCOMPARE(pageCount(out), 2);
            const QString text = pdfText(out);
            for (const QString &word : {QStringLiteral("Herfst"), QStringLiteral("blad"), QStringLiteral("eikel"),
                                        QStringLiteral("kastanje")})
                QVERIFY2(text.contains(word), qPrintable(word));
            QVERIFY(QFile::remove(out));
        }
    }

    // The frame's menu opens the dialog; chosen with the keyboard, the
    // dialog saves the same worksheet as the command line makes.
    void dialogMatchesCommandLine()
    {
        MainFrame frame;
        const QList<QAction *> items = frame.aftrek()->actions();
        QVERIFY(items.contains(frame.worksheetAction()));
        QCOMPARE(frame.worksheetAction()->text(), QStringLiteral("&Werkblad…"));
        frame.worksheetAction()->trigger();
        WorksheetDialog *dialog = frame.worksheetDialog();
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(dialog));

        // Theme "lente en water", 2 words a page, copying, without the
        // first and the third word.
        dialog->themeBox()->setFocus();
        QTest::keyClick(dialog->themeBox(), Qt::Key_Down);
        QTest::keyClick(dialog->themeBox(), Qt::Key_Down);
        QCOMPARE(dialog->themeBox()->currentText(), QStringLiteral("lente en water"));
        QTest::keyClick(dialog, Qt::Key_B, Qt::AltModifier);
        QVERIFY(dialog->perPageBox()->hasFocus());
        QTest::keyClick(dialog->perPageBox(), Qt::Key_Up);
        QCOMPARE(dialog->perPageBox()->currentText(), QStringLiteral("2"));
        QTest::keyClick(dialog, Qt::Key_N, Qt::AltModifier);
        QTRY_VERIFY(dialog->copyButton()->isChecked());
        QTest::keyClick(dialog, Qt::Key_W, Qt::AltModifier);
        QVERIFY(dialog->wordList()->hasFocus());
        QListWidget *words = dialog->wordList();
        QTest::keyClick(words, Qt::Key_Space);
        QTest::keyClick(words, Qt::Key_Down);
        QTest::keyClick(words, Qt::Key_Down);
        QTest::keyClick(words, Qt::Key_Space);
        QStringList kept;
        for (int i = 0; i < words->count(); ++i) {
            if (words->item(i)->checkState() == Qt::Checked)
                kept << words->item(i)->text();
        }
        QCOMPARE(kept.size(), kWordCount - 2);

        QTemporaryDir dir;
        const QString fromDialog = dir.filePath(QStringLiteral("dialoog.pdf"));
        QVERIFY(dialog->saveButton()->isEnabled());
        QTest::keyClick(dialog, Qt::Key_P, Qt::AltModifier);
        QFileDialog *files = nullptr;
        QTRY_VERIFY((files = dialog->findChild<QFileDialog *>()) && files->isVisible());
        QCOMPARE(files->acceptMode(), QFileDialog::AcceptSave);
        // The name typed into the dialog's name box, as a teacher types it.
        auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(fromDialog);
        QMetaObject::invokeMethod(files, "accept");
        QTRY_VERIFY(QFile::exists(fromDialog));

        const QString fromCommand = dir.filePath(QStringLiteral("opdracht.pdf"));
        QProcess process;
        process.start(tobbelwerkBinary(), {"--werkblad", "lente", "-o", fromCommand, "--per-blad", "2", "--naschrijven",
                                           "--woorden", kept.join(u',')});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);

        QCOMPARE(pageCount(fromDialog), 9);
        QCOMPARE(pageCount(fromCommand), 9);
        QCOMPARE(pdfText(fromDialog), pdfText(fromCommand));
        QTemporaryDir dialogPages;
        QTemporaryDir commandPages;
        const QList<QImage> a = renderPages(fromDialog, 40, dialogPages.path());
        const QList<QImage> b = renderPages(fromCommand, 40, commandPages.path());
        QCOMPARE(a.size(), 9);
        QCOMPARE(a, b);

        // No word chosen: nothing to print or save.
        for (int i = 0; i < words->count(); ++i)
            words->item(i)->setCheckState(Qt::Unchecked);
        QVERIFY(!dialog->saveButton()->isEnabled());
        QVERIFY(!dialog->printButton()->isEnabled());
    }

    // Where the cells and pictures go, in millimetres as the layout states
    // them: the body runs from 35 to 285 mm with 4 mm between cells, each
    // padded by 5 mm.
    void cellGeometry_data()
    {
        QTest::addColumn<int>("perPage");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QRectF>("cell");
        QTest::addColumn<QSizeF>("pictureBox");
        QTest::newRow("1 a page") << 1 << 0 << QRectF(15, 35, 180, 250) << QSizeF(110, 110);
        QTest::newRow("2 a page, second") << 2 << 1 << QRectF(15, 162, 180, 123) << QSizeF(75, 55);
        QTest::newRow("4 a page, last") << 4 << 3 << QRectF(15, 225.5, 180, 59.5) << QSizeF(60, 49.5);
        QTest::newRow("6 a page, last") << 6 << 5 << QRectF(15, 246.6667, 180, 38.3333) << QSizeF(42, 28.3333);
    }
    void cellGeometry()
    {
        QFETCH(int, perPage);
        QFETCH(int, slot);
        QFETCH(QRectF, cell);
        QFETCH(QSizeF, pictureBox);
        constexpr qreal kTolerance = 0.001;  // mm
        const WordCellGeometry g = wordCellGeometry(perPage, slot);
        for (const auto &[got, want] :
             {std::pair(g.cell.left(), cell.left()), std::pair(g.cell.top(), cell.top()),
              std::pair(g.cell.width(), cell.width()), std::pair(g.cell.height(), cell.height()),
              std::pair(g.pictureBox.width(), pictureBox.width()),
              std::pair(g.pictureBox.height(), pictureBox.height())})
            QVERIFY2(std::abs(got - want) < kTolerance, qPrintable(QStringLiteral("%1 != %2").arg(got).arg(want)));
        QVERIFY(g.cell.contains(g.pictureBox) && g.cell.contains(g.linesArea));
    }

    void tracingIsOneLine_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<int>("strokes");
        // A cut through the middle of the x-height meets each upright stroke
        // once: outlines would meet it twice.
        QTest::newRow("l") << QStringLiteral("l") << 1;
        QTest::newRow("i") << QStringLiteral("i") << 1;
        QTest::newRow("o") << QStringLiteral("o") << 2;
        QTest::newRow("b") << QStringLiteral("b") << 2;
        QTest::newRow("m") << QStringLiteral("m") << 3;
    }

    // Tracing letters are single dotted lines along the middle of each
    // stroke, dark enough to see at a glance, with a start dot for each
    // letter; measured on the rendered page.
    void tracingIsOneLine()
    {
        QFETCH(QString, letter);
        QFETCH(int, strokes);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("letter.pdf"));
        QVERIFY(writeWorksheetPdf(pdf, oneWord(letter), WorksheetOptions{1, WritingStyle::Trace}));
        constexpr int dpi = 150;
        const QImage page = renderPages(pdf, dpi, dir.path()).value(0);
        QVERIFY(!page.isNull());
        const WordLines lines = wordLines(wordCellGeometry(1, 0, letter), letter);
        const WritingLines &first = lines.lines.first();
        const qreal left = lines.left + 3.0;  // where the first copy begins
        const qreal advance = worksheetTextWidth(letter, lines.letterSize);
        // A band across the middle of the x-height, taller than the distance
        // between two dots, over the first copy of the letter only.
        const QRect band =
            toPixels(QRectF(left - 1, first.base - 0.65 * lines.xHeight, advance + 2, 0.3 * lines.xHeight), dpi);
        QCOMPARE(columnRuns(page, band, isTraceGrey), strokes);
        int darkest = 255;
        for (int y = band.top(); y <= band.bottom(); ++y) {
            for (int x = band.left(); x <= band.right(); ++x)
                darkest = std::min(darkest, QColor(page.pixel(x, y)).red());
        }
        QVERIFY2(darkest <= 0x80, qPrintable(QString::number(darkest)));

        // One start dot for every copy of the letter on the first line.
        const QRect set =
            toPixels(QRectF(lines.left, first.top - 3, lines.right - lines.left, first.base - first.top + 6), dpi);
        QCOMPARE(countShapes(page, set, isStartGreen), lines.copies);
    }

    void wordFitsItsCell_data()
    {
        QTest::addColumn<int>("perPage");
        QTest::addColumn<QString>("word");
        // The longest word a theme allows, of the widest letters.
        const QString longest = QStringLiteral("mmmmmmmmmmwwwwwwwwww");
        for (int perPage : {1, 2, 4, 6}) {
            QTest::addRow("20 letters at %d", perPage) << perPage << longest;
            QTest::addRow("paddenstoel at %d", perPage) << perPage << QStringLiteral("paddenstoel");
        }
    }

    // Every word stays inside its card, the traced words inside their
    // writing lines; measured on the rendered page.
    void wordFitsItsCell()
    {
        QFETCH(int, perPage);
        QFETCH(QString, word);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("lang.pdf"));
        QVERIFY(writeWorksheetPdf(pdf, oneWord(word), WorksheetOptions{perPage, WritingStyle::Trace}));
        constexpr int dpi = 100;
        const QImage page = renderPages(pdf, dpi, dir.path()).value(0);
        QVERIFY(!page.isNull());
        const WordCellGeometry cell = wordCellGeometry(perPage, 0, word);
        const WordLines lines = wordLines(cell, word);
        QVERIFY(lines.copies >= 1);

        // Nothing drawn below the header outside the card (its frame's
        // width and a pixel of smoothing aside).
        const QRect card = toPixels(cell.cell, dpi).adjusted(-2, -2, 2, 2);
        int outside = 0;
        for (int y = toPixel(32, dpi); y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                if (!card.contains(x, y) && isInk(QColor(page.pixel(x, y))))
                    ++outside;
            }
        }
        QCOMPARE(outside, 0);

        // The traced letters stay between the ends of their lines.
        const QRect linesBand = toPixels(QRectF(cell.cell.left(), lines.lines.first().top, cell.cell.width(),
                                                lines.lines.last().base - lines.lines.first().top),
                                         dpi);
        const QRect between = toPixels(QRectF(lines.left, 0, lines.right - lines.left, kPageHeight), dpi);
        const QRect rightOfLines(between.right() + 2, linesBand.top(), card.right() - between.right() - 2,
                                 linesBand.height());
        QVERIFY(
            countPixels(page, QRect(between.left(), linesBand.top(), between.width(), linesBand.height()), isTraceGrey)
            > 0);
        QCOMPARE(countPixels(page, rightOfLines, isTraceGrey), 0);
    }

    void worksheetWordFits_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("fits");
        QTest::newRow("ei") << QStringLiteral("ei") << true;
        QTest::newRow("paddenstoel") << QStringLiteral("paddenstoel") << true;
        QTest::newRow("20 wide letters") << QStringLiteral("mmmmmmmmmmwwwwwwwwww") << false;
    }

    // What the theme editor asks before it warns for a long word.
    void worksheetWordFits()
    {
        QFETCH(QString, word);
        QFETCH(bool, fits);
        QCOMPARE(tobbelwerk::worksheetWordFits(word), fits);
    }

    void headerFitsLongName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("titleWords");
        QTest::addColumn<qreal>("smallest");  // mm, the em size
        // On two lines rather than in tiny letters (on one line they would
        // be about half as large).
        QTest::newRow("longest theme name") << QStringLiteral("Wwwwwwwwww Wwwwwwwwww Wwwwwwwwww Wwwwwww") << 4 << 4.5;
        // A child's sheet has her name on top: 30 letters, and no space to
        // break at.
        QTest::newRow("longest child's name") << QString(30, u'W') << 1 << 3.0;
    }

    // The longest theme name or child's name keeps to its side of "Naam:"
    // and on the page; the name line is at least 6 cm.
    void headerFitsLongName()
    {
        QFETCH(QString, name);
        QFETCH(int, titleWords);
        QFETCH(qreal, smallest);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("kop.pdf"));
        QVERIFY(writeWorksheetPdf(pdf, oneWord(QStringLiteral("ei"), name), WorksheetOptions{4, WritingStyle::Copy}));
        const QList<PlacedWord> words = pdfWords(pdf);
        const auto naam =
            std::find_if(words.begin(), words.end(), [](const PlacedWord &w) { return w.text == u"Naam:"; });
        QVERIFY(naam != words.end());
        int found = 0;
        for (const PlacedWord &w : words) {
            if (!w.text.startsWith(u'W'))
                continue;
            ++found;
            QVERIFY2(w.box.left() >= 15.0 - 0.5 && w.box.right() < naam->box.left() - 2.0, qPrintable(w.text));
            // The box is the em size.
            QVERIFY2(
                w.box.height() >= smallest && w.box.top() >= 5.0,
                qPrintable(QStringLiteral("%1 %2 mm high at %3 mm").arg(w.text).arg(w.box.height()).arg(w.box.top())));
        }
        QCOMPARE(found, titleWords);
        QVERIFY(naam->box.right() < 195.0);

        // The name line: the longest dark run on the row of Naam's base line.
        constexpr int dpi = 100;
        const QImage page = renderPages(pdf, dpi, dir.path()).value(0);
        int longest = 0;
        for (int y = toPixel(naam->box.top(), dpi); y <= toPixel(naam->box.bottom() + 1, dpi); ++y) {
            int run = 0;
            for (int x = toPixel(naam->box.right(), dpi); x < toPixel(200, dpi); ++x) {
                run = QColor(page.pixel(x, y)).red() < 128 ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        QVERIFY2(longest * 25.4 / dpi >= 60.0, qPrintable(QString::number(longest * 25.4 / dpi)));
        QVERIFY(toPixel(naam->box.right(), dpi) + longest <= toPixel(195.5, dpi));
    }

    void partialWriteFails_data()
    {
        QTest::addColumn<bool>("earlierFile");
        QTest::newRow("new file") << false;
        QTest::newRow("over an earlier file") << true;
    }

    // A write that fails part-way (the file size limited, as a full disk or
    // quota does) is a failure: exit 1 and the Dutch message, no new file,
    // an earlier file unchanged.
    void partialWriteFails()
    {
        QFETCH(bool, earlierFile);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("blad.pdf"));
        if (earlierFile) {
            QFile earlier(out);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("vorige week");
        }
        const Run run = runProgram({QStringLiteral("--werkblad"), QStringLiteral("familie"), QStringLiteral("-o"), out},
                                   QString(), 4096);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(
            run.errors,
            QStringLiteral("tobbelwerk: Kan %1 niet schrijven: geen toestemming, of de schijf is vol.\n").arg(out));
        const QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        if (!earlierFile) {
            QCOMPARE(left, QStringList());
            return;
        }
        QCOMPARE(left, QStringList{QStringLiteral("blad.pdf")});
        QFile earlier(out);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("vorige week"));
    }

    // A theme file named on the command line that cannot be used gives the
    // reader's own reason, not "Onbekend thema".
    void refusedThemeFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("kapot.spelthema"));
        {
            QFile broken(file);
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write("dit is geen thema");
        }
        const QString reason = ThemeStore::load(file).reason();
        QVERIFY(!reason.isEmpty());
        const QString out = dir.filePath(QStringLiteral("blad.pdf"));
        const Run run = runProgram({QStringLiteral("--werkblad"), file, QStringLiteral("-o"), out});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.errors.startsWith(
                     QStringLiteral("tobbelwerk: Het thema \"%1\" kan niet worden gebruikt. %2\n").arg(file, reason)),
                 qPrintable(run.errors));
        QVERIFY(!QFile::exists(out));
    }

    // --help tells what THEMA may be, and offers the writing styles by the
    // names the command takes.
    void helpTellsTheTruth()
    {
        const QString help = commandLineHelp();
        QVERIFY(help.contains(QStringLiteral("THEMA is familie, vakantie, lente, pasen, tuin,\n")));
        QVERIFY(help.contains(QStringLiteral("de naam van een eigen thema, of een .spelthema-bestand.")));
        QVERIFY(help.contains(QStringLiteral("--overtrekken")) && help.contains(QStringLiteral("--naschrijven")));
    }

    // The dialog lists the frame's own themes and follows them while the
    // program runs; a chosen own theme is read once, however often the
    // teacher clicks; it starts on the theme played last.
    void dialogFollowsThemes()
    {
        QTemporaryDir dir;
        const QString themes = dir.filePath(QStringLiteral("eigen"));
        QVERIFY(QDir().mkpath(themes));
        QVERIFY(!saveTheme(herfst(), themes + QStringLiteral("/herfst.spelthema")));
        auto owned = std::make_unique<CountingStore>(themes, QStringList{});
        CountingStore &store = *owned;
        MainFrame frame;
        frame.setThemeStore(std::move(owned));
        const QString classFolder = dir.filePath(QStringLiteral("klas"));
        QVERIFY(QDir().mkpath(classFolder));
        frame.setClassFolder(classFolder);
        frame.openWorksheetDialog();
        WorksheetDialog *dialog = frame.worksheetDialog();
        QVERIFY(dialog);
        QVERIFY(!dialog->childBox()->isVisible());  // no class yet
        QComboBox *box = dialog->themeBox();
        QCOMPARE(box->count(), 6);
        QCOMPARE(box->itemText(5), QStringLiteral("Herfst"));
        QCOMPARE(store.reads, 0);

        box->setCurrentIndex(5);
        QCOMPARE(store.reads, 1);
        QCOMPARE(dialog->wordList()->count(), 3);
        dialog->wordList()->item(1)->setCheckState(Qt::Unchecked);
        dialog->wordList()->item(1)->setCheckState(Qt::Checked);
        dialog->perPageBox()->setCurrentIndex(0);
        dialog->copyButton()->setChecked(true);
        QCOMPARE(dialog->content().words.size(), 3);
        QCOMPARE(store.reads, 1);

        // A theme saved while the dialog is open: listed, the choice kept
        // (and read again, as it may be the theme just saved).
        QVERIFY(!saveTheme(herfst(QStringLiteral("Winter")), themes + QStringLiteral("/winter.spelthema")));
        emit frame.themesChanged();
        QCOMPARE(box->count(), 7);
        QCOMPARE(box->currentText(), QStringLiteral("Herfst"));
        QCOMPARE(store.reads, 2);

        // The theme played last is where the dialog starts.
        frame.exerciseScreen(ThemeId::Pasen);
        frame.openWorksheetDialog();
        QCOMPARE(box->currentText(), QStringLiteral("Pasen"));
        frame.openOwnTheme(herfst(QStringLiteral("Winter")));
        frame.setFrameEnabled(true);
        frame.openWorksheetDialog();
        QCOMPARE(box->currentText(), QStringLiteral("Winter"));

        // A class made since: its children, by name, and a child's records
        // read from the class folder.
        groep::ClassList list;
        for (const char *name : {"Emma", "Daan"})
            QCOMPARE(list.add({{}, QString::fromLatin1(name), {}, {}}), QString());
        const groep::ComputerIdentity computer{QStringLiteral("0123456789abcdef"), QStringLiteral("pc-klas")};
        QCOMPARE(groep::ClassFolder(classFolder, computer).addChildren(list.children()), QString());
        frame.openWorksheetDialog();
        QVERIFY(dialog->childBox()->isVisible());
        QCOMPARE(dialog->childBox()->count(), 3);
        QCOMPARE(dialog->childBox()->itemText(1), QStringLiteral("Daan"));
        dialog->childBox()->setCurrentIndex(1);
        QCOMPARE(dialog->statusLabel()->text(),
                 QStringLiteral("Daan heeft nog geen resultaten: woorden met bekende klanken."));
        QCOMPARE(dialog->content().title, QStringLiteral("Daan"));
        dialog->close();
    }

    // A sheet for one child of the class: the words of all themes that hold
    // the unit she practises, her name on top and in the proposed file
    // name; a child without records gets words of the units the class knows,
    // and the status line says so. Without a class there is no such choice.
    void sheetForOneChild()
    {
        QTemporaryDir dir;
        const ThemeStore store(dir.filePath(QStringLiteral("eigen")), {});
        WorksheetDialog dialog(store);
        dialog.show();
        QVERIFY(!dialog.childBox()->isVisible());

        const groep::Child anna{QString(32, u'a'), QStringLiteral("Anna-Sophie"), QStringLiteral("hond"), {}};
        const groep::Child bram{QString(32, u'b'), QStringLiteral("Bram"), QStringLiteral("kat"), {}};
        // ui written wrong; h, i, p and s right often enough to be known.
        QList<groep::CheckRecord> annas;
        QDateTime when(QDate(2026, 12, 1), QTime(9, 0));
        for (const auto &[word, answer] : {std::pair{"huis", "hus"},
                                           {"sis", "sis"},
                                           {"hip", "hip"},
                                           {"sis", "sis"},
                                           {"hip", "hip"},
                                           {"sis", "sis"},
                                           {"hip", "hip"},
                                           {"sis", "sis"},
                                           {"hip", "hip"}}) {
            groep::CheckRecord record;
            record.childId = anna.id;
            record.when = when = when.addSecs(30);
            record.word = QString::fromLatin1(word);
            record.answer = QString::fromLatin1(answer);
            record.right = record.word == record.answer;
            annas << record;
        }
        const QStringList known = klanken::unitsUpToGroup(1);  // i k m s p aa r e v
        int reads = 0;
        const auto history = [&](const groep::Child &child) {
            ++reads;
            return child.id == anna.id ? annas : QList<groep::CheckRecord>{};
        };
        dialog.setClass(WorksheetClass{{anna, bram}, history, known});
        QVERIFY(dialog.childBox()->isVisible());
        QCOMPARE(dialog.childBox()->count(), 3);
        QCOMPARE(reads, 0);

        dialog.childBox()->setCurrentIndex(1);
        QVERIFY(!dialog.themeBox()->isEnabled());
        const WorksheetContent sheet = dialog.content();
        QCOMPARE(sheet.title, anna.name);
        QStringList words;
        for (const WorksheetWord &word : sheet.words)
            words << word.text;
        // From three themes, each word once (kuiken and tuin are in two);
        // the class knows few units, so words with units it does not know.
        QCOMPARE(words.join(u' '), QStringLiteral("huis kuiken kruis tuin kuip druif kruin"));
        QCOMPARE(dialog.statusLabel()->text(),
                 QStringLiteral("Anna-Sophie oefent ui: woorden uit alle thema\u2019s met die klanken."));
        QCOMPARE(dialog.suggestedPdfName(QDate(2026, 12, 14)), QStringLiteral("werkblad-Anna-Sophie-2026-12-14.pdf"));

        dialog.copyButton()->click();
        QCOMPARE(dialog.statusLabel()->text().left(12), QStringLiteral("Anna-Sophie "));  // kept through a change
        dialog.saveButton()->click();
        QFileDialog *files = nullptr;
        QTRY_VERIFY((files = dialog.findChild<QFileDialog *>()) && files->isVisible());
        QCOMPARE(QFileInfo(files->selectedFiles().value(0)).fileName(), dialog.suggestedPdfName(QDate::currentDate()));
        const QString pdf = dir.filePath(QStringLiteral("anna.pdf"));
        QVERIFY(QMetaObject::invokeMethod(files, "fileSelected", Q_ARG(QString, pdf)));
        files->close();
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(pageCount(pdf), 2);
        const QString text = pdfText(pdf);
        QCOMPARE(text.count(anna.name), 2);  // on each page
        for (const QString &word : std::as_const(words))
            QVERIFY2(text.contains(word), qPrintable(word));

        // No records: words of the units the class knows.
        dialog.childBox()->setCurrentIndex(2);
        QCOMPARE(dialog.statusLabel()->text(),
                 QStringLiteral("Bram heeft nog geen resultaten: woorden met bekende klanken."));
        QVERIFY(!dialog.content().words.isEmpty());
        for (const WorksheetWord &word : dialog.content().words) {
            for (const QString &unit : word.units)
                QVERIFY2(known.contains(unit), qPrintable(word.text));
        }
        QVERIFY(dialog.saveButton()->isEnabled());

        // The class read again: a child still there stays chosen, her
        // records read again; without a class it is the theme's sheet.
        dialog.childBox()->setCurrentIndex(1);
        const int before = reads;
        dialog.setClass(WorksheetClass{{anna}, history, known});
        QCOMPARE(dialog.childBox()->currentText(), anna.name);
        QCOMPARE(reads, before + 1);
        dialog.setClass(std::nullopt);
        QVERIFY(!dialog.childBox()->isVisible());
        QVERIFY(dialog.themeBox()->isEnabled());
        QCOMPARE(dialog.content().title, dialog.themeBox()->currentText());
        QCOMPARE(dialog.content().words.size(), kWordCount);
        QVERIFY(dialog.statusLabel()->text().isEmpty());
    }

    // The dialog's save: a failure shows its message (as plain text), a
    // success says where the file went.
    void dialogSaveMessages()
    {
        QTemporaryDir dir;
        const ThemeStore store(dir.filePath(QStringLiteral("eigen")), {});
        WorksheetDialog dialog(store);
        dialog.show();
        const QString missing = dir.filePath(QStringLiteral("weg/blad.pdf"));
        for (const QString &path : {missing, dir.filePath(QStringLiteral("blad.pdf"))}) {
            dialog.saveButton()->click();
            QFileDialog *files = nullptr;
            QTRY_VERIFY((files = dialog.findChild<QFileDialog *>()) && files->isVisible());
            // As the file dialog reports the teacher's choice.
            QVERIFY(QMetaObject::invokeMethod(files, "fileSelected", Q_ARG(QString, path)));
            files->close();
        }
        auto *box = dialog.findChild<QMessageBox *>(QStringLiteral("worksheetWarning"));
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Kan %1 niet schrijven: de map %2 bestaat niet.")
                                  .arg(missing, dir.filePath(QStringLiteral("weg"))));
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("blad.pdf"))));
        QCOMPARE(dialog.statusLabel()->text(),
                 QStringLiteral("Het werkblad is bewaard: %1").arg(dir.filePath(QStringLiteral("blad.pdf"))));
        QCOMPARE(dialog.statusLabel()->textFormat(), Qt::PlainText);
    }

    // A worksheet takes every word, picture and star from the theme's own
    // records; they are the ones its exercise screen shows (built-in and a
    // teacher's theme alike).
    void contentMatchesScreens()
    {
        for (const Theme &records : themes()) {
            const ExerciseLayout &layout = exerciseLayout(records.id);
            const WorksheetContent content = worksheetContent(records.id);
            QCOMPARE(content.words.size(), kWordCount);
            for (int i = 0; i < kWordCount; ++i) {
                const ThemeEntry &entry = records.entries[std::size_t(i)];
                const WorksheetWord &word = content.words[i];
                QCOMPARE(word.text, QString::fromLatin1(entry.word.data(), qsizetype(entry.word.size())));
                QCOMPARE(std::get<PictureId>(word.picture),
                         layout.pictureSlots[std::size_t(entry.pictureIndex)].pictureId);
                const QRectF star = screenStar(layout, entry);
                QVERIFY2(std::abs(word.star.left() - star.left()) < 1e-9
                             && std::abs(word.star.top() - star.top()) < 1e-9
                             && std::abs(word.star.width() - star.width()) < 1e-9
                             && std::abs(word.star.height() - star.height()) < 1e-9,
                         qPrintable(word.text));
                QCOMPARE(word.units, klanken::splitWord(word.text));
            }
        }

        // A teacher's pictures of several shapes, stars at the corners and
        // in between, and a split of her own.
        OwnTheme own = herfst();
        const QList<QSize> sizes = {{300, 200}, {12, 900}, {900, 10}, {10, 8}};
        const QList<QPointF> stars = {{0, 0}, {1, 1}, {0.5, 0.37}, {0.97, 0.02}};
        for (int i = 0; i < 4; ++i) {
            QImage image(sizes[i], QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            if (own.words.size() <= i) {
                OwnWord word;
                word.word = QStringLiteral("mist");
                own.words.append(word);
            }
            own.words[i].picture = makePicture(image).value();
            own.words[i].star = stars[i];
        }
        own.words[2].units =
            QStringList{QStringLiteral("k"), QStringLiteral("a"), QStringLiteral("s"), QStringLiteral("t"),
                        QStringLiteral("a"), QStringLiteral("n"), QStringLiteral("j"), QStringLiteral("e")};
        const OwnThemeScreenData screen(own);
        const WorksheetContent content = worksheetContent(own);
        QCOMPARE(content.title, own.name);
        QCOMPARE(content.words.size(), own.words.size());
        for (int i = 0; i < own.words.size(); ++i) {
            const ThemeEntry &entry = screen.theme().entries[std::size_t(i)];
            const WorksheetWord &word = content.words[i];
            QCOMPARE(word.text, own.words[i].word);
            QCOMPARE(std::get<QImage>(word.picture), own.words[i].picture.image);
            const QRectF star = screenStar(screen.layout(), entry);
            QVERIFY2(std::abs(word.star.left() - star.left()) < 1e-9 && std::abs(word.star.top() - star.top()) < 1e-9
                         && std::abs(word.star.width() - star.width()) < 1e-9
                         && std::abs(word.star.height() - star.height()) < 1e-9,
                     qPrintable(QStringLiteral("%1: %2 %3 %4 %5 / %6 %7 %8 %9")
                                    .arg(word.text)
                                    .arg(word.star.left())
                                    .arg(word.star.top())
                                    .arg(word.star.width())
                                    .arg(word.star.height())
                                    .arg(star.left())
                                    .arg(star.top())
                                    .arg(star.width())
                                    .arg(star.height())));
        }
        QCOMPARE(content.words[2].units, *own.words[2].units);
        QCOMPARE(content.words[0].units, klanken::splitWord(own.words[0].word));
    }

    // Every built-in word's picture on paper is its screen picture, drawn
    // from a recording made for paper: not a blank stand-in. ("kikker" of
    // lente shows the reward frog, a picture of another kind.)
    void wordPicturesOnPaper()
    {
        QSet<PictureId> seen;
        for (const Theme &records : themes()) {
            for (const WorksheetWord &word : worksheetContent(records.id).words) {
                const PictureId id = std::get<PictureId>(word.picture);
                if (seen.contains(id))
                    continue;
                seen.insert(id);
                const QString name = QString::fromLatin1(pictureInfo(id).name);
                QVERIFY2(QFile::exists(QStringLiteral(":/pictures/%1.qpic").arg(name)), qPrintable(name));
                const QImage paper = paintedForPaper(id, 2);
                const QImage screen = shownOnScreen(id, 2);
                const double differing = differingShare(paper, screen);
                QVERIFY2(differing < 0.03, qPrintable(QStringLiteral("%1: %2").arg(name).arg(differing)));
                QVERIFY(countPixels(paper, paper.rect(), isInk) > paper.width() * paper.height() / 10);
            }
        }
        QVERIFY(seen.contains(PictureId::Frog));
    }

    // On the page the frog of "kikker" is there, at 4 and at 6 words a
    // page: its card's picture box holds the frog's green.
    void kikkerOnThePage_data()
    {
        QTest::addColumn<int>("perPage");
        QTest::newRow("4 a page") << 4;
        QTest::newRow("6 a page") << 6;
    }
    void kikkerOnThePage()
    {
        QFETCH(int, perPage);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("kikker.pdf"));
        const WorksheetContent content = selectWords(worksheetContent(ThemeId::Lente), {QStringLiteral("kikker")});
        WorksheetOptions options;
        options.wordsPerPage = perPage;
        QVERIFY(writeWorksheetPdf(pdf, content, options));
        constexpr int dpi = 100;
        const QList<QImage> pages = renderPages(pdf, dpi, dir.path());
        QCOMPARE(pages.size(), 1);
        const QRect box = toPixels(wordCellGeometry(perPage, 0, QStringLiteral("kikker")).pictureBox, dpi);
        const int green = countPixels(
            pages[0], box, [](const QColor &c) { return c.green() > c.red() + 30 && c.green() > c.blue() + 30; });
        QVERIFY2(green > box.width() * box.height() / 20, qPrintable(QString::number(green)));
    }

    // The tracing dots are round on the printed page.
    void tracingDotsAreRound()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("stippen.pdf"));
        WorksheetOptions options;
        options.style = WritingStyle::Trace;
        options.wordsPerPage = 4;
        QVERIFY(writeWorksheetPdf(pdf, oneWord(QStringLiteral("lo")), options));
        // As fine as a page stays under Qt's image size limit.
        constexpr int dpi = 400;
        const QList<QImage> pages = renderPages(pdf, dpi, dir.path());
        QCOMPARE(pages.size(), 1);
        const QImage &page = pages[0];
        const QRect area = toPixels(wordCellGeometry(4, 0, QStringLiteral("lo")).linesArea, dpi);
        // The bounding box of each grey dot (4-connected shapes).
        QList<QRect> dots;
        QImage seen(page.size(), QImage::Format_Mono);
        seen.fill(0);
        const QRect inside = area.intersected(page.rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                if (seen.pixelIndex(x, y) || !isTraceGrey(QColor(page.pixel(x, y))))
                    continue;
                QRect bounds(x, y, 1, 1);
                QList<QPoint> todo{{x, y}};
                seen.setPixel(x, y, 1);
                while (!todo.isEmpty()) {
                    const QPoint p = todo.takeLast();
                    bounds |= QRect(p, QSize(1, 1));
                    for (QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                        const QPoint q = p + step;
                        if (inside.contains(q) && !seen.pixelIndex(q) && isTraceGrey(QColor(page.pixel(q)))) {
                            seen.setPixel(q, 1);
                            todo.append(q);
                        }
                    }
                }
                dots << bounds;
            }
        }
        // Dots are some 0.6 to 1.4 mm across: 9 to 22 pixels here; smaller
        // shapes are smoothing at a line's edge.
        QList<double> ratios;
        for (const QRect &dot : std::as_const(dots)) {
            if (dot.width() >= 6 && dot.height() >= 6 && dot.width() <= 30 && dot.height() <= 30)
                ratios << double(dot.width()) / dot.height();
        }
        QVERIFY2(ratios.size() >= 10, qPrintable(QString::number(ratios.size())));
        std::sort(ratios.begin(), ratios.end());
        QVERIFY2(std::abs(ratios[ratios.size() / 2] - 1.0) < 0.08,
                 qPrintable(QString::number(ratios[ratios.size() / 2])));
        int round = 0;
        for (double r : std::as_const(ratios))
            round += std::abs(r - 1.0) < 0.15 ? 1 : 0;
        QVERIFY2(round >= ratios.size() * 9 / 10, qPrintable(QStringLiteral("%1 of %2").arg(round).arg(ratios.size())));
    }

    // A message on the dialog's status line moves nothing: every button
    // and box stays where the teacher's pointer expects it, also for a
    // path too long for one line.
    void statusLineMovesNothing()
    {
        QTemporaryDir dir;
        const ThemeStore store(dir.filePath(QStringLiteral("eigen")), {});
        WorksheetDialog dialog(store);
        dialog.resize(900, 700);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto places = [&dialog] {
            QList<QRect> rects;
            for (QWidget *w :
                 std::initializer_list<QWidget *>{dialog.printButton(), dialog.saveButton(), dialog.perPageBox(),
                                                  dialog.themeBox(), dialog.wordList(), dialog.traceButton()})
                rects << QRect(w->mapTo(&dialog, QPoint(0, 0)), w->size());
            return rects;
        };
        const QList<QRect> before = places();
        const QString deep = dir.filePath(QStringLiteral("een/heel/lange/map/met/nog/een/map/erin/en/daarin/nog/een"));
        QVERIFY(QDir().mkpath(deep));
        for (const QString &path : {dir.filePath(QStringLiteral("blad.pdf")), deep + QStringLiteral("/werkblad.pdf")}) {
            dialog.saveButton()->click();
            QFileDialog *files = nullptr;
            QTRY_VERIFY((files = dialog.findChild<QFileDialog *>()) && files->isVisible());
            QVERIFY(QMetaObject::invokeMethod(files, "fileSelected", Q_ARG(QString, path)));
            files->close();
            QTRY_VERIFY(dialog.statusLabel()->text().endsWith(QStringLiteral("werkblad.pdf"))
                        || dialog.statusLabel()->text().endsWith(QStringLiteral("blad.pdf")));
            QApplication::processEvents();
            QCOMPARE(places(), before);
            QVERIFY(dialog.statusLabel()->isVisible());
        }
    }
};

QTEST_MAIN(TestWorksheet)
#include "tst_worksheet.moc"
