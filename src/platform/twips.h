#pragma once
// Units of the program's layout data: lengths in twips (1/1440 inch), laid
// out for 15 twips per pixel, and colours as 0x00BBGGRR values. Every
// conversion to Qt's pixels and colours happens here.

#include <QColor>
#include <QRect>

namespace tobbelwerk {

constexpr int kTwipsPerPixel = 15;

// A rectangle in twips: left, top, width, height, from the top-left corner
// of the containing client area, y downwards.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Twips to whole pixels, rounded to the nearest pixel.
int toPixels(double twips);
QRect toPixels(const TwipsRect &r);
constexpr double toTwips(double pixels)
{
    return pixels * kTwipsPerPixel;
}

// Rounding of the layout rules: to the nearest integer, halves to the even
// neighbour (2.5 -> 2, 3.5 -> 4).
long roundHalfEven(double value);

// 0x00BBGGRR to a colour.
inline QColor bgr(unsigned int value)
{
    return QColor::fromRgb(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

}  // namespace tobbelwerk
