#pragma once
// The one question other parts of the program ask about a worksheet's
// layout, without seeing it: whether a word fits on a worksheet's card.

#include <QString>

namespace tobbelwerk {

// True when the word can be written with letters large enough for a child
// to trace and copy (an x-height of at least 6 mm) at every number of words
// a page; the theme editor warns for a word that cannot.
bool wordFitsWorksheetCard(const QString &word);

}  // namespace tobbelwerk
