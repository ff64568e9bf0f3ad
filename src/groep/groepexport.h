#pragma once
// The export for a spreadsheet: one row per check, columns
// kind;nummer;datum;tijd;computer;thema;oefening;woord;antwoord;goed;poging;seconden,
// UTF-8 with a byte order mark and ";" so that a Dutch spreadsheet opens it
// as it is.

#include "checkrecord.h"
#include "classfolder.h"
#include "classlist.h"

#include <QByteArray>

namespace tobbelwerk::groep {

// Rows by child (the class list's order), then by time. Records of a child
// not in the list are left out.
QByteArray exportCsv(const ClassList &list, const QList<CheckRecord> &records);

// One CSV field: quoted when it holds ";", a quote or a line end; text a
// spreadsheet would take for a formula (starting with =, +, -, @, a tab or
// a carriage return) gets a leading apostrophe.
QString csvField(const QString &text);

// The export of the class in `folder` written to `path`, whole or not at
// all (the same for --groep-export and the teacher's window).
struct ExportWritten {
    QString error;         // one Dutch sentence; empty when written
    bool noClass = false;  // the error is that the folder holds no class
    QStringList problems;  // damaged parts of the folder, left out of the file
    qsizetype answers = 0;
    int children = 0;
};
ExportWritten writeExportFile(const ClassFolder &folder, const QString &path);
// "12 antwoorden van 3 kinderen bewaard in /pad/uit.csv."
QString exportDoneText(const ExportWritten &written, const QString &path);

}  // namespace tobbelwerk::groep
