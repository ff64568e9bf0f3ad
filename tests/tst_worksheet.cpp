// Worksheets: the PDF of every theme and layout read back with the poppler
// tools (page count, text, rendered pages), the writing lines and tracing
// letters at their places, the command line's answers, and the dialog making
// the same pages as the command line.

#include "app/mainframe.h"
#include "app/worksheetdialog.h"
#include "worksheet/worksheet.h"
#include "worksheet/worksheetcommand.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QLineEdit>
#include <QProcess>
#include "themefile/picture.h"
#include "themefile/themewriter.h"
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace tobbelwerk;

namespace {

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
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf, prefix});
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

int toPixel(qreal mm, int dpi) { return int(mm * dpi / 25.4); }

template <typename Test>
int countPixels(const QImage &image, const QRect &area, Test test)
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
template <typename Test>
int countShapes(const QImage &image, const QRect &area, Test test)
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

bool isWhite(const QColor &c) { return c.red() > 245 && c.green() > 245 && c.blue() > 245; }
// The star's fill (#ffd43b) and outline (#d42020), with room for smoothing.
bool isStarYellow(const QColor &c) { return c.red() > 220 && c.green() > 170 && c.blue() < 120; }
bool isStarRed(const QColor &c) { return c.red() > 150 && c.green() < 110 && c.blue() < 110; }
// The tracing letters' light grey.
bool isTraceGrey(const QColor &c)
{
    return std::abs(c.red() - c.green()) < 12 && std::abs(c.green() - c.blue()) < 12 && c.red() < 240
           && c.red() > 110;
}
// The writing lines' blue.
bool isLineBlue(const QColor &c) { return c.blue() > c.red() + 40 && c.blue() > 120; }

QString themeName(ThemeId id)
{
    static const char *names[] = {"familie", "vakantie", "lente", "pasen", "tuin"};
    return QString::fromLatin1(names[int(id)]);
}

QString tobbelwerkBinary() { return QStringLiteral(TOBBELWERK_BINARY); }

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
        for (int t = 0; t < kThemeCount; ++t) {
            for (int n : kWordsPerPageChoices) {
                const QByteArray row = themeName(ThemeId(t)).toLatin1() + " at " + QByteArray::number(n);
                QTest::newRow(row.constData()) << t << n << (kWordCount + n - 1) / n;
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
        const WorksheetContent content = worksheetContent(tobbelwerk::theme(ThemeId(theme)));
        WorksheetOptions options;
        options.wordsPerPage = perPage;
        QString error;
        QVERIFY2(writeWorksheetPdf(pdf, content, options, &error), qPrintable(error));

        QCOMPARE(pageCount(pdf), pages);
        QCOMPARE(worksheetPageCount(int(content.words.size()), perPage), pages);

        const QString text = pdfText(pdf);
        // The heading of every page: the theme's name, then the name line.
        const QRegularExpression heading(QStringLiteral("^\\s*%1\\s+Naam: ______\\s*$")
                                             .arg(QRegularExpression::escape(content.title)),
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
        WorksheetContent content = worksheetContent(theme(ThemeId::Familie));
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
        const WordCellGeometry cell = wordCellGeometry(4, 0);
        QVERIFY(!cell.lines.isEmpty());
        const int left = toPixel(cell.linesLeft, dpi);
        const int right = toPixel(cell.linesRight, dpi);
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
            // solid outlines would make a few shapes per letter.
            const int dots = countShapes(page, band, isTraceGrey);
            QVERIFY2(dots > 60, qPrintable(QString::number(dots)));
        }
    }

    // A picture from a raster image (own themes) is placed in its box with
    // the star where its fractions say.
    void rasterPicture()
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor(0, 160, 0));
        WorksheetContent content{QStringLiteral("eigen thema"),
                                 {{QStringLiteral("gras"), image, QRectF(0.7, 0.7, 0.2, 0.2)}}};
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
        const QRect starCorner = toPixels(QRectF(picture.left() + 0.7 * picture.width(),
                                                 picture.top() + 0.7 * picture.height(), 0.2 * picture.width(),
                                                 0.2 * picture.height()), dpi);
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
        QTest::newRow("some words") << QStringList{"--werkblad", "pasen", "-o", out, "--woorden", "ei,haas"} << 0
                                    << QString();
        QTest::newRow("unknown theme") << QStringList{"--werkblad", "zomer", "-o", out} << 2
                                       << "Onbekend thema: \"zomer\". Kies uit: familie, vakantie, lente, pasen, tuin.";
        QTest::newRow("theme by caption") << QStringList{"--werkblad", "lente en water", "-o", out} << 2
                                          << "Onbekend thema: \"lente en water\"";
        QTest::newRow("unknown word") << QStringList{"--werkblad", "familie", "-o", out, "--woorden", "ik,fiets"} << 2
                                      << "Onbekend woord in thema familie: \"fiets\".";
        QTest::newRow("no words") << QStringList{"--werkblad", "familie", "-o", out, "--woorden", ","} << 2
                                  << "Geef na --woorden minstens één woord.";
        QTest::newRow("per-blad 3") << QStringList{"--werkblad", "familie", "-o", out, "--per-blad", "3"} << 2
                                    << "Ongeldig aantal woorden per blad: \"3\". Kies 1, 2, 4 of 6.";
        QTest::newRow("per-blad not a number") << QStringList{"--werkblad", "familie", "-o", out, "--per-blad", "vier"}
                                               << 2 << "Ongeldig aantal woorden per blad: \"vier\"";
        QTest::newRow("per-blad without value") << QStringList{"--werkblad", "familie", "-o", out, "--per-blad"} << 2
                                                << "Een optie mist haar waarde.";
        QTest::newRow("unknown option") << QStringList{"--werkblad", "familie", "-o", out, "--kleur"} << 2
                                        << "Onbekende optie: --kleur";
        QTest::newRow("both styles") << QStringList{"--werkblad", "familie", "-o", out, "--overtrekken", "--naschrijven"}
                                     << 2 << "Kies --overtrekken of --naschrijven, niet allebei.";
        QTest::newRow("no output") << QStringList{"--werkblad", "familie"} << 2 << "Geef met -o het PDF-bestand op.";
        QTest::newRow("stray argument") << QStringList{"--werkblad", "familie", "-o", out, "extra"} << 2
                                        << "Onverwacht argument: extra";
        QTest::newRow("missing folder") << QStringList{"--werkblad", "familie", "-o", "MISSING/werkblad.pdf"} << 1
                                        << "Kan MISSING/werkblad.pdf niet schrijven: de map MISSING bestaat niet.";
        QTest::newRow("folder as file") << QStringList{"--werkblad", "familie", "-o", "DIR"} << 1 << "Kan DIR niet schrijven: dat is een map.";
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

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        process.setProcessEnvironment(environment);
        process.start(tobbelwerkBinary(), arguments);
        QVERIFY(process.waitForFinished(60000));
        const QString errors = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        if (message.isEmpty()) {
            QVERIFY2(!errors.contains(QStringLiteral("tobbelwerk:")), qPrintable(errors));
            QVERIFY(pageCount(out) > 0);
        } else {
            QVERIFY2(errors.contains(QStringLiteral("tobbelwerk: ") + message), qPrintable(errors));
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
        OwnTheme theme;
        theme.name = QStringLiteral("Herfst");
        for (const char *text : {"blad", "eikel", "kastanje"}) {
            QImage image(300, 200, QImage::Format_RGB32);
            image.fill(QColor(30, 140, 60));
            OwnWord word;
            word.word = QString::fromLatin1(text);
            word.picture = makePicture(image).value();
            theme.words.append(word);
        }
        const QString themes = dir.filePath(QStringLiteral("data/tobbelwerk/themas"));
        QVERIFY(QDir().mkpath(themes));
        QVERIFY(!saveTheme(theme, themes + QStringLiteral("/herfst.spelthema")));
        for (const QString &name : {themes + QStringLiteral("/herfst.spelthema"), QStringLiteral("herfst")}) {
            const QString out = dir.filePath(QStringLiteral("herfst.pdf"));
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
            process.setProcessEnvironment(environment);
            process.start(tobbelwerkBinary(), {QStringLiteral("--werkblad"), name, QStringLiteral("-o"), out,
                                               QStringLiteral("--per-blad"), QStringLiteral("2")});
            QVERIFY(process.waitForFinished(60000));
            QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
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
        process.start(tobbelwerkBinary(), {"--werkblad", "lente", "-o", fromCommand, "--per-blad", "2",
                                           "--naschrijven", "--woorden", kept.join(u',')});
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
};

QTEST_MAIN(TestWorksheet)
#include "tst_worksheet.moc"
