// tobbelwerk-artc: the build-time picture tool.
//
//   tobbelwerk-artc compose <scene> <out.svg> <icon-set-root>
//       Composes one scene into a self-contained SVG drawing.
//   tobbelwerk-artc bitmaps <in.svg> <out-dir>
//       Draws one drawing at 100 % into <out-dir>/<name>.png at its own
//       pixel size, and an icon also into <name>-16.png: the program shows
//       these on displays without scaling instead of drawing the SVG.
//   tobbelwerk-artc recording <in.svg> <out.qpic>
//       Records the drawing's painting commands at its own pixel size into a
//       QPicture file: the worksheet replays it onto paper as vectors
//       without the program linking the SVG library.
//   tobbelwerk-artc review <svg-dir> <out-dir>
//       Writes the contact sheet and one sheet per theme as PNG files.
//   tobbelwerk-artc preview <svg-dir> <out.png> <name-prefix>...
//       Writes one sheet of the pictures whose names start with a prefix.
//   tobbelwerk-artc icon <in.svg> <out.ico>
//       Writes a Windows icon file with the drawing at 16, 24, 32, 48 and 256
//       pixels (each drawn afresh, stored as PNG inside the icon file).

#include "review.h"
#include "scene.h"

#include "themes/picturelist.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTextStream>

namespace {

struct Listed {
    const char *name;
    int width;
    int height;
    bool transparent;
    bool word;
    bool icon;
};

const Listed kListed[] = {
#define ARTC_LISTED(id, name, w, h, transparent, kind)                                                                 \
    {name,                                                                                                             \
     w,                                                                                                                \
     h,                                                                                                                \
     transparent,                                                                                                      \
     QLatin1String(#kind) == QLatin1String("Word"),                                                                    \
     QLatin1String(#kind) == QLatin1String("Icon")},
    TOBBELWERK_PICTURES(ARTC_LISTED)
#undef ARTC_LISTED
};

// Checks a scene against the program's picture list: same size, background
// matching the transparency, and no lettering on word pictures (the child
// has to read the picture, not the word).
bool checkAgainstList(const artc::Scene &scene, QString &error)
{
    for (const Listed &l : kListed) {
        if (scene.name != QLatin1String(l.name))
            continue;
        if (scene.width != l.width || scene.height != l.height) {
            error = QStringLiteral("%1: size %2 x %3, the program shows it at %4 x %5")
                        .arg(scene.name)
                        .arg(scene.width)
                        .arg(scene.height)
                        .arg(l.width)
                        .arg(l.height);
            return false;
        }
        if (l.transparent != (scene.background == u"transparent")) {
            error = QStringLiteral("%1: background must be %2")
                        .arg(scene.name, l.transparent ? QStringLiteral("transparent") : QStringLiteral("opaque"));
            return false;
        }
        for (const artc::Piece &p : scene.pieces) {
            if (l.word && p.kind == u"text") {
                error = QStringLiteral("%1.scene:%2: no text on word pictures").arg(scene.name).arg(p.line);
                return false;
            }
        }
        return true;
    }
    error = QStringLiteral("%1: not a picture of the program (see src/themes/picturelist.h)").arg(scene.name);
    return false;
}

int compose(const QString &scenePath, const QString &outPath, const QString &iconRoot)
{
    QTextStream err(stderr);
    artc::Scene scene;
    QString error;
    if (!artc::readScene(scenePath, scene, error) || !checkAgainstList(scene, error)) {
        err << error << "\n";
        return 1;
    }
    artc::IconSets icons(iconRoot);
    QByteArray svg;
    if (!artc::composeSvg(scene, icons, svg, error)) {
        err << error << "\n";
        return 1;
    }
    QSvgRenderer check(svg);
    if (!check.isValid()) {
        err << scenePath << ": the composed drawing does not load\n";
        return 1;
    }
    QSaveFile out(outPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(svg) != svg.size() || !out.commit()) {
        err << "cannot write " << outPath << "\n";
        return 1;
    }
    return 0;
}

// Draws the drawing exactly as the program's picture catalogue does at a
// device pixel ratio of 1 (src/themes/pictures.cpp): an opaque picture on
// white in the display's opaque format, a transparent one on nothing, with
// the same render hints, so the bitmap holds the same pixels.
QImage drawAt100(QSvgRenderer &renderer, QSize pixels, bool transparent)
{
    QImage image(pixels, transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image.fill(transparent ? QColor(Qt::transparent) : QColor(Qt::white));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    painter.end();
    return image;
}

int bitmaps(const QString &svgPath, const QString &outDir)
{
    QTextStream err(stderr);
    const QString name = QFileInfo(svgPath).completeBaseName();
    const Listed *listed = nullptr;
    for (const Listed &l : kListed) {
        if (name == QLatin1String(l.name))
            listed = &l;
    }
    if (!listed) {
        err << name << ": not a picture of the program (see src/themes/picturelist.h)\n";
        return 1;
    }
    QSvgRenderer renderer;
    if (!renderer.load(svgPath)) {
        err << svgPath << ": the drawing does not load\n";
        return 1;
    }
    QList<std::pair<QSize, QString>> outputs{{QSize(listed->width, listed->height), name}};
    if (listed->icon)
        outputs.append({QSize(16, 16), name + QStringLiteral("-16")});
    for (const auto &[pixels, base] : outputs) {
        const QString outPath = outDir + u'/' + base + QStringLiteral(".png");
        QSaveFile out(outPath);
        if (!out.open(QIODevice::WriteOnly) || !drawAt100(renderer, pixels, listed->transparent).save(&out, "PNG")
            || !out.commit()) {
            err << "cannot write " << outPath << "\n";
            return 1;
        }
    }
    return 0;
}

// An .ico file: a six-byte header, a 16-byte entry per image, then the
// images, here each a PNG file (which every Windows since Vista reads).
int windowsIcon(const QString &svgPath, const QString &outPath)
{
    QTextStream err(stderr);
    QSvgRenderer renderer;
    if (!renderer.load(svgPath)) {
        err << svgPath << ": the drawing does not load\n";
        return 1;
    }
    const QList<int> sizes{16, 24, 32, 48, 256};
    QList<QByteArray> images;
    for (int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!drawAt100(renderer, QSize(size, size), true).save(&buffer, "PNG")) {
            err << "cannot draw the icon at " << size << " pixels\n";
            return 1;
        }
        images << png;
    }
    QByteArray ico;
    QDataStream stream(&ico, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::LittleEndian);
    stream << quint16(0) << quint16(1) << quint16(images.size());
    quint32 offset = quint32(6 + 16 * images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const int size = sizes[i];
        // A side of 256 is written as 0.
        stream << quint8(size == 256 ? 0 : size) << quint8(size == 256 ? 0 : size) << quint8(0) << quint8(0)
               << quint16(1) << quint16(32) << quint32(images[i].size()) << offset;
        offset += quint32(images[i].size());
    }
    for (const QByteArray &png : images)
        stream.writeRawData(png.constData(), int(png.size()));
    QSaveFile out(outPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(ico) != ico.size() || !out.commit()) {
        err << "cannot write " << outPath << "\n";
        return 1;
    }
    return 0;
}

int recording(const QString &svgPath, const QString &outPath)
{
    QTextStream err(stderr);
    QSvgRenderer renderer;
    if (!renderer.load(svgPath)) {
        err << svgPath << ": the drawing does not load\n";
        return 1;
    }
    const QSize size = renderer.defaultSize();
    QPicture recorded;
    recorded.setBoundingRect(QRect(QPoint(0, 0), size));
    QPainter painter(&recorded);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    // The painter may widen the bounding rectangle to everything it
    // touched; the picture's own rectangle is what it is placed by.
    recorded.setBoundingRect(QRect(QPoint(0, 0), size));
    QSaveFile out(outPath);
    if (!out.open(QIODevice::WriteOnly) || !recorded.save(&out) || !out.commit()) {
        err << "cannot write " << outPath << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    // Sheets draw text, which needs a GUI application; no window is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == u"compose")
        return compose(args[2], args[3], args[4]);
    if (args.size() == 4 && args[1] == u"bitmaps")
        return bitmaps(args[2], args[3]);
    if (args.size() == 4 && args[1] == u"recording")
        return recording(args[2], args[3]);
    if (args.size() == 4 && args[1] == u"icon")
        return windowsIcon(args[2], args[3]);
    if (args.size() == 4 && args[1] == u"review")
        return artc::writeReviewSheets(args[2], args[3]);
    if (args.size() >= 5 && args[1] == u"preview")
        return artc::writePreview(args[2], args[3], args.mid(4));
    QTextStream(stderr) << "usage: tobbelwerk-artc compose <scene> <out.svg> <icon-set-root>\n"
                           "       tobbelwerk-artc bitmaps <in.svg> <out-dir>\n"
                           "       tobbelwerk-artc icon <in.svg> <out.ico>\n"
                           "       tobbelwerk-artc recording <in.svg> <out.qpic>\n"
                           "       tobbelwerk-artc review <svg-dir> <out-dir>\n"
                           "       tobbelwerk-artc preview <svg-dir> <out.png> <name-prefix>...\n";
    return 2;
}
