#pragma once
// Pictures of a theme: read from outside bytes with every check, and made
// from pictures the editor has (pasted, dropped, the program's own).

#include "checked.h"
#include "owntheme.h"

#include <QByteArray>
#include <QImage>
#include <QList>

#include <optional>

namespace tobbelwerk {

// The image formats a picture may come in, recognised by their first bytes
// only (never by a file name). A theme file holds PNG and JPEG only.
enum class ImageKind { Png, Jpeg, Gif, Bmp, WebP };
std::optional<ImageKind> sniffImage(const QByteArray &bytes);

// Reads a picture from outside bytes. The format is taken from the content
// and must be one of `allowed`; the size in the header is checked before
// anything is decoded; the picture is scaled while it is decoded to at most
// kMaxPictureSide pixels on the long side and turned as its EXIF orientation
// says. Unless the bytes already were a bare PNG or JPEG of at most that size
// (nothing but the picture, see isBarePicture()), they are encoded again, so
// no metadata such as the place a photo was taken stays in the theme.
// `subject` starts every message, e.g. "Het plaatje van 'blad'".
//
// Every decode is bounded: a JPEG of more than kMaxJpegScans scans is
// refused before decoding, and the pixels a header may claim depend on what
// the decoder holds for them (kMaxDecodeBytes). `sourceSize`, when given,
// receives the size the header claims.
Checked<OwnPicture> readPicture(const QByteArray &bytes, const QList<ImageKind> &allowed,
                                const QString &subject = QStringLiteral("Het plaatje"), QSize *sourceSize = nullptr);

// The same checks without decoding the pixels: format, header and size.
// `work`, when given, receives what decoding it costs (see
// kMaxThemeDecodeWork).
std::optional<QString> inspectPicture(const QByteArray &bytes, const QList<ImageKind> &allowed,
                                      const QString &subject = QStringLiteral("Het plaatje"),
                                      QSize *sourceSize = nullptr, qint64 *work = nullptr);

// A picture from an image the program already holds: scaled down to at most
// kMaxPictureSide on the long side, stored as PNG when it has transparency or
// is small that way, else as JPEG.
Checked<OwnPicture> makePicture(const QImage &image);

// Whether `data` is a PNG or JPEG holding nothing but the picture: in a PNG
// only the chunks that describe pixels, in a JPEG only the JFIF header
// without thumbnail and the segments that code the picture, and nothing after
// the end.
bool isBarePicture(const QByteArray &data, PictureFormat format);

// Whether a picture may be stored in a theme as it is.
std::optional<QString> checkPicture(const OwnPicture &picture);

}  // namespace tobbelwerk
