#pragma once
// Where things go on a worksheet page, in millimetres from the page's
// top-left corner (A4 portrait, 210 x 297): the header with the theme's name
// and the name line, the word cells, and in each cell the picture, the
// printed word and the school writing lines (top, middle and base line).
//
// Every word is fitted to its cell: the letters on the lines get smaller,
// then the word is written fewer times on a line, and nothing is ever drawn
// past the cell or the page margin.

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace tobbelwerk {

constexpr qreal kPageWidth = 210.0;
constexpr qreal kPageHeight = 297.0;
constexpr qreal kPageMargin = 15.0;  // left and right
// The name line is long enough for a child's name in large letters.
constexpr qreal kNameLineLength = 62.0;
// Letters on the writing lines smaller than this (the distance between the
// middle and the base line) are too small for a five-year-old to write in.
constexpr qreal kMinWritingXHeight = 6.0;

int worksheetPageCount(int wordCount, int wordsPerPage);

// The exercise screens' letter at an em size in millimetres. Fonts are sized
// in tenths of a millimetre (QFont takes whole pixel sizes, and a millimetre
// is too coarse a step for a letter): a painter whose unit is the
// millimetre draws them scaled by 1 / kFontUnitsPerMm.
constexpr qreal kFontUnitsPerMm = 10.0;
QFont worksheetLetterFont(qreal emMm, bool bold = false);
// The width of a text in that letter, in millimetres.
qreal worksheetTextWidth(const QString &text, qreal emMm, bool bold = false);

// The header: a long theme name is made smaller, then put on two lines, so
// that it never runs into "Naam:" or off the page.
struct WorksheetHeader {
    QStringList titleLines;  // one or two
    QList<QPointF> titleBaselines;
    qreal titleSize;       // em size; smaller than usual for a long name
    QPointF nameBaseline;  // where "Naam:" begins
    qreal nameSize;
    qreal lineLeft;  // the name line, on the name's base line
    qreal lineRight;
    qreal rule;  // the rule below the header
};
WorksheetHeader worksheetHeader(const QString &title);

struct WritingLines {
    qreal top;     // the ascender line
    qreal middle;  // the x-height line
    qreal base;    // the base line
};

// The cell of the word at `slot` (0-based on its page) for a layout. Given
// the word, a word too long to stand beside its picture at a good size
// stands under it, and the lines move down.
struct WordCellGeometry {
    QRectF cell;           // the framed area of the word
    QRectF pictureBox;     // the picture is fitted and centred in here
    QPointF wordBaseline;  // start of the printed word's base line
    qreal wordRight;       // a long word is made smaller to end before this
    qreal wordFontSize;    // em size of the printed word, at most
    QRectF linesArea;      // the writing lines stay inside this
    qreal xHeight;         // the writing lines' x-height for a short word
};
WordCellGeometry wordCellGeometry(int wordsPerPage, int slot, const QString &word = QString());

// The writing lines of one word in its cell, and the word on them.
struct WordLines {
    qreal left;
    qreal right;
    qreal xHeight;     // middle to base line
    qreal letterSize;  // em size of the letters on the lines
    int copies;        // how many times the word stands on each line, >= 1
    qreal spacing;     // between two copies
    QList<WritingLines> lines;
};
WordLines wordLines(const WordCellGeometry &cell, const QString &word);

// The printed word's em size in its cell: the layout's, or smaller so that
// it ends inside the cell.
qreal printedWordSize(const WordCellGeometry &cell, const QString &word);

// The boxes of a "klankvakjes" sheet in a cell: `count` squares in one row
// on the writing lines' place, as large as fit (at most 24 mm, so that a
// short word does not get boxes larger than a child's hand), centred.
QList<QRectF> soundBoxes(const WordCellGeometry &cell, int count);

// Whether the word can be written with letters of at least
// kMinWritingXHeight in every layout. The theme editor warns for a word
// that cannot.
bool worksheetWordFits(const QString &word);

}  // namespace tobbelwerk
