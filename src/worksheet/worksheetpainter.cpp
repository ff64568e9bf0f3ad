#include "worksheetpainter.h"

#include "traceletters.h"
#include "platform/pdffile.h"
#include "worksheetlayout.h"

#include <QFile>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>

#include <algorithm>
#include <cmath>

namespace tobbelwerk {

namespace {

QColor inkColour()
{
    return QColor(0x2b, 0x2b, 0x2b);
}
QColor frameColour()
{
    return QColor(0xc4, 0xd4, 0xe4);
}
QColor lineColour()
{
    return QColor(0x4f, 0x86, 0xc6);
}
// Dark enough to see at a glance on paper, light enough that the child's
// own pencil line stands out on it.
QColor traceColour()
{
    return QColor(0x70, 0x70, 0x70);
}
// Where the pen goes down first in each letter.
QColor startColour()
{
    return QColor(0x2e, 0x9e, 0x4f);
}

// Draws real text (searchable in the PDF) with its base line starting at
// `at`, on a painter whose unit is the millimetre.
void drawText(QPainter &painter, QPointF at, const QString &text, const QFont &font, const QColor &colour)
{
    painter.save();
    painter.translate(at);
    painter.scale(1.0 / kFontUnitsPerMm, 1.0 / kFontUnitsPerMm);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
}

QPicture recordedDrawing(PictureId id)
{
    QPicture drawing;
    const QString path = QStringLiteral(":/pictures/%1.qpic").arg(QLatin1String(pictureInfo(id).name));
    if (QFile::exists(path))
        drawing.load(path);
    return drawing;
}

QSizeF naturalSize(const std::variant<PictureId, QImage> &picture)
{
    if (const PictureId *id = std::get_if<PictureId>(&picture))
        return QSizeF(pictureInfo(*id).size());
    return QSizeF(std::get<QImage>(picture).size());
}

// The rectangle of the given size, as large as fits in `box`, centred.
QRectF fitted(QSizeF size, const QRectF &box)
{
    if (size.isEmpty())
        return box;
    const QSizeF scaled = size.scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
}

void paintPictureWithStar(QPainter &painter, const QRectF &box, const WorksheetWord &word)
{
    const QRectF target = fitted(naturalSize(word.picture), box);
    paintWorksheetPicture(painter, target, word.picture);
    painter.setPen(QPen(frameColour(), 0.3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(target);

    // The star a little larger than on the screen, round the same centre,
    // so it stands out on paper as well; kept inside the picture's box.
    constexpr qreal kStarEnlargement = 1.5;
    const QRectF star(target.left() + word.star.left() * target.width(),
                      target.top() + word.star.top() * target.height(), word.star.width() * target.width(),
                      word.star.height() * target.height());
    const QSizeF starSize = star.size() * kStarEnlargement;
    QRectF starRect(star.center() - QPointF(starSize.width() / 2, starSize.height() / 2), starSize);
    starRect.moveLeft(std::clamp(starRect.left(), box.left(), std::max(box.left(), box.right() - starRect.width())));
    starRect.moveTop(std::clamp(starRect.top(), box.top(), std::max(box.top(), box.bottom() - starRect.height())));
    paintWorksheetPicture(painter, starRect, PictureId::Star);
}

void paintHeader(QPainter &painter, const QString &title)
{
    const WorksheetHeader header = worksheetHeader(title);
    for (qsizetype i = 0; i < header.titleLines.size(); ++i) {
        drawText(painter, header.titleBaselines[i], header.titleLines[i], worksheetLetterFont(header.titleSize, true),
                 inkColour());
    }
    drawText(painter, header.nameBaseline, QStringLiteral("Naam:"), worksheetLetterFont(header.nameSize), inkColour());
    painter.setPen(QPen(inkColour(), 0.35, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(header.lineLeft, header.nameBaseline.y()),
                     QPointF(header.lineRight, header.nameBaseline.y()));
    painter.setPen(QPen(frameColour(), 0.6));
    painter.drawLine(QPointF(kPageMargin, header.rule), QPointF(kPageWidth - kPageMargin, header.rule));
}

// The word as one dotted line along the middle of each stroke, with a
// larger green dot where each letter begins, its base line starting at `at`.
void paintTracedWord(QPainter &painter, const QString &word, const WordLines &lines, QPointF at)
{
    // Dots grow with the letters: about a tenth of the x-height across, and
    // a little over two dots apart.
    const qreal dot = std::clamp(lines.xHeight * 0.1, 0.6, 1.4) * kFontUnitsPerMm;
    const TraceLetters letters = traceLetters(word, worksheetLetterFont(lines.letterSize), 2.3 * dot);
    painter.save();
    painter.translate(at);
    painter.scale(1.0 / kFontUnitsPerMm, 1.0 / kFontUnitsPerMm);
    painter.setPen(Qt::NoPen);
    painter.setBrush(traceColour());
    for (const QPointF &p : letters.dots)
        painter.drawEllipse(p, dot / 2, dot / 2);
    painter.setBrush(startColour());
    for (const QPointF &p : letters.startPoints)
        painter.drawEllipse(p, dot, dot);
    painter.restore();
}

void paintWritingLines(QPainter &painter, const WordLines &lines, const QString &word, WritingStyle style)
{
    QPen solid(lineColour(), 0.35, Qt::SolidLine, Qt::FlatCap);
    QPen base(lineColour(), 0.6, Qt::SolidLine, Qt::FlatCap);
    QPen middle(lineColour(), 0.3, Qt::CustomDashLine, Qt::FlatCap);
    middle.setDashPattern({6.0, 4.0});

    const qreal wordWidth = worksheetTextWidth(word, lines.letterSize);
    constexpr qreal kInset = 3.0;
    for (const WritingLines &set : lines.lines) {
        painter.setPen(solid);
        painter.drawLine(QPointF(lines.left, set.top), QPointF(lines.right, set.top));
        painter.setPen(middle);
        painter.drawLine(QPointF(lines.left, set.middle), QPointF(lines.right, set.middle));
        painter.setPen(base);
        painter.drawLine(QPointF(lines.left, set.base), QPointF(lines.right, set.base));
        if (style != WritingStyle::Trace)
            continue;
        for (int copy = 0; copy < lines.copies; ++copy) {
            const qreal x = lines.left + kInset + copy * (wordWidth + lines.spacing);
            paintTracedWord(painter, word, lines, QPointF(x, set.base));
        }
    }
}

// One box for each sound unit, with a base line a quarter of the way up
// for the letters to stand on.
void paintSoundBoxes(QPainter &painter, const WordCellGeometry &cell, const WorksheetWord &word)
{
    for (const QRectF &box : soundBoxes(cell, int(word.units.size()))) {
        painter.setPen(QPen(lineColour(), 0.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, 1.5, 1.5);
        QPen base(lineColour(), 0.3, Qt::CustomDashLine, Qt::FlatCap);
        base.setDashPattern({4.0, 4.0});
        painter.setPen(base);
        const qreal y = box.bottom() - box.height() / 4;
        painter.drawLine(QPointF(box.left() + box.width() / 8, y), QPointF(box.right() - box.width() / 8, y));
    }
}

}  // namespace

void paintWorksheetPicture(QPainter &painter, const QRectF &target, const std::variant<PictureId, QImage> &picture)
{
    painter.save();
    painter.setClipRect(target);
    if (const PictureId *id = std::get_if<PictureId>(&picture)) {
        // A drawing was recorded at its picture's pixel size from (0, 0).
        const QPicture drawing = recordedDrawing(*id);
        const QSize size = pictureInfo(*id).size();
        if (!drawing.isNull()) {
            painter.translate(target.topLeft());
            painter.scale(target.width() / size.width(), target.height() / size.height());
            // Replaying scales a recording by the device's resolution over
            // the one it was recorded at; the painter already maps pixels of
            // the picture to the paper.
            const QPaintDevice *device = painter.device();
            painter.scale(qreal(drawing.logicalDpiX()) / device->logicalDpiX(),
                          qreal(drawing.logicalDpiY()) / device->logicalDpiY());
            painter.drawPicture(QPointF(0, 0), drawing);
        } else {
            // Without a recording the picture still shows, drawn at about
            // 300 dots per inch on a card of some 6 cm.
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            const QPixmap drawn = pictureFromDrawing(*id, 4.0);
            painter.drawPixmap(target, drawn, QRectF(drawn.rect()));
        }
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, std::get<QImage>(picture));
    }
    painter.restore();
}

bool paintWorksheet(QPagedPaintDevice &device, const WorksheetContent &content, const WorksheetOptions &options)
{
    if (content.words.isEmpty())
        return false;
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // A printer may keep margins of its own: the painter's origin is then
    // the corner of its printable area, not of the paper.
    const int dpi = device.logicalDpiX();
    const QRectF printable = device.pageLayout().paintRectPixels(dpi);
    painter.translate(-printable.topLeft());
    painter.scale(dpi / 25.4, dpi / 25.4);

    const int perPage = std::find(kWordsPerPageChoices.begin(), kWordsPerPageChoices.end(), options.wordsPerPage)
                                == kWordsPerPageChoices.end()
                            ? WorksheetOptions{}.wordsPerPage
                            : options.wordsPerPage;
    const qsizetype count = content.words.size();
    for (qsizetype first = 0; first < count; first += perPage) {
        if (first > 0)
            device.newPage();
        paintHeader(painter, content.title);
        for (int slot = 0; slot < perPage && first + slot < count; ++slot) {
            const WorksheetWord &word = content.words[first + slot];
            const WordCellGeometry cell = wordCellGeometry(perPage, slot, word.text);
            painter.setPen(QPen(frameColour(), 0.4));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(cell.cell, 4.0, 4.0);
            paintPictureWithStar(painter, cell.pictureBox, word);
            if (options.style == WritingStyle::SoundBoxes) {
                // The child hears the word and writes its sounds: the word
                // itself is not printed.
                paintSoundBoxes(painter, cell, word);
                continue;
            }
            drawText(painter, cell.wordBaseline, word.text, worksheetLetterFont(printedWordSize(cell, word.text)),
                     inkColour());
            paintWritingLines(painter, wordLines(cell, word.text), word.text, options.style);
        }
    }
    return painter.end();
}

bool writeWorksheetPdf(const QString &path, const WorksheetContent &content, const WorksheetOptions &options,
                       QString *error)
{
    if (content.words.isEmpty()) {
        if (error)
            *error = QStringLiteral("Er zijn geen woorden gekozen.");
        return false;
    }
    return writePdfFile(
        path, QStringLiteral("Werkblad %1").arg(content.title),
        [&](QPagedPaintDevice &device) { return paintWorksheet(device, content, options); },
        QStringLiteral("Kan het werkblad niet tekenen."), error);
}

}  // namespace tobbelwerk
