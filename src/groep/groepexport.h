#pragma once
// The export for a spreadsheet: one row per check, columns
// kind;nummer;datum;tijd;computer;thema;woord;antwoord;goed;poging;seconden,
// UTF-8 with a byte order mark and ";" so that a Dutch spreadsheet opens it
// as it is.

#include "checkrecord.h"
#include "classlist.h"

#include <QByteArray>

namespace tobbelwerk::groep {

// Rows by child (the class list's order), then by time. Records of a child
// not in the list are left out.
QByteArray exportCsv(const ClassList &list, const QList<CheckRecord> &records);

// One CSV field: quoted when it holds ";", a quote or a line end; text a
// spreadsheet would take for a formula (starting with =, +, -, @) gets a
// leading apostrophe.
QString csvField(const QString &text);

}  // namespace tobbelwerk::groep
