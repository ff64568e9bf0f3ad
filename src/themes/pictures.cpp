#include "pictures.h"

#include <QColor>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <cmath>
#include <tuple>

namespace tobbelwerk {

namespace {

const PictureInfo kPictureInfos[] = {
#define TOBBELWERK_PICTURE_INFO(id, name, w, h, transparent, kind)                                                     \
    {PictureId::id, name, w, h, transparent, PictureKind::kind},
    TOBBELWERK_PICTURES(TOBBELWERK_PICTURE_INFO)
#undef TOBBELWERK_PICTURE_INFO
};

static_assert(std::size(kPictureInfos) == kPictureCount);

QString resourcePath(const PictureInfo &info)
{
    return QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(info.name));
}

// The drawing made into a bitmap at build time, at 100 % and the picture's
// own size (an icon also at 16 pixels) with Qt's SVG renderer, the one the
// SVG image plug-in of draw() below uses, on the same background, so its
// pixels are the ones draw() makes at a device pixel ratio of 1.
QString bitmapPath(const PictureInfo &info, int iconSize)
{
    if (iconSize > 0 && iconSize != info.width)
        return QStringLiteral(":/pictures/%1-%2.png").arg(QLatin1String(info.name)).arg(iconSize);
    return QStringLiteral(":/pictures/%1.png").arg(QLatin1String(info.name));
}

// One drawn picture per id, device pixel ratio and icon size, kept for the
// whole run. Only the GUI thread draws pictures.
struct CacheKey {
    PictureId id;
    qreal devicePixelRatio;
    int iconSize;
    friend bool operator==(const CacheKey &a, const CacheKey &b)
    {
        return std::tie(a.id, a.devicePixelRatio, a.iconSize) == std::tie(b.id, b.devicePixelRatio, b.iconSize);
    }
};

size_t qHash(const CacheKey &key, size_t seed = 0)
{
    return qHashMulti(seed, int(key.id), key.devicePixelRatio, key.iconSize);
}

QHash<CacheKey, QPixmap> &cache()
{
    static QHash<CacheKey, QPixmap> pixmaps;
    return pixmaps;
}

// Stands in for a picture whose drawing does not exist yet, at the exact
// size, so every screen lays out as it will with the real picture. A
// transparent picture's stand-in has rounded corners, so the screen still
// shows through there.
void paintStandIn(QPainter &painter, QSize size, bool transparent)
{
    const QRectF box = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = transparent ? 4.0 : 0.0;
    painter.setPen(QColor(0x9a, 0x94, 0x88));
    painter.setBrush(QColor(0xf4, 0xf1, 0xe8));
    painter.drawRoundedRect(box, radius, radius);
}

QPixmap draw(const PictureInfo &info, qreal devicePixelRatio, QSize logicalSize)
{
    const QSize pixels(int(std::lround(logicalSize.width() * devicePixelRatio)),
                       int(std::lround(logicalSize.height() * devicePixelRatio)));
    // The drawing is read through Qt's SVG image plug-in, which is loaded
    // only when a picture is first drawn at a ratio other than 100 %; at
    // 100 % the ready bitmaps serve, so starting the program loads no SVG
    // code at all.
    QImage drawing;
    if (QFile::exists(resourcePath(info))) {
        QImageReader reader(resourcePath(info), "svg");
        reader.setAutoDetectImageFormat(false);
        reader.setScaledSize(pixels);
        drawing = reader.read();
    }
    QPixmap pixmap(pixels);
    // An opaque picture starts white under its own background, so that not
    // even an anti-aliased edge lets the screen show through.
    pixmap.fill(info.transparent ? QColor(Qt::transparent) : QColor(Qt::white));
    QPainter painter(&pixmap);
    if (!drawing.isNull()) {
        painter.drawImage(QPoint(0, 0), drawing);
    } else {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(devicePixelRatio, devicePixelRatio);
        paintStandIn(painter, logicalSize, info.transparent);
    }
    painter.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

}  // namespace

const PictureInfo &pictureInfo(PictureId id)
{
    return kPictureInfos[static_cast<int>(id)];
}

std::optional<PictureId> pictureNamed(std::string_view name)
{
    for (const PictureInfo &info : kPictureInfos) {
        if (name == std::string_view(info.name))
            return info.id;
    }
    return std::nullopt;
}

QPixmap pictureFromDrawing(PictureId id, qreal devicePixelRatio, int iconSize)
{
    const PictureInfo &info = pictureInfo(id);
    if (devicePixelRatio <= 0)
        devicePixelRatio = 1.0;
    const bool icon = info.kind == PictureKind::Icon && iconSize > 0;
    return draw(info, devicePixelRatio, icon ? QSize(iconSize, iconSize) : info.size());
}

QPixmap picture(PictureId id, qreal devicePixelRatio, int iconSize)
{
    const PictureInfo &info = pictureInfo(id);
    if (devicePixelRatio <= 0)
        devicePixelRatio = 1.0;
    if (info.kind != PictureKind::Icon || iconSize <= 0)
        iconSize = 0;
    const CacheKey key{id, devicePixelRatio, iconSize};
    auto found = cache().constFind(key);
    if (found != cache().constEnd())
        return *found;
    const QSize logical = iconSize > 0 ? QSize(iconSize, iconSize) : info.size();
    // At 100 % the ready bitmap saves parsing and drawing the SVG; other
    // ratios are drawn, so a scaled display stays sharp.
    QPixmap pixmap;
    if (devicePixelRatio == 1.0) {
        // Told the format, and without guessing it, the reader goes straight
        // to Qt's own PNG decoder instead of first loading every image
        // format plug-in to ask whether it reads PNG.
        QImageReader reader(bitmapPath(info, iconSize), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage bitmap = reader.read();
        if (bitmap.size() == logical)
            pixmap = QPixmap::fromImage(bitmap);
    }
    if (pixmap.isNull())
        pixmap = draw(info, devicePixelRatio, logical);
    cache().insert(key, pixmap);
    return pixmap;
}

QIcon pictureIcon(PictureId id)
{
    QIcon icon;
    for (int size : {16, 32})
        icon.addPixmap(picture(id, 1.0, size));
    return icon;
}

bool hasDrawing(PictureId id)
{
    return QFile::exists(resourcePath(pictureInfo(id)));
}

}  // namespace tobbelwerk
