#pragma once
// Painting worksheets: paper pages on which a child traces or copies the
// words of a theme. Each word gets its picture with its star, the word in
// the letter of the exercise screens, and school writing lines to write it
// on. The one painter of the program: the dialog's preview and printer, and
// the PDF file of the dialog and the command line, all come from here.

#include "worksheetcontent.h"
#include "worksheetoptions.h"
// The class window still finds the PDF writer here.

#include <QString>

class QPagedPaintDevice;
class QPainter;
class QRectF;

namespace tobbelwerk {

// Paints all pages onto the device (a PDF writer or a printer), after
// setting its page to A4 portrait. Returns false when there is nothing to
// paint or painting cannot begin.
bool paintWorksheet(QPagedPaintDevice &device, const WorksheetContent &content, const WorksheetOptions &options);

// Paints a word's picture (or the star) filling `target`: a built-in picture
// from its recorded vector drawing, so that it is sharp at any printer
// resolution.
void paintWorksheetPicture(QPainter &painter, const QRectF &target, const std::variant<PictureId, QImage> &picture);

// Writes the worksheet as a PDF file. The file appears only once it is
// complete: after a failure (also one part-way, such as a full disk) an
// existing file is unchanged and no new one is left behind. On failure
// `error` holds a Dutch message.
bool writeWorksheetPdf(const QString &path, const WorksheetContent &content, const WorksheetOptions &options,
                       QString *error = nullptr);

}  // namespace tobbelwerk
