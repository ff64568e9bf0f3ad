/*
 * Fits a teacher's picture into kOwnPictureArea with its proportions kept, then places the Star
 * picture's box on that shown picture. starOnShownPicture takes the size from shownPictureSize as
 * `shown`.
 */
#include "ownwordpicture.h"

#include "pictures.h"

#include <algorithm>
#include <cmath>

namespace tobbelwerk {

QSize shownPictureSize(QSize picture)
{
    if (picture.isEmpty())
        return kOwnPictureArea;
    // The smaller ratio makes both sides fit. For example, 650 x 277 gives min(0.5, 1.0) = 0.5,
    // which yields 325 x 139 after rounding.
    const double scale = std::min(double(kOwnPictureArea.width()) / picture.width(),
                                  double(kOwnPictureArea.height()) / picture.height());
    // A very thin picture still gets at least one pixel on each side.
    return {std::max(1, int(std::lround(picture.width() * scale))),
            std::max(1, int(std::lround(picture.height() * scale)))};
}

QRect starOnShownPicture(QSize shown, QPointF fraction)
{
    const QSize star = pictureInfo(PictureId::Star).size();
    const double fx = std::clamp(fraction.x(), 0.0, 1.0);
    const double fy = std::clamp(fraction.y(), 0.0, 1.0);
    double left = fx * shown.width() - star.width() / 2.0;
    double top = fy * shown.height() - star.height() / 2.0;
    // The star is kept inside only when it fits; otherwise it stays centred on the chosen point
    // and reaches past the edges.
    if (shown.width() >= star.width())
        left = std::clamp<double>(left, 0, shown.width() - star.width());
    if (shown.height() >= star.height())
        top = std::clamp<double>(top, 0, shown.height() - star.height());
    // Halves round up, towards the picture's right and bottom, as whole
    // screen pixels do.
    return {int(std::floor(left + 0.5)), int(std::floor(top + 0.5)), star.width(), star.height()};
}

}  // namespace tobbelwerk
