#pragma once
// The four type faces of the program's design are not free. Each is replaced
// by a free face with close metrics, embedded in the program so that the
// look (and the credits marquee's measurement of a space) does not depend on
// the fonts of the computer it runs on:
//   "Century Gothic" -> TeX Gyre Adventor (a geometric sans of the same build)
//   "Arial"          -> Liberation Sans (metric-compatible)
//   "MS Sans Serif"  -> Liberation Sans
//   "Tahoma"         -> the metric-compatible Tahoma of Wine's font set

#include <QFont>
#include <QString>

namespace tobbelwerk {

// Starts reading the computer's font configuration (fontconfig's files and
// caches, the largest single cost of a start) on a thread of its own, so that
// it overlaps the program's connection to the window system. Call first
// thing in main(), before the application object exists; registerFonts()
// waits for it.
void readFontConfigurationAhead();

// Makes the embedded face of the first screen (Liberation Sans, for "Arial"
// and "MS Sans Serif") known to Qt. Call once after the application object
// exists; later calls do nothing. The other faces are made known when
// designFont() is first asked for their family.
void registerFonts();

// A font by its design name and point size. Sizes are fixed in pixels at
// 96 dots per inch (15 twips per pixel), as the layout was made: 14.25 pt is
// 19 pixels, 24 pt is 32 pixels. Needs the application object.
QFont designFont(const QString &family, double points, bool bold = false);

// The family name that a design family is drawn with.
QString replacementFamily(const QString &designFamily);

}  // namespace tobbelwerk
