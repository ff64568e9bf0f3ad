#include "picture.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QLocale>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace tobbelwerk {

namespace {

using themefile::kMaxPictureSide;

constexpr int kJpegQuality = 90;
// A picture without transparency whose PNG is larger than this is stored as
// JPEG: it is a photo or a painting, where PNG takes many times the space.
constexpr qsizetype kPngBudget = 256 * 1024;
// A bare picture larger than this is encoded again, and kept as it came only
// when that is not smaller: 19 of them must leave room in a theme file for
// the recordings (see kMaxFileBytes).
constexpr qsizetype kKeptAsItIsBudget = 512 * 1024;

QByteArray qtFormatName(ImageKind kind)
{
    switch (kind) {
    case ImageKind::Png:
        return QByteArrayLiteral("png");
    case ImageKind::Jpeg:
        return QByteArrayLiteral("jpeg");
    case ImageKind::Gif:
        return QByteArrayLiteral("gif");
    case ImageKind::Bmp:
        return QByteArrayLiteral("bmp");
    case ImageKind::WebP:
        return QByteArrayLiteral("webp");
    }
    return {};
}

QString kindName(ImageKind kind)
{
    switch (kind) {
    case ImageKind::Png:
        return QStringLiteral("PNG");
    case ImageKind::Jpeg:
        return QStringLiteral("JPEG");
    case ImageKind::Gif:
        return QStringLiteral("GIF");
    case ImageKind::Bmp:
        return QStringLiteral("BMP");
    case ImageKind::WebP:
        return QStringLiteral("WebP");
    }
    return {};
}

// "PNG- of JPEG-bestand", "PNG-, JPEG- of GIF-bestand".
QString kindList(const QList<ImageKind> &kinds)
{
    QString text;
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        if (i > 0)
            text += i + 1 == kinds.size() ? QStringLiteral(" of ") : QStringLiteral(", ");
        text += kindName(kinds[i]) + QLatin1Char('-');
    }
    return text + QStringLiteral("bestand");
}

bool startsWith(const QByteArray &bytes, const char *magic, qsizetype length, qsizetype at = 0)
{
    return bytes.size() >= at + length && std::memcmp(bytes.constData() + at, magic, static_cast<size_t>(length)) == 0;
}

// The PNG chunks that describe pixels and nothing else.
bool isBareChunk(const char *type)
{
    static const char *const kBare[] = {"IHDR", "PLTE", "tRNS", "IDAT", "IEND", "pHYs",
                                        "sRGB", "gAMA", "cHRM", "sBIT", "bKGD"};
    for (const char *bare : kBare) {
        if (std::memcmp(type, bare, 4) == 0)
            return true;
    }
    return false;
}

bool isBarePng(const QByteArray &data)
{
    if (!startsWith(data, "\x89PNG\r\n\x1a\n", 8))
        return false;
    const char *p = data.constData();
    const qint64 size = data.size();
    qint64 at = 8;
    bool first = true;
    while (at + 12 <= size) {
        const qint64 length = qFromBigEndian<quint32>(p + at);
        const char *type = p + at + 4;
        if (length > size - at - 12 || !isBareChunk(type))
            return false;
        if (first != (std::memcmp(type, "IHDR", 4) == 0))
            return false;
        first = false;
        at += 12 + length;
        if (std::memcmp(type, "IEND", 4) == 0)
            return at == size;
    }
    return false;
}

bool isBareJpeg(const QByteArray &data)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data.constData());
    const qint64 size = data.size();
    if (size < 4 || p[0] != 0xFF || p[1] != 0xD8)
        return false;
    qint64 at = 2;
    while (at < size) {
        if (p[at] != 0xFF)
            return false;
        while (at < size && p[at] == 0xFF)  // fill bytes
            ++at;
        if (at >= size)
            return false;
        const unsigned char marker = p[at++];
        if (marker == 0xD9)  // end of image: nothing may follow
            return at == size;
        if (marker >= 0xD0 && marker <= 0xD7)  // restart markers have no length
            continue;
        if (at + 2 > size)
            return false;
        const qint64 length = (p[at] << 8) | p[at + 1];
        if (length < 2 || at + length > size)
            return false;
        const unsigned char *segment = p + at + 2;
        switch (marker) {
        case 0xE0:  // JFIF header, only without a thumbnail
            if (length != 16 || std::memcmp(segment, "JFIF\0", 5) != 0)
                return false;
            break;
        case 0xDB:
        case 0xC4:
        case 0xDD:  // quantisation and Huffman tables, restart interval
        case 0xC0:
        case 0xC1:
        case 0xC2:  // frame headers: baseline, extended, progressive
            break;
        case 0xDA:  // start of scan: coded data runs to the next marker
            at += length;
            while (at + 1 < size) {
                if (p[at] == 0xFF && p[at + 1] != 0x00 && !(p[at + 1] >= 0xD0 && p[at + 1] <= 0xD7))
                    break;
                ++at;
            }
            if (at + 1 >= size)
                return false;
            continue;
        default:  // comments, EXIF, XMP, colour profiles, anything else
            return false;
        }
        at += length;
    }
    return false;
}

// What the markers of a JPEG say before anything is decoded: whether it is
// progressive, its colour channels and how many scans it has. The coded
// data between markers is skipped byte by byte, so this takes time linear in
// the file and never allocates.
struct JpegLayout {
    bool progressive = false;
    int components = 0;
    int scans = 0;
};

JpegLayout jpegLayout(const QByteArray &data)
{
    JpegLayout layout;
    const auto *p = reinterpret_cast<const unsigned char *>(data.constData());
    const qint64 size = data.size();
    qint64 at = 2;
    while (at + 1 < size) {
        if (p[at] != 0xFF)
            return layout;  // broken: the decoder says so
        while (at < size && p[at] == 0xFF)
            ++at;
        if (at >= size)
            return layout;
        const unsigned char marker = p[at++];
        if (marker == 0xD9)
            return layout;
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
            continue;
        if (at + 2 > size)
            return layout;
        const qint64 length = (p[at] << 8) | p[at + 1];
        if (length < 2 || at + length > size)
            return layout;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && length >= 8) {
            layout.progressive = (marker & 0x03) == 0x02;  // SOF2, SOF6, SOF10, SOF14
            layout.components = p[at + 7];
        }
        at += length;
        if (marker == 0xDA) {
            ++layout.scans;
            while (at + 1 < size && !(p[at] == 0xFF && p[at + 1] != 0x00 && !(p[at + 1] >= 0xD0 && p[at + 1] <= 0xD7)))
                ++at;
        }
    }
    return layout;
}

// Bytes per pixel of an image format once decoded.
int bytesPerPixel(QImage::Format format)
{
    if (format == QImage::Format_Invalid)
        return 8;  // unknown: the widest Qt decodes to
    return qMax(1, QImage::toPixelFormat(format).bitsPerPixel() / 8);
}

QSize fitSize(QSize size)
{
    if (size.width() <= kMaxPictureSide && size.height() <= kMaxPictureSide)
        return size;
    QSize fitted = size.scaled(kMaxPictureSide, kMaxPictureSide, Qt::KeepAspectRatio);
    return fitted.expandedTo(QSize(1, 1));
}

// A copy of the pixels alone: no text, no colour profile (the pixels are
// turned into sRGB first), the default resolution.
QImage barePixels(const QImage &image, bool keepAlpha)
{
    QImage source = image;
    if (source.colorSpace().isValid() && source.colorSpace() != QColorSpace(QColorSpace::SRgb))
        source.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    const QImage::Format format = keepAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    source = source.convertToFormat(format);
    QImage bare(source.size(), format);
    if (bare.isNull())
        return {};
    for (int y = 0; y < source.height(); ++y)
        std::memcpy(bare.scanLine(y), source.constScanLine(y), static_cast<size_t>(source.bytesPerLine()));
    return bare;
}

bool hasTransparency(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return true;
        }
    }
    return false;
}

QByteArray encode(const QImage &image, PictureFormat format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format == PictureFormat::Png ? QByteArrayLiteral("png") : QByteArrayLiteral("jpeg"));
    if (format == PictureFormat::Jpeg)
        writer.setQuality(kJpegQuality);
    if (!writer.write(image))
        return {};
    return data;
}

// Decodes bytes this program encoded (or found bare), at their own size.
QImage decodeBare(const QByteArray &data, PictureFormat format)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format == PictureFormat::Png ? QByteArrayLiteral("png") : QByteArrayLiteral("jpeg"));
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(false);
    return reader.read();
}

Checked<OwnPicture> encodePicture(const QImage &pixels, PictureFormat format, const QString &subject)
{
    OwnPicture picture;
    picture.format = format;
    picture.data = encode(pixels, format);
    if (!picture.data.isEmpty())
        picture.image = decodeBare(picture.data, format);
    if (picture.image.isNull())
        return Checked<OwnPicture>::refused(QStringLiteral("%1 kan niet worden opgeslagen.").arg(subject));
    return picture;
}

// An image decoded at full size, brought to at most kMaxPictureSide on its
// long side. A picture of fewer than 32 bits per pixel is first thinned out
// to twice that in its own format, so that the smooth scaling (which works
// in 32 bits) never holds the full picture in 32 bits.
QImage shrink(const QImage &image)
{
    const QSize target = fitSize(image.size());
    if (target == image.size())
        return image;
    QImage source = image;
    if (image.depth() < 32 && (image.width() > 2 * target.width() || image.height() > 2 * target.height()))
        source = image.scaled(target * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The size to decode a JPEG at. libjpeg scales by 1/2, 1/4 or 1/8 while it
// decodes, far faster than decoding in full and scaling after; when such a
// step lands between 3/4 of the longest side kept and the longest side kept,
// that size is taken as it is (a 4000 x 3000 photo becomes 1000 x 750).
QSize jpegDecodeSize(QSize size)
{
    const int longSide = qMax(size.width(), size.height());
    if (longSide <= kMaxPictureSide)
        return size;
    for (int step : {2, 4, 8}) {
        const int stepped = (longSide + step - 1) / step;
        if (stepped <= kMaxPictureSide) {
            if (stepped * 4 >= kMaxPictureSide * 3)
                return QSize((size.width() + step - 1) / step, (size.height() + step - 1) / step);
            break;
        }
    }
    return fitSize(size);
}

struct Header {
    ImageKind kind;
    QSize size;
    qint64 work = 0;  // see kMaxThemeDecodeWork
};

// Checks format and header; on success the reader is ready to read.
std::optional<QString> checkHeader(QImageReader &reader, QBuffer &buffer, const QByteArray &bytes,
                                   const QList<ImageKind> &allowed, const QString &subject, Header &header)
{
    const std::optional<ImageKind> kind = sniffImage(bytes);
    if (!kind || !allowed.contains(*kind))
        return QStringLiteral("%1 is geen %2.").arg(subject, kindList(allowed));
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    reader.setDevice(&buffer);
    reader.setFormat(qtFormatName(*kind));
    // Only the format the content shows: no other plug-in gets to guess.
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return QStringLiteral("%1 is beschadigd en kan niet worden gelezen.").arg(subject);
    const qint64 pixels = static_cast<qint64>(size.width()) * size.height();
    qint64 maxPixels = themefile::kMaxSourcePixels;
    if (*kind == ImageKind::Jpeg) {
        const JpegLayout layout = jpegLayout(bytes);
        if (layout.scans > themefile::kMaxJpegScans) {
            return QStringLiteral("%1 is in %2 lagen opgeslagen; hoogstens %3 kan. Sla het opnieuw op als gewone JPEG.")
                .arg(subject)
                .arg(layout.scans)
                .arg(themefile::kMaxJpegScans);
        }
        // libjpeg holds every coefficient of these until the last scan,
        // whatever size they are decoded at.
        const int channels = qMax(1, layout.components);
        if (layout.progressive || layout.components == 4) {
            maxPixels = qMin(maxPixels, themefile::kMaxDecodeBytes / (2 * channels));
            header.work = pixels * 2 * channels;
        } else {
            header.work = pixels * channels / 16;
        }
    } else {
        // Formats other than JPEG are decoded at full size before they are
        // scaled down, so they are held to the memory they take then.
        const int bytes = bytesPerPixel(reader.imageFormat());
        maxPixels = qMin(maxPixels, themefile::kMaxDecodeBytes / bytes);
        header.work = pixels * qMax(2, bytes);
    }
    if (size.width() > themefile::kMaxSourceSide || size.height() > themefile::kMaxSourceSide || pixels > maxPixels) {
        const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
        return QStringLiteral("%1 is te groot (%2 × %3 beeldpunten); een plaatje mag hoogstens %4 beeldpunten breed "
                              "of hoog zijn en hoogstens %5 miljoen beeldpunten hebben.")
            .arg(subject)
            .arg(size.width())
            .arg(size.height())
            .arg(themefile::kMaxSourceSide)
            .arg(dutch.toString(std::floor(static_cast<double>(maxPixels) / 100'000.0) / 10.0, 'f',
                                maxPixels % 1'000'000 < 100'000 ? 0 : 1));
    }
    // Qt's own limit on what a decoder may allocate (128 MB by default)
    // counts at least 4 bytes a pixel whatever the format, so it would call
    // a grey A4 scan within our limits damaged. It is one setting for the
    // whole program: raised once to what our largest picture counts there.
    static const bool raised = [] {
        QImageReader::setAllocationLimit(static_cast<int>(themefile::kMaxSourcePixels * 4 / (1024 * 1024)) + 2);
        return true;
    }();
    Q_UNUSED(raised);
    header.kind = *kind;
    header.size = size;
    return std::nullopt;
}

}  // namespace

QString OwnPicture::extension() const
{
    return format == PictureFormat::Png ? QStringLiteral("png") : QStringLiteral("jpg");
}

bool operator==(const OwnPicture &a, const OwnPicture &b)
{
    // The image is what the data decodes to.
    return a.format == b.format && a.data == b.data;
}

std::optional<ImageKind> sniffImage(const QByteArray &bytes)
{
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n", 8))
        return ImageKind::Png;
    if (startsWith(bytes, "\xFF\xD8\xFF", 3))
        return ImageKind::Jpeg;
    if (startsWith(bytes, "GIF87a", 6) || startsWith(bytes, "GIF89a", 6))
        return ImageKind::Gif;
    if (startsWith(bytes, "BM", 2) && bytes.size() >= 26)
        return ImageKind::Bmp;
    if (startsWith(bytes, "RIFF", 4) && startsWith(bytes, "WEBP", 4, 8))
        return ImageKind::WebP;
    return std::nullopt;
}

bool isBarePicture(const QByteArray &data, PictureFormat format)
{
    return format == PictureFormat::Png ? isBarePng(data) : isBareJpeg(data);
}

std::optional<QString> inspectPicture(const QByteArray &bytes, const QList<ImageKind> &allowed, const QString &subject,
                                      QSize *sourceSize, qint64 *work)
{
    QBuffer buffer;
    QImageReader reader;
    Header header{};
    std::optional<QString> problem = checkHeader(reader, buffer, bytes, allowed, subject, header);
    if (!problem && sourceSize)
        *sourceSize = header.size;
    if (!problem && work)
        *work = header.work;
    return problem;
}

Checked<OwnPicture> readPicture(const QByteArray &bytes, const QList<ImageKind> &allowed, const QString &subject,
                                QSize *sourceSize)
{
    QBuffer buffer;
    QImageReader reader;
    Header header{};
    if (std::optional<QString> problem = checkHeader(reader, buffer, bytes, allowed, subject, header))
        return Checked<OwnPicture>::refused(*problem);
    if (sourceSize)
        *sourceSize = header.size;

    const QSize target = header.kind == ImageKind::Jpeg ? jpegDecodeSize(header.size) : fitSize(header.size);
    const bool scaled = target != header.size;
    // Only libjpeg scales while it decodes; other decoders would scale the
    // full picture after, turning a grey or palette picture into 32 bits
    // per pixel first. That is done here with less memory (shrink()).
    if (scaled && header.kind == ImageKind::Jpeg)
        reader.setScaledSize(target);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return Checked<OwnPicture>::refused(
            QStringLiteral("%1 is beschadigd en kan niet worden gelezen.").arg(subject));
    image = shrink(image);

    const bool turned = reader.transformation() != QImageIOHandler::TransformationNone;
    if (header.kind == ImageKind::Png || header.kind == ImageKind::Jpeg) {
        const PictureFormat format = header.kind == ImageKind::Png ? PictureFormat::Png : PictureFormat::Jpeg;
        if (!scaled && !turned && isBarePicture(bytes, format) && bytes.size() <= kKeptAsItIsBudget)
            return OwnPicture{image, bytes, format};
        if (format == PictureFormat::Png && !hasTransparency(image)) {
            // An opaque PNG is stored as the smaller of PNG and JPEG: a
            // screenshot stays PNG, a photo saved as PNG becomes JPEG.
            return makePicture(image);
        }
        Checked<OwnPicture> again =
            encodePicture(barePixels(image, format == PictureFormat::Png && image.hasAlphaChannel()), format, subject);
        // A bare picture that was only too large in bytes is kept when
        // encoding it again does not make it smaller.
        if (again && !scaled && !turned && isBarePicture(bytes, format) && again.value().data.size() >= bytes.size())
            return OwnPicture{image, bytes, format};
        return again;
    }
    return makePicture(image);
}

Checked<OwnPicture> makePicture(const QImage &image)
{
    const QString subject = QStringLiteral("Het plaatje");
    if (image.isNull())
        return Checked<OwnPicture>::refused(QStringLiteral("Er is geen plaatje."));
    QImage fitted = image;
    const QSize target = fitSize(image.size());
    if (target != image.size())
        fitted = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (hasTransparency(fitted))
        return encodePicture(barePixels(fitted, true), PictureFormat::Png, subject);
    const QImage pixels = barePixels(fitted, false);
    Checked<OwnPicture> png = encodePicture(pixels, PictureFormat::Png, subject);
    if (png && png.value().data.size() <= kPngBudget)
        return png;
    return encodePicture(pixels, PictureFormat::Jpeg, subject);
}

std::optional<QString> checkPicture(const OwnPicture &picture)
{
    if (picture.image.isNull() || picture.data.isEmpty())
        return QStringLiteral("Er is geen plaatje.");
    if (picture.image.width() > kMaxPictureSide || picture.image.height() > kMaxPictureSide)
        return QStringLiteral("Het plaatje is groter dan %1 beeldpunten.").arg(kMaxPictureSide);
    if (picture.data.size() > themefile::kMaxEntryBytes)
        return QStringLiteral("Het plaatje neemt meer dan %1 MB in beslag.")
            .arg(themefile::kMaxEntryBytes / (1024 * 1024));
    const std::optional<ImageKind> kind = sniffImage(picture.data);
    const bool formatMatches = kind && (*kind == ImageKind::Png) == (picture.format == PictureFormat::Png)
                               && (*kind == ImageKind::Png || *kind == ImageKind::Jpeg);
    if (!formatMatches || !isBarePicture(picture.data, picture.format))
        return QStringLiteral("Het plaatje is niet goed opgeslagen.");
    QBuffer buffer;
    buffer.setData(picture.data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoDetectImageFormat(false);
    reader.setFormat(picture.format == PictureFormat::Png ? QByteArrayLiteral("png") : QByteArrayLiteral("jpeg"));
    if (reader.size() != picture.image.size())
        return QStringLiteral("Het plaatje is niet goed opgeslagen.");
    return std::nullopt;
}

}  // namespace tobbelwerk
