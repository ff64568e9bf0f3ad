// tobbelwerk-artc: the build-time picture tool.
//
//   tobbelwerk-artc compose <scene> <out.svg> <icon-set-root>
//       Composes one scene into a self-contained SVG drawing.
//   tobbelwerk-artc review <svg-dir> <out-dir>
//       Writes the contact sheet and one sheet per theme as PNG files.
//   tobbelwerk-artc preview <svg-dir> <out.png> <name-prefix>...
//       Writes one sheet of the pictures whose names start with a prefix.

#include "review.h"
#include "scene.h"

#include "themes/picturelist.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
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
};

const Listed kListed[] = {
#define ARTC_LISTED(id, name, w, h, transparent, kind) {name, w, h, transparent, QLatin1String(#kind) == QLatin1String("Word")},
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
                        .arg(scene.name).arg(scene.width).arg(scene.height).arg(l.width).arg(l.height);
            return false;
        }
        if (l.transparent != (scene.background == u"transparent")) {
            error = QStringLiteral("%1: background must be %2").arg(scene.name,
                l.transparent ? QStringLiteral("transparent") : QStringLiteral("opaque"));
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

}  // namespace

int main(int argc, char *argv[])
{
    // Sheets draw text, which needs a GUI application; no window is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == u"compose")
        return compose(args[2], args[3], args[4]);
    if (args.size() == 4 && args[1] == u"review")
        return artc::writeReviewSheets(args[2], args[3]);
    if (args.size() >= 5 && args[1] == u"preview")
        return artc::writePreview(args[2], args[3], args.mid(4));
    QTextStream(stderr) << "usage: tobbelwerk-artc compose <scene> <out.svg> <icon-set-root>\n"
                           "       tobbelwerk-artc review <svg-dir> <out-dir>\n"
                           "       tobbelwerk-artc preview <svg-dir> <out.png> <name-prefix>...\n";
    return 2;
}
