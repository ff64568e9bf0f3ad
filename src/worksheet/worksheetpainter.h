#pragma once
// Painting worksheets: paper pages on which a child traces or copies the
// words of a theme. Each word gets its picture with its star, the word in
// the letter of the exercise screens, and school writing lines to write it
// on. The one painter of the program: the dialog's preview and printer, and
// the PDF file of the dialog and the command line, all come from here.

#include "worksheetcontent.h"
#include "worksheetoptions.h"

#include <QString>

#include <functional>

class QPagedPaintDevice;

namespace tobbelwerk {

// Paints all pages onto the device (a PDF writer or a printer), after
// setting its page to A4 portrait. Returns false when there is nothing to
// paint or painting cannot begin.
bool paintWorksheet(QPagedPaintDevice &device, const WorksheetContent &content, const WorksheetOptions &options);

// Writes the worksheet as a PDF file. The file appears only once it is
// complete: after a failure (also one part-way, such as a full disk) an
// existing file is unchanged and no new one is left behind. On failure
// `error` holds a Dutch message.
bool writeWorksheetPdf(const QString &path, const WorksheetContent &content, const WorksheetOptions &options,
                       QString *error = nullptr);

// The program's one road to a PDF file, for any pages (a worksheet, the
// class's overview): `paint` paints every page onto the writer, false when
// it cannot. Written whole or not at all, as above; on failure `error`
// holds a Dutch message (`paintError` when painting failed).
bool writePdfFile(const QString &path, const QString &title, const std::function<bool(QPagedPaintDevice &)> &paint,
                  const QString &paintError, QString *error = nullptr);

}  // namespace tobbelwerk
