#include "worksheetlayout.h"

#include "platform/fonts.h"

#include <QFontMetricsF>

#include <algorithm>
#include <array>
#include <cmath>

namespace tobbelwerk {

namespace {

// The header: the theme's name at the left, "Naam:" and its line at the
// right, a rule below. The body below it is shared by the word cells.
constexpr qreal kHeaderBaseline = 24.0;
constexpr qreal kHeaderRule = 30.0;
constexpr qreal kTitleSize = 10.0;  // em size in millimetres, at most
// A name that would have to be smaller than this on one line goes on two,
// at most this large, the first line this far above the second.
constexpr qreal kTitleSizeOnOneLine = 7.0;
constexpr qreal kTitleLineDistance = 8.5;
constexpr qreal kNameSize = 6.0;
constexpr qreal kNameGap = 2.0;   // between "Naam:" and its line
constexpr qreal kTitleGap = 6.0;  // between the title and "Naam:"
constexpr qreal kBodyTop = 35.0;
constexpr qreal kBodyBottom = 285.0;
constexpr qreal kCellGap = 4.0;
constexpr qreal kCellPadding = 5.0;
// The traced word keeps this far from the ends of its lines.
constexpr qreal kLineInset = 3.0;

// Letters on the lines may get this much smaller (of the layout's size) so
// that a word still stands on a line twice; a longer word stands there once.
constexpr int kPreferredCopies = 2;
constexpr qreal kShrinkForCopies = 0.75;

// A printed word that would have to be smaller than this (of its size)
// beside its picture stands under the picture instead.
constexpr qreal kShrinkBesidePicture = 0.6;

// One row per layout. Beside: the picture fills the cell's height at the
// left and the word and its lines stand to its right; otherwise the picture
// and the printed word share the top of the cell and the lines run below
// them over the cell's full width. Sizes in millimetres; xHeight is the
// distance between the middle and the base line for a word that fits.
struct CellPlan {
    int wordsPerPage;
    bool beside;
    qreal pictureWidth;
    qreal pictureHeight;  // 0: the cell's height
    qreal wordSize;       // em size of the printed word
    qreal xHeight;
};

// clang-format off
constexpr std::array<CellPlan, 4> kPlans = {{
    // per page  beside  picture w  picture h  word  x-height
    {1,          false,  110.0,     110.0,     16.0, 16.0},
    {2,          false,   75.0,      55.0,     13.0, 11.0},
    {4,          true,    60.0,       0.0,      9.0,  9.0},
    {6,          true,    42.0,       0.0,      7.0, 10.0},
}};
// clang-format on

const CellPlan &plan(int wordsPerPage)
{
    for (const CellPlan &p : kPlans) {
        if (p.wordsPerPage == wordsPerPage)
            return p;
    }
    return kPlans[2];
}

QString letterFamily()
{
    // Asking for the design font makes sure the embedded face is known.
    static const QString family = designFont(QStringLiteral("Century Gothic"), 10).family();
    return family;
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
        const QFont font = worksheetLetterFont(100.0);
        const QFontMetricsF metrics(font);
        const qreal em = font.pixelSize();
        return LetterShape{metrics.tightBoundingRect(QStringLiteral("x")).height() / em,
                           -metrics.tightBoundingRect(QStringLiteral("l")).top() / em,
                           metrics.tightBoundingRect(QStringLiteral("g")).bottom() / em};
    }();
    return shape;
}

// Font sizes go in steps of a tenth of a millimetre; rounded down, so that
// a size fitted to a width never comes out wider.
qreal floorToFontUnit(qreal emMm)
{
    return std::max(1.0, std::floor(emMm * kFontUnitsPerMm + 1e-6)) / kFontUnitsPerMm;
}

qreal spacingFor(qreal emMm)
{
    return std::max(emMm * 0.6, 6.0);
}

int copiesThatFit(qreal wordWidth, qreal spacing, qreal room)
{
    if (wordWidth <= 0)
        return 1;
    return int((room + spacing) / (wordWidth + spacing));
}

}  // namespace

int worksheetPageCount(int wordCount, int wordsPerPage)
{
    if (wordCount <= 0 || wordsPerPage <= 0)
        return 0;
    return (wordCount + wordsPerPage - 1) / wordsPerPage;
}

QFont worksheetLetterFont(qreal emMm, bool bold)
{
    QFont font(letterFamily());
    font.setPixelSize(std::max(1, int(std::lround(emMm * kFontUnitsPerMm))));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: "koffer" stays six letters to find, copy and trace.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferNoShaping));
    return font;
}

qreal worksheetTextWidth(const QString &text, qreal emMm, bool bold)
{
    return QFontMetricsF(worksheetLetterFont(emMm, bold)).horizontalAdvance(text) / kFontUnitsPerMm;
}

WorksheetHeader worksheetHeader(const QString &title)
{
    WorksheetHeader header;
    header.rule = kHeaderRule;
    header.nameSize = kNameSize;
    header.lineRight = kPageWidth - kPageMargin;
    header.lineLeft = header.lineRight - kNameLineLength;
    const qreal nameLeft = header.lineLeft - kNameGap - worksheetTextWidth(QStringLiteral("Naam:"), kNameSize);
    header.nameBaseline = QPointF(nameLeft, kHeaderBaseline);
    const qreal room = nameLeft - kTitleGap - kPageMargin;
    auto sizeFor = [room](const QStringList &lines, qreal largest) {
        qreal widest = 0;
        for (const QString &line : lines)
            widest = std::max(widest, worksheetTextWidth(line, kTitleSize, true));
        return widest <= 0 ? largest : std::min(largest, floorToFontUnit(kTitleSize * room / widest));
    };
    header.titleLines = QStringList{title};
    header.titleSize = sizeFor(header.titleLines, kTitleSize);
    // Two lines, split at the space nearest the middle, where one line would
    // be too small.
    qsizetype split = -1;
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (title[i] == u' ' && (split < 0 || std::abs(i - title.size() / 2) < std::abs(split - title.size() / 2)))
            split = i;
    }
    if (header.titleSize < kTitleSizeOnOneLine && split > 0) {
        const QStringList two{title.left(split).trimmed(), title.mid(split + 1).trimmed()};
        const qreal size = sizeFor(two, kTitleSizeOnOneLine);
        if (size > header.titleSize) {
            header.titleLines = two;
            header.titleSize = size;
        }
    }
    for (qsizetype i = 0; i < header.titleLines.size(); ++i) {
        const qsizetype fromLast = header.titleLines.size() - 1 - i;
        header.titleBaselines.append(QPointF(kPageMargin, kHeaderBaseline - fromLast * kTitleLineDistance));
    }
    return header;
}

WordCellGeometry wordCellGeometry(int wordsPerPage, int slot, const QString &word)
{
    const CellPlan &p = plan(wordsPerPage);
    const LetterShape shape = letterShape();
    const qreal cellHeight = (kBodyBottom - kBodyTop - kCellGap * (p.wordsPerPage - 1)) / p.wordsPerPage;

    WordCellGeometry g;
    g.cell = QRectF(kPageMargin, kBodyTop + slot * (cellHeight + kCellGap), kPageWidth - 2 * kPageMargin, cellHeight);
    const QRectF inner = g.cell.adjusted(kCellPadding, kCellPadding, -kCellPadding, -kCellPadding);
    g.wordFontSize = p.wordSize;
    g.wordRight = inner.right();
    if (p.beside) {
        g.pictureBox = QRectF(inner.topLeft(), QSizeF(p.pictureWidth, inner.height()));
        const qreal left = g.pictureBox.right() + 6.0;
        g.wordBaseline = QPointF(left, inner.top() + shape.ascender * p.wordSize);
        g.linesArea =
            QRectF(QPointF(left, g.wordBaseline.y() + shape.descender * p.wordSize + 2.0), inner.bottomRight());
    } else {
        g.pictureBox = QRectF(inner.topLeft(), QSizeF(p.pictureWidth, p.pictureHeight));
        g.wordBaseline = QPointF(g.pictureBox.right() + 8.0, g.pictureBox.center().y() + p.xHeight / 2);
        g.linesArea = QRectF(QPointF(inner.left(), g.pictureBox.bottom() + 6.0), inner.bottomRight());
        if (printedWordSize(g, word) < kShrinkBesidePicture * p.wordSize) {
            g.wordBaseline = QPointF(inner.left(), g.pictureBox.bottom() + 4.0 + shape.ascender * p.wordSize);
            const qreal size = printedWordSize(g, word);
            g.linesArea.setTop(g.wordBaseline.y() + shape.descender * size + 4.0);
        }
    }
    // One set of lines, with its ascenders and descenders, fits the area.
    const qreal setPerXHeight = (shape.ascender + shape.descender) / shape.xHeight;
    g.xHeight = std::min(p.xHeight, g.linesArea.height() / setPerXHeight);
    return g;
}

WordLines wordLines(const WordCellGeometry &cell, const QString &word)
{
    const LetterShape shape = letterShape();
    WordLines w;
    w.left = cell.linesArea.left();
    w.right = cell.linesArea.right();
    const qreal room = w.right - w.left - 2 * kLineInset;

    // The word's width grows with its size: measure it once.
    const qreal largest = floorToFontUnit(cell.xHeight / shape.xHeight);
    const qreal widthPerEm = worksheetTextWidth(word, largest) / largest;
    auto fits = [&](qreal em) { return copiesThatFit(widthPerEm * em, spacingFor(em), room); };

    qreal em = largest;
    int copies = fits(em);
    if (copies < kPreferredCopies) {
        // The size at which the word stands on the line twice, if that is
        // not much smaller; else once, as large as it fits.
        const qreal twice =
            floorToFontUnit(std::min(largest, (room - spacingFor(largest)) / (kPreferredCopies * widthPerEm)));
        if (twice >= kShrinkForCopies * largest && fits(twice) >= kPreferredCopies) {
            em = twice;
        } else if (copies < 1) {
            em = floorToFontUnit(std::min(largest, room / widthPerEm));
        }
        copies = std::max(1, fits(em));
    }
    // Measured at the size it is drawn, so rounding cannot make it wider.
    while (em > 0.1 && worksheetTextWidth(word, em) > room)
        em -= 0.1;

    w.letterSize = em;
    w.xHeight = em * shape.xHeight;
    w.copies = copies;
    w.spacing = spacingFor(em);

    // Each set of lines with room above for the ascenders and below for the
    // descenders; as many sets as the area holds, at least one.
    const qreal ascender = shape.ascender * em;
    const qreal descender = shape.descender * em;
    const qreal gap = 0.4 * w.xHeight;
    const qreal pitch = ascender + descender + gap;
    const int sets = std::max(1, int((cell.linesArea.height() + gap) / pitch));
    for (int i = 0; i < sets; ++i) {
        const qreal top = cell.linesArea.top() + i * pitch;
        w.lines.append({top, top + ascender - w.xHeight, top + ascender});
    }
    return w;
}

qreal printedWordSize(const WordCellGeometry &cell, const QString &word)
{
    const qreal width = worksheetTextWidth(word, cell.wordFontSize);
    const qreal room = cell.wordRight - cell.wordBaseline.x();
    if (width <= room)
        return cell.wordFontSize;
    qreal em = floorToFontUnit(cell.wordFontSize * room / width);
    while (em > 0.1 && worksheetTextWidth(word, em) > room)
        em -= 0.1;
    return em;
}

bool worksheetWordFits(const QString &word)
{
    for (const CellPlan &p : kPlans) {
        if (wordLines(wordCellGeometry(p.wordsPerPage, 0, word), word).xHeight < kMinWritingXHeight - 1e-9)
            return false;
    }
    return true;
}

QList<QRectF> soundBoxes(const WordCellGeometry &cell, int count)
{
    QList<QRectF> boxes;
    if (count <= 0)
        return boxes;
    constexpr qreal kLargest = 24.0;
    constexpr qreal kGapPerSide = 0.2;  // the gap between boxes, in box sides
    const QRectF &area = cell.linesArea;
    const qreal side = std::min({kLargest, area.height(), area.width() / (count + (count - 1) * kGapPerSide)});
    const qreal gap = side * kGapPerSide;
    const qreal rowWidth = count * side + (count - 1) * gap;
    const qreal left = area.left() + (area.width() - rowWidth) / 2;
    const qreal top = area.top() + (area.height() - side) / 2;
    for (int i = 0; i < count; ++i)
        boxes << QRectF(left + i * (side + gap), top, side, side);
    return boxes;
}

}  // namespace tobbelwerk
