#pragma once
// Importing a class from a spreadsheet: one child a line, "naam;plaatje;nummer"
// with the last two optional, separated by ";" or ",", a header line
// allowed. The file is UTF-8 (with or without a byte order mark) or the
// Windows code page (1252) that Dutch spreadsheets write.

#include "classlist.h"

#include <QByteArray>

namespace tobbelwerk::groep {

// The text of a CSV file: UTF-8 when it is valid UTF-8 (a byte order mark is
// dropped), else Windows-1252.
QString decodeCsvText(const QByteArray &bytes);

// The children the file adds to `existing`, checked against each other and
// against the class: all of them or, with the line number and the reason in
// one Dutch sentence, none.
Checked<QList<Child>> readClassCsv(const QByteArray &bytes, const ClassList &existing);

}  // namespace tobbelwerk::groep
