#pragma once
// Worksheets: paper pages on which a child traces or copies the words of a
// theme. Each word gets its picture with its star, the word in the letter of
// the exercise screens, and school writing lines (top, middle and base line)
// to write it on. The painter knows nothing of where a theme comes from: it
// takes a title and a list of words, so a built-in theme and a theme made by
// a teacher are painted alike.

#include "themes/pictures.h"
#include "themes/theme.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <array>
#include <variant>

class QPagedPaintDevice;

namespace tobbelwerk {

struct OwnTheme;

struct WorksheetWord {
    QString text;
    // A built-in picture is replayed from its recorded vector drawing, so it
    // is sharp at any printer resolution; a raster image is placed as it is.
    std::variant<PictureId, QImage> picture;
    // The star's rectangle in fractions (0..1) of the picture's width and
    // height, measured from its top-left corner.
    QRectF star;
};

struct WorksheetContent {
    QString title;  // the theme's name, e.g. "lente en water"
    QList<WorksheetWord> words;
};

enum class WritingStyle {
    Trace,  // "overtrekken": the word in light grey dotted outline letters on the lines
    Copy,   // "naschrijven": empty lines
};

constexpr std::array<int, 4> kWordsPerPageChoices = {1, 2, 4, 6};

struct WorksheetOptions {
    int wordsPerPage = 4;  // one of kWordsPerPageChoices
    WritingStyle style = WritingStyle::Trace;
};

// The built-in theme as worksheet content: all nineteen words in the order
// of the word buttons, each with the picture and star its screen shows.
WorksheetContent worksheetContent(const Theme &theme);

// A teacher's theme as worksheet content: its words in her order, each with
// her picture and the star where the exercise screen puts it.
WorksheetContent worksheetContent(const OwnTheme &theme);

// The content with only the given words (kept in the theme's order).
WorksheetContent selectWords(const WorksheetContent &content, const QStringList &words);

int worksheetPageCount(int wordCount, int wordsPerPage);

// Where things go on a page, in millimetres from the page's top-left corner
// (A4 portrait, 210 x 297). One WritingLines per set of school lines.
struct WritingLines {
    qreal top;     // the ascender line
    qreal middle;  // the x-height line
    qreal base;    // the base line
};

struct WordCellGeometry {
    QRectF cell;        // the framed area of the word
    QRectF pictureBox;  // the picture is fitted and centred in here
    QPointF wordBaseline;  // start of the printed word's base line
    qreal wordRight;       // a long word is made smaller to end before this
    qreal wordFontSize;    // em size of the printed word, at most
    qreal linesLeft;
    qreal linesRight;
    qreal traceFontSize;   // em size of the tracing letters
    QList<WritingLines> lines;
};

// The cell of the word at `slot` (0-based on its page) for a layout.
WordCellGeometry wordCellGeometry(int wordsPerPage, int slot);

// Paints all pages onto the device (a PDF writer or a printer), after
// setting its page to A4 portrait. Returns false when there is nothing to
// paint or painting cannot begin.
bool paintWorksheet(QPagedPaintDevice &device, const WorksheetContent &content, const WorksheetOptions &options);

// Writes the worksheet as a PDF file. The file appears only once it is
// complete: after a failure an existing file is unchanged and no new one is
// left behind. On failure `error` holds a Dutch message.
bool writeWorksheetPdf(const QString &path, const WorksheetContent &content, const WorksheetOptions &options,
                       QString *error = nullptr);

}  // namespace tobbelwerk
