// tobbelwerk-icon: writes the application icon for the desktop menus, drawn
// from the same picture catalogue entry as the program's window icon (the
// wizard), at each size the icon theme asks for. The picture is a vector
// drawing, so every size is drawn afresh rather than scaled from 32 pixels.
//
// Usage: tobbelwerk-icon <output-dir> <icon-name> <size>...
// writes <output-dir>/<size>x<size>/apps/<icon-name>.png for each size.

#include "themes/pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Drawing needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: tobbelwerk-icon <output-dir> <icon-name> <size>...\n");
        return 2;
    }
    if (!tobbelwerk::hasDrawing(tobbelwerk::PictureId::Wizard)) {
        std::fprintf(stderr, "tobbelwerk-icon: the wizard drawing is not built into the program\n");
        return 1;
    }
    const QDir out(args.at(1));
    const QString name = args.at(2);
    constexpr int kDesignSize = 32;  // the wizard is a 32 x 32 icon

    for (qsizetype i = 3; i < args.size(); ++i) {
        bool ok = false;
        const int size = args.at(i).toInt(&ok);
        if (!ok || size <= 0) {
            std::fprintf(stderr, "tobbelwerk-icon: not a size: %s\n", qPrintable(args.at(i)));
            return 2;
        }
        // A device pixel ratio of size / 32 draws the 32-pixel icon with
        // exactly `size` pixels on each side.
        const qreal ratio = qreal(size) / kDesignSize;
        QImage image = tobbelwerk::picture(tobbelwerk::PictureId::Wizard, ratio, kDesignSize).toImage();
        image.setDevicePixelRatio(1.0);
        if (image.size() != QSize(size, size)) {
            std::fprintf(stderr, "tobbelwerk-icon: drew %dx%d for size %d\n", image.width(), image.height(), size);
            return 1;
        }
        const QString dir = QStringLiteral("%1x%1/apps").arg(size);
        if (!out.mkpath(dir)) {
            std::fprintf(stderr, "tobbelwerk-icon: cannot make %s\n", qPrintable(out.filePath(dir)));
            return 1;
        }
        const QString file = out.filePath(QStringLiteral("%1/%2.png").arg(dir, name));
        if (!image.save(file, "PNG")) {
            std::fprintf(stderr, "tobbelwerk-icon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
