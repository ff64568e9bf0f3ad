#pragma once
// The rules a theme must keep, for the editor, the writer and the reader:
// each returns nothing when all is well, else a Dutch sentence naming the
// first rule broken.

#include "owntheme.h"

#include <QString>

#include <optional>

namespace tobbelwerk {

// A theme's name as it is compared and stored: trimmed, in Unicode's
// composed form (NFC), so that "Café" typed in two ways is one name.
QString normalisedThemeName(const QString &name);
// The name's rules: 1 to kMaxNameLength characters, no invisible characters,
// at least one visible one, at most kMaxMarksPerLetter accents on a letter.
std::optional<QString> checkThemeName(const QString &name);
// A star position: both fractions finite and within 0..1.
std::optional<QString> checkStar(const QPointF &star, const QString &word);
// A word's sound units: units of the program's table that together spell
// the word.
std::optional<QString> checkUnits(const QStringList &units, const QString &word);
// The theme as a whole: name, colour, number of words, every word with its
// picture, star and sound.
std::optional<QString> checkTheme(const OwnTheme &theme);
// The same rules for a draft, in which a word may still lack its picture.
std::optional<QString> checkDraft(const OwnTheme &theme);

// "#rrggbb" as theme files write colours; an invalid colour when `text` is
// anything else.
QColor parseThemeColour(const QString &text);

// A number of bytes for a message: "3 MB", "20,5 MB", "64 KB".
QString shownSize(qint64 bytes);

}  // namespace tobbelwerk
