#pragma once
// A scene is the source of one picture: a canvas size, a background and a
// list of pieces (icons from an icon set and simple shapes), drawn in order.
// The text format is described in art/README.md.

#include <QColor>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace artc {

struct Piece {
    QString kind;                     // icon, rect, ellipse, circle, path, polygon, line, text
    QList<double> numbers;            // positional numbers in picture pixels
    QString icon;                     // "set:name" for icons
    QString text;                     // text pieces only
    QHash<QString, QString> options;  // fill=, stroke=, width=, radius=, rotate=, opacity=, d=, points=, flip
    int line = 0;
};

struct Scene {
    QString name;
    int width = 0;
    int height = 0;
    QString background = QStringLiteral("transparent");  // transparent, a colour or "gradient A B"
    QList<Piece> pieces;
};

// Reads a scene file; on failure returns false and sets `error`
// ("file:line: what").
bool readScene(const QString &path, Scene &scene, QString &error);

// The icon sets, loaded on first use from <root>/<set>/icons.json.
class IconSets
{
public:
    explicit IconSets(QString root) : m_root(std::move(root)) {}
    struct Icon {
        QString body;
        double left = 0, top = 0, width = 0, height = 0;
        bool hFlip = false;
        bool valid = false;
    };
    Icon icon(const QString &setAndName, QString &error);

private:
    QString m_root;
    QHash<QString, QJsonObject> m_sets;
};

// The self-contained SVG document of a scene.
bool composeSvg(const Scene &scene, IconSets &icons, QByteArray &svg, QString &error);

}  // namespace artc
