#pragma once
// Line files as the class folder keeps them: appended to, one whole line at
// a time, and read back within a size limit, a torn last line left out.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace tobbelwerk::groep {

// Appends one line (ending in '\n') with a single write to the file's end,
// making the file when needed; a file that does not end in '\n' (a torn line
// of a crash) first gets one, so the torn line stays alone. The folder must
// exist. False when the line is not (fully) written: folder gone, read-only,
// disk full.
bool appendLine(const QString &path, const QByteArray &line);

struct LineFileRead {
    QByteArray bytes;             // what was read; `lines` point into it
    QList<QByteArrayView> lines;  // whole lines, without their '\n'
    bool readable = true;         // false: the file could not be opened or read
    bool cut = false;             // longer than the limit: only its start was read
    bool tornEnd = false;         // the last line had no '\n' and was left out
};

// Reads at most maxBytes of the file.
LineFileRead readLines(const QString &path, qint64 maxBytes);

}  // namespace tobbelwerk::groep
