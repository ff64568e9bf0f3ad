#pragma once
// Importing a class from a spreadsheet, as spreadsheets write it: one child
// a row. With a header row its columns are found by name in any order and
// any capitals (naam/voornaam/roepnaam, plaatje, nummer/leerlingnummer;
// other columns are left alone); without one a row is "naam;plaatje;nummer"
// with the last two optional, or just the name. Separated by ";", "," or a
// tab; empty rows (also ";;") are skipped. The file is UTF-8 (with or
// without a byte order mark) or the Windows code page (1252) that Dutch
// spreadsheets write.
//
// Importing a longer version of a list the class came from adds only the
// new children: a row whose name (capitals and the way accents are encoded
// do not count) or pupil number is of a child in the class is that child.

#include "classlist.h"

#include <QByteArray>

namespace tobbelwerk::groep {

// The text of a CSV file: UTF-8 when it is valid UTF-8 (a byte order mark is
// dropped), else Windows-1252 when no line of it reads as UTF-8 with
// accents. A file that is UTF-8 in one place and not in another is refused
// with the first line that is not.
Checked<QString> decodeCsvText(const QByteArray &bytes);

struct ClassImport {
    QList<Child> added;      // new children, in the file's order, names in NFC
    int alreadyInClass = 0;  // rows that were children of the class already
};

// What the file adds to `existing`, checked against each other and against
// the class: all of it or, with the line number and the reason in one Dutch
// sentence, nothing.
Checked<ClassImport> readClassCsv(const QByteArray &bytes, const ClassList &existing);

// "3 kinderen toegevoegd; 22 stonden al in de groep."
QString importSummary(const ClassImport &import);

// Why a name (trimmed, in NFC) would show wrongly, as a lower-case Dutch
// clause; empty when it is fine. Refused: a character that draws nothing
// (a format character, a filler such as U+3164), Latin letters mixed with
// Cyrillic or Greek ones (look-alikes of another child's name), and more
// than two combining marks on one letter.
QString unsafeNameReason(const QString &name);

// The key two names of one child share: NFC, capitals folded.
QString nameKey(const QString &name);

}  // namespace tobbelwerk::groep
