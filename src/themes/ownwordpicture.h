#pragma once
// How the picture of a word of a teacher's own theme is shown on its exercise
// screen, in the screen's pixels at 100 %: as large as fits in the inner area
// of the picture panel, proportions kept, on whole pixels, with the star
// (the Star picture, 17 x 15) centred on the point the teacher chose and
// kept inside the picture wherever the picture is large enough. The
// worksheet puts the star on paper where the screen shows it.

#include <QPointF>
#include <QRect>
#include <QSize>

namespace tobbelwerk {

// The panel's inner area: the panel of 345 x 297 pixels less its 2-pixel
// border and some air, 10 pixels on every side.
constexpr QSize kOwnPictureArea{325, 277};

// The size the picture is shown at; the whole area for an empty picture.
QSize shownPictureSize(QSize picture);

// The star on a picture shown at `shown`, its centre at the fractions (0..1)
// of the picture's width and height; in pixels from the picture's top-left
// corner.
QRect starOnShownPicture(QSize shown, QPointF fraction);

}  // namespace tobbelwerk
