#pragma once
// The program's one road to a PDF file, for any pages (a worksheet, the
// class's overview). The file appears only once it is complete: after a
// failure (also one part-way, such as a full disk) an existing file is
// unchanged and no new one is left behind.

#include <QString>

#include <functional>

class QPagedPaintDevice;

namespace tobbelwerk {

// `paint` paints every page onto the writer (1200 dots per inch), false when
// it cannot. On failure `error` holds a Dutch message (`paintError` when
// painting failed).
bool writePdfFile(const QString &path, const QString &title, const std::function<bool(QPagedPaintDevice &)> &paint,
                  const QString &paintError, QString *error = nullptr);

// A name from outside (a child's, a folder's) within a file name the
// program proposes: letters, digits, dashes, underscores and single spaces
// kept, the rest left out, at most 40 characters; "kind" when nothing is
// left.
QString safeFileNamePart(const QString &name);

}  // namespace tobbelwerk
