#include "picture.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>

#include <cstring>

namespace tobbelwerk {

namespace {

using themefile::kMaxPictureSide;

constexpr int kJpegQuality = 90;
// A picture without transparency whose PNG is larger than this is stored as
// JPEG: it is a photo or a painting, where PNG takes many times the space.
constexpr qsizetype kPngBudget = 256 * 1024;

QByteArray qtFormatName(ImageKind kind)
{
    switch (kind) {
    case ImageKind::Png: return QByteArrayLiteral("png");
    case ImageKind::Jpeg: return QByteArrayLiteral("jpeg");
    case ImageKind::Gif: return QByteArrayLiteral("gif");
    case ImageKind::Bmp: return QByteArrayLiteral("bmp");
    case ImageKind::WebP: return QByteArrayLiteral("webp");
    }
    return {};
}

QString kindName(ImageKind kind)
{
    switch (kind) {
    case ImageKind::Png: return QStringLiteral("PNG");
    case ImageKind::Jpeg: return QStringLiteral("JPEG");
    case ImageKind::Gif: return QStringLiteral("GIF");
    case ImageKind::Bmp: return QStringLiteral("BMP");
    case ImageKind::WebP: return QStringLiteral("WebP");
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
    static const char *const kBare[] = {"IHDR", "PLTE", "tRNS", "IDAT", "IEND", "pHYs", "sRGB", "gAMA", "cHRM", "sBIT", "bKGD"};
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
        case 0xDB: case 0xC4: case 0xDD:  // quantisation and Huffman tables, restart interval
        case 0xC0: case 0xC1: case 0xC2:  // frame headers: baseline, extended, progressive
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
    // Formats other than JPEG are decoded at full size before they are
    // scaled down, so they are held to the memory they take then.
    qint64 maxPixels = themefile::kMaxSourcePixels;
    if (*kind != ImageKind::Jpeg) {
        const QImage::Format decoded = reader.imageFormat();
        const int bitsPerPixel = decoded == QImage::Format_Invalid ? 64 : QImage::toPixelFormat(decoded).bitsPerPixel();
        maxPixels = qMin(maxPixels, themefile::kMaxDecodeBytes / qMax(4, bitsPerPixel / 8));
    }
    if (size.width() > themefile::kMaxSourceSide || size.height() > themefile::kMaxSourceSide || pixels > maxPixels) {
        return QStringLiteral("%1 is te groot (%2 × %3 beeldpunten); een plaatje mag hoogstens %4 beeldpunten breed "
                              "of hoog zijn en hoogstens %5 miljoen beeldpunten hebben.")
            .arg(subject)
            .arg(size.width())
            .arg(size.height())
            .arg(themefile::kMaxSourceSide)
            .arg(maxPixels / 1'000'000);
    }
    header = {*kind, size};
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

std::optional<QString> inspectPicture(const QByteArray &bytes, const QList<ImageKind> &allowed, const QString &subject)
{
    QBuffer buffer;
    QImageReader reader;
    Header header{};
    return checkHeader(reader, buffer, bytes, allowed, subject, header);
}

Checked<OwnPicture> readPicture(const QByteArray &bytes, const QList<ImageKind> &allowed, const QString &subject)
{
    QBuffer buffer;
    QImageReader reader;
    Header header{};
    if (std::optional<QString> problem = checkHeader(reader, buffer, bytes, allowed, subject, header))
        return Checked<OwnPicture>::refused(*problem);

    const QSize target = header.kind == ImageKind::Jpeg ? jpegDecodeSize(header.size) : fitSize(header.size);
    const bool scaled = target != header.size;
    if (scaled)
        reader.setScaledSize(target);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return Checked<OwnPicture>::refused(QStringLiteral("%1 is beschadigd en kan niet worden gelezen.").arg(subject));
    // Some decoders ignore the scaled size; the picture is never kept larger.
    if (image.width() > kMaxPictureSide || image.height() > kMaxPictureSide)
        image = image.scaled(kMaxPictureSide, kMaxPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);

    const bool turned = reader.transformation() != QImageIOHandler::TransformationNone;
    if (header.kind == ImageKind::Png || header.kind == ImageKind::Jpeg) {
        const PictureFormat format = header.kind == ImageKind::Png ? PictureFormat::Png : PictureFormat::Jpeg;
        if (!scaled && !turned && isBarePicture(bytes, format))
            return OwnPicture{image, bytes, format};
        return encodePicture(barePixels(image, format == PictureFormat::Png && image.hasAlphaChannel()), format, subject);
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
        return QStringLiteral("Het plaatje neemt meer dan %1 MB in beslag.").arg(themefile::kMaxEntryBytes / (1024 * 1024));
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
