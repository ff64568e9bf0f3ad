#pragma once
// The credits screen's scrolling status-bar text, as plain text logic.
//
// A text panel shows `text` and keeps `fullText` beside it. The first tick
// finds `fullText` empty and fills it with the panel text behind n spaces,
// n being how many spaces fill the panel's width. Every tick then takes one
// character off the left of the shown text, so the text moves to the left
// through the panel until nothing is left; a tick that finds the panel empty
// puts the full padded text back instead, and the next cycle begins.
// A cycle takes n + L + 1 ticks for a text of L characters.

#include <QString>

namespace tobbelwerk {

struct MarqueeText {
    QString text;      // what the panel shows
    QString fullText;  // the padded text each cycle starts from; empty before the first tick
};

// The number of spaces that pad the text: the panel's width divided by the
// width of one space (both in twips), rounded to the nearest integer with
// halves to the even neighbour. No padding when the space has no width.
int marqueePadding(double panelWidthTwips, double spaceWidthTwips);

// One tick of the marquee.
MarqueeText marqueeTick(MarqueeText panel, double panelWidthTwips, double spaceWidthTwips);

}  // namespace tobbelwerk
