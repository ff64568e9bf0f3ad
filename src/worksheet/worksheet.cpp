#include "worksheet.h"

#include "exercise/exerciselayout.h"
#include "exercise/ownthemelayout.h"
#include "platform/fonts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPicture>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace tobbelwerk {

namespace {

// The page in millimetres: A4 portrait with its margins, the header with
// the title and the name line, and the body the word cells share.
constexpr qreal kPageWidth = 210.0;
constexpr qreal kMarginSide = 15.0;
constexpr qreal kTitleBaseline = 24.0;
constexpr qreal kHeaderRule = 30.0;
constexpr qreal kBodyTop = 35.0;
constexpr qreal kBodyBottom = 285.0;
constexpr qreal kCellGap = 4.0;
constexpr qreal kCellPadding = 5.0;
constexpr qreal kTitleSize = 10.0;  // em size in millimetres
constexpr qreal kNameSize = 6.0;

// Fonts are sized in tenths of a millimetre: QFont takes whole pixel sizes,
// and a millimetre is too coarse a step for a letter.
constexpr qreal kFontUnitsPerMm = 10.0;

// One row per layout. Beside: the picture fills the cell's height at the
// left and the word and its lines stand to its right; otherwise the picture
// and the printed word share the top of the cell and the lines run below
// them over the cell's full width. Sizes in millimetres; xHeight is the
// distance between the middle and the base line.
struct CellPlan {
    int wordsPerPage;
    bool beside;
    qreal pictureWidth;
    qreal pictureHeight;  // 0: the cell's height
    qreal wordSize;       // em size of the printed word
    qreal xHeight;
};

// clang-format off
constexpr CellPlan kPlans[] = {
    // per page  beside  picture w  picture h  word  x-height
    {1,          false,  110.0,     110.0,     16.0, 16.0},
    {2,          false,   75.0,      55.0,     13.0, 11.0},
    {4,          true,    60.0,       0.0,      9.0,  9.0},
    {6,          true,    42.0,       0.0,      7.0, 10.0},
};
// clang-format on

const CellPlan &plan(int wordsPerPage)
{
    for (const CellPlan &p : kPlans) {
        if (p.wordsPerPage == wordsPerPage)
            return p;
    }
    return kPlans[2];
}

QColor inkColour() { return QColor(0x2b, 0x2b, 0x2b); }
QColor frameColour() { return QColor(0xc4, 0xd4, 0xe4); }
QColor lineColour() { return QColor(0x4f, 0x86, 0xc6); }
QColor traceColour() { return QColor(0xa6, 0xa6, 0xa6); }

QString letterFamily()
{
    // Asking for the design font makes sure the embedded face is known.
    static const QString family = designFont(QStringLiteral("Century Gothic"), 10).family();
    return family;
}

// The exercise screens' letter at an em size in millimetres, in font units.
QFont letterFont(qreal emMm, bool bold = false)
{
    QFont font(letterFamily());
    font.setPixelSize(std::max(1, int(std::lround(emMm * kFontUnitsPerMm))));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: "koffer" stays six letters to find, copy and trace.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferNoShaping));
    return font;
}

// Shape of the letter as fractions of its em size: the x-height, how far
// an ascender ("l") reaches above the base line and a descender ("g") below.
struct LetterShape {
    qreal xHeight;
    qreal ascender;
    qreal descender;
};

LetterShape letterShape()
{
    static const LetterShape shape = [] {
        const QFont font = letterFont(100.0);
        const QFontMetricsF metrics(font);
        const qreal em = font.pixelSize();
        return LetterShape{metrics.tightBoundingRect(QStringLiteral("x")).height() / em,
                           -metrics.tightBoundingRect(QStringLiteral("l")).top() / em,
                           metrics.tightBoundingRect(QStringLiteral("g")).bottom() / em};
    }();
    return shape;
}

qreal textWidth(const QString &text, qreal emMm)
{
    return QFontMetricsF(letterFont(emMm)).horizontalAdvance(text) / kFontUnitsPerMm;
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

void drawPicture(QPainter &painter, const QRectF &target, const std::variant<PictureId, QImage> &picture)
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
            painter.setPen(QPen(QColor(0x9a, 0x94, 0x88), 0.3));
            painter.setBrush(QColor(0xf4, 0xf1, 0xe8));
            painter.drawRect(target);
        }
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, std::get<QImage>(picture));
    }
    painter.restore();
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
    drawPicture(painter, target, word.picture);
    painter.setPen(QPen(frameColour(), 0.3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(target);

    // The star a little larger than on the screen, round the same centre,
    // so it stands out on paper as well.
    constexpr qreal kStarEnlargement = 1.5;
    const QRectF star(target.left() + word.star.left() * target.width(), target.top() + word.star.top() * target.height(),
                      word.star.width() * target.width(), word.star.height() * target.height());
    const QSizeF starSize = star.size() * kStarEnlargement;
    const QRectF starRect(star.center() - QPointF(starSize.width() / 2, starSize.height() / 2), starSize);
    drawPicture(painter, starRect, PictureId::Star);
}

void paintHeader(QPainter &painter, const QString &title)
{
    drawText(painter, QPointF(kMarginSide, kTitleBaseline), title, letterFont(kTitleSize, true), inkColour());
    const QString name = QStringLiteral("Naam: ______");
    const QFont nameFont = letterFont(kNameSize);
    const qreal nameWidth = QFontMetricsF(nameFont).horizontalAdvance(name) / kFontUnitsPerMm;
    drawText(painter, QPointF(kPageWidth - kMarginSide - nameWidth, kTitleBaseline), name, nameFont, inkColour());
    painter.setPen(QPen(frameColour(), 0.6));
    painter.drawLine(QPointF(kMarginSide, kHeaderRule), QPointF(kPageWidth - kMarginSide, kHeaderRule));
}

// The word's outline as a path in millimetres, its base line starting at `at`.
QPainterPath letterOutline(const QString &text, qreal emMm, QPointF at)
{
    QPainterPath path;
    path.addText(QPointF(0, 0), letterFont(emMm), text);
    QTransform toMm;
    toMm.translate(at.x(), at.y());
    toMm.scale(1.0 / kFontUnitsPerMm, 1.0 / kFontUnitsPerMm);
    return toMm.map(path);
}

void paintWritingLines(QPainter &painter, const WordCellGeometry &cell, const QString &word, WritingStyle style)
{
    QPen solid(lineColour(), 0.35, Qt::SolidLine, Qt::FlatCap);
    QPen base(lineColour(), 0.6, Qt::SolidLine, Qt::FlatCap);
    QPen middle(lineColour(), 0.3, Qt::CustomDashLine, Qt::FlatCap);
    middle.setDashPattern({6.0, 4.0});

    // Dots along the letters' edges: round dots of 0.6 mm, 1.3 mm apart (the
    // dash pattern counts in pen widths).
    QPen dotted(traceColour(), 0.6, Qt::CustomDashLine, Qt::RoundCap, Qt::RoundJoin);
    dotted.setDashPattern({0.01, 2.2});

    const qreal wordWidth = textWidth(word, cell.traceFontSize);
    const qreal spacing = std::max(cell.traceFontSize * 0.6, 6.0);
    for (const WritingLines &lines : cell.lines) {
        painter.setPen(solid);
        painter.drawLine(QPointF(cell.linesLeft, lines.top), QPointF(cell.linesRight, lines.top));
        painter.setPen(middle);
        painter.drawLine(QPointF(cell.linesLeft, lines.middle), QPointF(cell.linesRight, lines.middle));
        painter.setPen(base);
        painter.drawLine(QPointF(cell.linesLeft, lines.base), QPointF(cell.linesRight, lines.base));
        if (style != WritingStyle::Trace)
            continue;
        painter.setPen(dotted);
        painter.setBrush(Qt::NoBrush);
        // As many copies as fit on the line, at least one.
        qreal x = cell.linesLeft + 3.0;
        do {
            painter.drawPath(letterOutline(word, cell.traceFontSize, QPointF(x, lines.base)));
            x += wordWidth + spacing;
        } while (x + wordWidth <= cell.linesRight - 2.0);
    }
}

// Why a file cannot be written, in Dutch (the system's own reason is in
// the language of the system).
QString cannotWrite(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("Kan %1 niet schrijven: dat is een map.").arg(path);
    if (!info.absoluteDir().exists())
        return QStringLiteral("Kan %1 niet schrijven: de map %2 bestaat niet.").arg(path, info.absolutePath());
    return QStringLiteral("Kan %1 niet schrijven: geen toestemming, of de schijf is vol.").arg(path);
}

}  // namespace

WorksheetContent worksheetContent(const Theme &theme)
{
    WorksheetContent content;
    const QString caption = QString::fromLatin1(theme.caption.data(), qsizetype(theme.caption.size()));
    const qsizetype colon = caption.indexOf(QStringLiteral(" : "));
    content.title = colon < 0 ? caption : caption.mid(colon + 3);
    const ExerciseLayout &layout = exerciseLayout(theme.id);
    for (const ThemeEntry &entry : theme.entries) {
        const PictureSlot &shown = layout.pictureSlots[std::size_t(entry.pictureIndex)];
        const PictureSlot &pin = layout.pictureSlots[std::size_t(entry.pinIndex)];
        const TwipsRect &p = shown.picture;
        WorksheetWord word;
        word.text = QString::fromLatin1(entry.word.data(), qsizetype(entry.word.size()));
        word.picture = shown.pictureId;
        word.star = QRectF(qreal(pin.starLeft - p.left) / p.width, qreal(pin.starTop - p.top) / p.height,
                           qreal(kStarWidth) / p.width, qreal(kStarHeight) / p.height);
        content.words.append(word);
    }
    return content;
}

WorksheetContent worksheetContent(const OwnTheme &theme)
{
    // The star as large, relative to the picture, as on the screen.
    const OwnThemeScreenData shown(theme);
    WorksheetContent content;
    content.title = theme.name;
    for (int i = 0; i < shown.theme().wordCount; ++i) {
        const PictureSlot &slot = shown.layout().pictureSlots[std::size_t(i)];
        const TwipsRect &p = slot.picture;
        WorksheetWord word;
        word.text = theme.words[i].word;
        word.picture = theme.words[i].picture.image;
        word.star = QRectF(qreal(slot.starLeft - p.left) / p.width, qreal(slot.starTop - p.top) / p.height,
                           qreal(kStarWidth) / p.width, qreal(kStarHeight) / p.height);
        content.words.append(word);
    }
    return content;
}

WorksheetContent selectWords(const WorksheetContent &content, const QStringList &words)
{
    WorksheetContent selected{content.title, {}};
    for (const WorksheetWord &word : content.words) {
        if (words.contains(word.text))
            selected.words.append(word);
    }
    return selected;
}

int worksheetPageCount(int wordCount, int wordsPerPage)
{
    if (wordCount <= 0 || wordsPerPage <= 0)
        return 0;
    return (wordCount + wordsPerPage - 1) / wordsPerPage;
}

WordCellGeometry wordCellGeometry(int wordsPerPage, int slot)
{
    const CellPlan &p = plan(wordsPerPage);
    const LetterShape shape = letterShape();
    const qreal cellHeight = (kBodyBottom - kBodyTop - kCellGap * (p.wordsPerPage - 1)) / p.wordsPerPage;

    WordCellGeometry g;
    g.cell = QRectF(kMarginSide, kBodyTop + slot * (cellHeight + kCellGap), kPageWidth - 2 * kMarginSide, cellHeight);
    const QRectF inner = g.cell.adjusted(kCellPadding, kCellPadding, -kCellPadding, -kCellPadding);
    g.wordFontSize = p.wordSize;
    g.traceFontSize = p.xHeight / shape.xHeight;
    const qreal wordAscent = shape.ascender * p.wordSize;

    QRectF linesArea;
    if (p.beside) {
        g.pictureBox = QRectF(inner.topLeft(), QSizeF(p.pictureWidth, inner.height()));
        const qreal left = g.pictureBox.right() + 6.0;
        g.wordBaseline = QPointF(left, inner.top() + wordAscent);
        linesArea = QRectF(QPointF(left, g.wordBaseline.y() + shape.descender * p.wordSize + 2.0), inner.bottomRight());
    } else {
        g.pictureBox = QRectF(inner.topLeft(), QSizeF(p.pictureWidth, p.pictureHeight));
        g.wordBaseline = QPointF(g.pictureBox.right() + 8.0, g.pictureBox.center().y() + p.xHeight / 2);
        linesArea = QRectF(QPointF(inner.left(), g.pictureBox.bottom() + 6.0), inner.bottomRight());
    }
    g.wordRight = inner.right();
    g.linesLeft = linesArea.left();
    g.linesRight = linesArea.right();

    // Each set of lines with room above for the ascenders and below for the
    // descenders; as many sets as the area holds, at least one.
    const qreal ascender = shape.ascender * g.traceFontSize;
    const qreal descender = shape.descender * g.traceFontSize;
    const qreal gap = 0.4 * p.xHeight;
    const qreal pitch = ascender + descender + gap;
    const int sets = std::max(1, int((linesArea.height() + gap) / pitch));
    for (int i = 0; i < sets; ++i) {
        const qreal top = linesArea.top() + i * pitch;
        g.lines.append({top, top + ascender - p.xHeight, top + ascender});
    }
    return g;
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

    const int perPage = plan(options.wordsPerPage).wordsPerPage;
    const qsizetype count = content.words.size();
    for (qsizetype first = 0; first < count; first += perPage) {
        if (first > 0)
            device.newPage();
        paintHeader(painter, content.title);
        for (int slot = 0; slot < perPage && first + slot < count; ++slot) {
            const WorksheetWord &word = content.words[first + slot];
            const WordCellGeometry cell = wordCellGeometry(perPage, slot);
            painter.setPen(QPen(frameColour(), 0.4));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(cell.cell, 4.0, 4.0);
            paintPictureWithStar(painter, cell.pictureBox, word);
            const qreal wordSize = std::min(cell.wordFontSize,
                                            10.0 * (cell.wordRight - cell.wordBaseline.x()) / textWidth(word.text, 10.0));
            drawText(painter, cell.wordBaseline, word.text, letterFont(wordSize), inkColour());
            paintWritingLines(painter, cell, word.text, options.style);
        }
    }
    return painter.end();
}

bool writeWorksheetPdf(const QString &path, const WorksheetContent &content, const WorksheetOptions &options,
                       QString *error)
{
    auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    if (content.words.isEmpty())
        return fail(QStringLiteral("Er zijn geen woorden gekozen."));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(cannotWrite(path));
    {
        QPdfWriter writer(&file);
        writer.setTitle(QStringLiteral("Werkblad %1").arg(content.title));
        writer.setCreator(QStringLiteral("Tobbelwerk"));
        writer.setResolution(1200);
        if (!paintWorksheet(writer, content, options)) {
            file.cancelWriting();
            return fail(QStringLiteral("Kan het werkblad niet tekenen."));
        }
    }
    if (!file.commit())
        return fail(cannotWrite(path));
    return true;
}

}  // namespace tobbelwerk
