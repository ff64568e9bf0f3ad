/*
 * Reads a line-based scene description and turns it into one SVG document. readScene checks each
 * line while parsing it — size, background, and one piece per drawing command with its numbers,
 * key=value options and icon or text token — so composeSvg can read a piece's numbers by index
 * without checking them again. composeSvg then walks the pieces in file order, later ones painting
 * over earlier ones; icon pieces fetch their markup through IconSets, which reads each set's
 * icons.json the first time and keeps it. A Writer collects gradient definitions and element
 * markup apart, so all gradients end up in one defs block placed before the body.
 */
#include "scene.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTextStream>

#include <cmath>

namespace artc {

namespace {

// Splits a line on blanks; a double-quoted stretch (also after "key=") is
// one token without its quotes.
QStringList tokenize(const QString &line)
{
    // Example: 'text 10 20 12 fill="#a b" "hello world"' gives text, 10, 20, 12, fill=#a b and
    // hello world. A quote marks the token as present, so "" yields an empty token; a quote left
    // open runs to the end of the line.
    QStringList tokens;
    QString current;
    bool quoted = false;
    bool any = false;
    for (QChar c : line) {
        if (c == u'"') {
            quoted = !quoted;
            any = true;
        } else if (c.isSpace() && !quoted) {
            if (any)
                tokens << current;
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any)
        tokens << current;
    return tokens;
}

// Writes up to 7 significant digits and drops trailing zeros: 0.5 stays 0.5, 1.0 / 3 becomes
// 0.3333333. Values within 1e-9 of zero are written as 0 so forms such as -0 or 1e-12 do not reach
// the markup.
QString num(double v)
{
    if (std::abs(v) < 1e-9)
        return QStringLiteral("0");
    return QString::number(v, 'g', 7);
}

// Escapes <, >, & and double quotes, so a path, point list or text cannot end its attribute or
// element early.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Accepts "none" and whatever QColor takes as a colour name, such as #rgb, #rrggbb or named
// colours.
bool isColour(const QString &s)
{
    return s == u"none" || QColor::isValidColorName(s);
}

}  // namespace

// Parses line by line and stops at the first bad line with error set to "path:line: message",
// leaving scene partly filled. The scene's name is the file name without its last suffix, so
// "fam_ik.scene" gives fam_ik.
bool readScene(const QString &path, Scene &scene, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = path + QStringLiteral(": cannot open");
        return false;
    }
    scene.name = QFileInfo(path).completeBaseName();
    QTextStream in(&file);
    int lineNo = 0;
    // Captures lineNo by reference, so the message always names the line being parsed when fail is
    // called.
    auto fail = [&](const QString &what) {
        error = QStringLiteral("%1:%2: %3").arg(path).arg(lineNo).arg(what);
        return false;
    };
    while (!in.atEnd()) {
        QString line = in.readLine();
        ++lineNo;
        // Only whole lines are comments: "#" also starts a colour.
        if (line.trimmed().startsWith(u'#'))
            continue;
        // Blank lines give no tokens and are skipped like comments.
        const QStringList tokens = tokenize(line);
        if (tokens.isEmpty())
            continue;
        const QString &cmd = tokens.first();
        if (cmd == u"size") {
            if (tokens.size() != 3)
                return fail(QStringLiteral("size needs width and height"));
            // toInt yields 0 for a non-number, so "size x 10" is refused by the check below.
            scene.width = tokens[1].toInt();
            scene.height = tokens[2].toInt();
            if (scene.width <= 0 || scene.height <= 0)
                return fail(QStringLiteral("bad size"));
            continue;
        }
        if (cmd == u"background") {
            const QStringList rest = tokens.mid(1);
            // Three forms pass: the word transparent, one colour, or gradient followed by two
            // colours. The tokens are stored joined by single spaces, e.g. "gradient #fff #036",
            // which composeSvg turns back into a two-stop paint.
            if (rest == QStringList{QStringLiteral("transparent")} || (rest.size() == 1 && isColour(rest[0]))
                || (rest.size() == 3 && rest[0] == u"gradient" && isColour(rest[1]) && isColour(rest[2]))) {
                scene.background = rest.join(u' ');
                continue;
            }
            return fail(QStringLiteral("background is transparent, a colour or \"gradient TOP BOTTOM\""));
        }
        static const QStringList kinds = {QStringLiteral("icon"),    QStringLiteral("rect"), QStringLiteral("ellipse"),
                                          QStringLiteral("circle"),  QStringLiteral("line"), QStringLiteral("path"),
                                          QStringLiteral("polygon"), QStringLiteral("text")};
        if (!kinds.contains(cmd))
            return fail(QStringLiteral("unknown line \"%1\"").arg(cmd));
        Piece piece;
        piece.kind = cmd;
        piece.line = lineNo;
        // Each token is classified in this order: anything that parses as a number goes to
        // numbers; then key=value with the = not first; then the flip and flipv flags; then the
        // first set:name token of an icon; then the first free token of a text. Anything else
        // fails, including a second free token on a text line.
        for (qsizetype i = 1; i < tokens.size(); ++i) {
            const QString &t = tokens[i];
            const qsizetype eq = t.indexOf(u'=');
            bool isNumber = false;
            const double v = t.toDouble(&isNumber);
            if (isNumber) {
                piece.numbers << v;
            } else if (eq > 0) {
                piece.options.insert(t.left(eq), t.mid(eq + 1));
            } else if (t == u"flip" || t == u"flipv") {
                piece.options.insert(t, QStringLiteral("1"));
            } else if (cmd == u"icon" && piece.icon.isEmpty() && t.contains(u':')) {
                piece.icon = t;
            } else if (cmd == u"text" && piece.text.isEmpty()) {
                piece.text = t;
            } else {
                return fail(QStringLiteral("unexpected \"%1\"").arg(t));
            }
        }
        // Minimum counts: rect x y w h, ellipse cx cy rx ry, circle cx cy r, line x1 y1 x2 y2,
        // text x y size, icon x y width with height optional. composeSvg reads n[0] to n[3]
        // relying on these; extra numbers are kept but not used.
        static const QHash<QString, int> minNumbers = {{QStringLiteral("icon"), 3},    {QStringLiteral("rect"), 4},
                                                       {QStringLiteral("ellipse"), 4}, {QStringLiteral("circle"), 3},
                                                       {QStringLiteral("line"), 4},    {QStringLiteral("path"), 0},
                                                       {QStringLiteral("polygon"), 0}, {QStringLiteral("text"), 3}};
        if (piece.numbers.size() < minNumbers.value(cmd))
            return fail(QStringLiteral("%1 needs %2 numbers").arg(cmd).arg(minNumbers.value(cmd)));
        if (cmd == u"icon" && piece.icon.isEmpty())
            return fail(QStringLiteral("icon needs set:name"));
        if (cmd == u"path" && !piece.options.contains(QStringLiteral("d")))
            return fail(QStringLiteral("path needs d=\"...\""));
        if (cmd == u"polygon" && !piece.options.contains(QStringLiteral("points")))
            return fail(QStringLiteral("polygon needs points=\"x,y x,y ...\""));
        // fill and stroke may be one colour or stops joined by >, such as "#f00>#00f"; every stop
        // is checked here, so Writer::paint receives only checked colours from pieces.
        for (const QString &key : {QStringLiteral("fill"), QStringLiteral("stroke")}) {
            if (!piece.options.contains(key))
                continue;
            const QStringList parts = piece.options.value(key).split(u'>');
            for (const QString &p : parts) {
                if (!isColour(p))
                    return fail(QStringLiteral("bad colour \"%1\"").arg(p));
            }
        }
        scene.pieces << piece;
    }
    // A size line never leaves the width at 0 or below, so a width of 0 here means no size line
    // set it.
    if (scene.width == 0)
        return fail(QStringLiteral("no size line"));
    return true;
}

// Looks up "set:name" under the root. Each set's <root>/<set>/icons.json is read the first time
// the set is asked for and kept in m_sets for later calls. On failure it sets error and returns
// without marking the result valid, which composeSvg checks.
IconSets::Icon IconSets::icon(const QString &setAndName, QString &error)
{
    Icon result;
    const qsizetype colon = setAndName.indexOf(u':');
    const QString set = setAndName.left(colon);
    QString name = setAndName.mid(colon + 1);
    if (!m_sets.contains(set)) {
        QFile file(m_root + u'/' + set + QStringLiteral("/icons.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("icon set \"%1\" not found in %2").arg(set, m_root);
            return result;
        }
        // A file that is not valid JSON gives an empty object, so the failure surfaces later as
        // "no icon" for that name.
        m_sets.insert(set, QJsonDocument::fromJson(file.readAll()).object());
    }
    const QJsonObject &root = m_sets[set];
    const QJsonObject icons = root.value(QStringLiteral("icons")).toObject();
    const QJsonObject aliases = root.value(QStringLiteral("aliases")).toObject();
    bool flip = false;
    // Aliases are followed for at most 4 steps, each one toggling flip when it sets hFlip: an
    // alias with hFlip true whose parent is a real icon yields that icon mirrored. A longer chain
    // or a loop ends on a name that is not an icon and is reported as missing.
    for (int depth = 0; depth < 4 && !icons.contains(name) && aliases.contains(name); ++depth) {
        const QJsonObject alias = aliases.value(name).toObject();
        flip ^= alias.value(QStringLiteral("hFlip")).toBool();
        name = alias.value(QStringLiteral("parent")).toString();
    }
    if (!icons.contains(name)) {
        error = QStringLiteral("no icon \"%1\"").arg(setAndName);
        return result;
    }
    const QJsonObject data = icons.value(name).toObject();
    // Each dimension comes from the icon itself, else from the set's top-level value, else the
    // fallback: 0 for left and top, 16 for width and height.
    auto dimension = [&](const char *key, double fallback) {
        const QString k = QString::fromLatin1(key);
        if (data.contains(k))
            return data.value(k).toDouble();
        return root.value(k).toDouble(fallback);
    };
    result.body = data.value(QStringLiteral("body")).toString();
    result.left = dimension("left", 0);
    result.top = dimension("top", 0);
    result.width = dimension("width", 16);
    result.height = dimension("height", 16);
    // The icon's own hFlip is combined by XOR as well, so an alias flip and an icon flip cancel
    // each other.
    result.hFlip = flip ^ data.value(QStringLiteral("hFlip")).toBool();
    result.valid = true;
    return result;
}

namespace {

// Every id of one piece gets the piece's own prefix, so that two pieces that
// both define "a" do not paint each other's gradients.
QString prefixIds(QString body, const QString &prefix)
{
    // Example for piece 3: id="a" becomes id="p3-a", url(#a) becomes url(#p3-a) and href="#a"
    // becomes href="#p3-a", so the references still meet their renamed targets.
    static const QRegularExpression id(QStringLiteral(R"(\bid="([^"]+)\")"));
    static const QRegularExpression url(QStringLiteral(R"(url\(#([^)]+)\))"));
    static const QRegularExpression href(QStringLiteral(R"(href="#([^"]+)\")"));
    body.replace(id, QStringLiteral("id=\"%1\\1\"").arg(prefix));
    body.replace(url, QStringLiteral("url(#%1\\1)").arg(prefix));
    body.replace(href, QStringLiteral("href=\"#%1\\1\"").arg(prefix));
    return body;
}

class Writer
{
public:
    // defs gathers gradient definitions and body the shapes; composeSvg places defs first.
    // gradients numbers ids grad1, grad2 and so on within one document, and these cannot match
    // icon ids, which all start with p<index>-.
    QString defs;
    QString body;
    int gradients = 0;

    // A paint value: a colour, or "A>B" for a top-to-bottom gradient across
    // the piece.
    QString paint(const QString &value)
    {
        // A single value is returned unchanged. With stops each gets an even offset: "#f00>#00f"
        // gives 0 and 1, three stops give 0, 0.5 and 1. x2 = 0, y2 = 1 in the gradient's default
        // bounding-box units runs it from the shape's top to its bottom.
        const QStringList parts = value.split(u'>');
        if (parts.size() == 1)
            return value;
        const QString id = QStringLiteral("grad%1").arg(++gradients);
        defs += QStringLiteral("<linearGradient id=\"%1\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">").arg(id);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            defs += QStringLiteral("<stop offset=\"%1\" stop-color=\"%2\"/>")
                        .arg(num(double(i) / double(parts.size() - 1)), parts[i]);
        }
        defs += QStringLiteral("</linearGradient>");
        return QStringLiteral("url(#%1)").arg(id);
    }

    // defaultFill differs by kind: black for shapes and text, none for lines. stroke-width is
    // taken from the width option as written, default 1, and only when a stroke is given; strokes
    // get round caps and joins.
    QString style(const Piece &p, const QString &defaultFill)
    {
        QString s;
        s += QStringLiteral(" fill=\"%1\"").arg(paint(p.options.value(QStringLiteral("fill"), defaultFill)));
        if (p.options.contains(QStringLiteral("stroke"))) {
            s += QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"")
                     .arg(paint(p.options.value(QStringLiteral("stroke"))),
                          p.options.value(QStringLiteral("width"), QStringLiteral("1")));
        }
        if (p.options.contains(QStringLiteral("opacity")))
            s += QStringLiteral(" opacity=\"%1\"").arg(p.options.value(QStringLiteral("opacity")));
        return s;
    }
};

// "rotate(deg cx cy)" for a piece that asks to be turned about (cx, cy);
// "rotate=deg" turns about the given centre, "rotate=deg,x,y" about (x, y).
QString rotation(const Piece &p, double cx, double cy)
{
    // Example: a rect at 10 20 sized 40 60 with rotate=30 gives rotate(30 30 50); rotate=30,0,0
    // gives rotate(30 0 0). A value with two parts is taken as the angle alone.
    if (!p.options.contains(QStringLiteral("rotate")))
        return {};
    const QStringList parts = p.options.value(QStringLiteral("rotate")).split(u',');
    if (parts.size() == 3) {
        cx = parts[1].toDouble();
        cy = parts[2].toDouble();
    }
    return QStringLiteral(" transform=\"rotate(%1 %2 %3)\"").arg(num(parts[0].toDouble()), num(cx), num(cy));
}

}  // namespace

// Returns false only when an icon cannot be found or a recolor pair is malformed, with error
// naming the piece's line; otherwise svg receives the whole document as UTF-8.
bool composeSvg(const Scene &scene, IconSets &icons, QByteArray &svg, QString &error)
{
    Writer w;
    const QString W = num(scene.width);
    const QString H = num(scene.height);
    // "gradient #fff #036" loses its first 9 characters and its space becomes >, so paint gets
    // "#fff>#036" and the full-size rect fills with that gradient; a transparent background adds
    // no rect.
    if (scene.background != u"transparent") {
        QString fill = scene.background;
        if (fill.startsWith(QStringLiteral("gradient ")))
            fill = w.paint(fill.mid(9).replace(u' ', u'>'));
        w.body += QStringLiteral("<rect x=\"0\" y=\"0\" width=\"%1\" height=\"%2\" fill=\"%3\"/>\n").arg(W, H, fill);
    }
    // Counts pieces from 1; the index gives each icon its own id prefix p1-, p2- and so on.
    int index = 0;
    for (const Piece &p : scene.pieces) {
        ++index;
        const QList<double> &n = p.numbers;
        auto fail = [&](const QString &what) {
            error = QStringLiteral("%1.scene:%2: %3").arg(scene.name).arg(p.line).arg(what);
            return false;
        };
        if (p.kind == u"icon") {
            IconSets::Icon icon = icons.icon(p.icon, error);
            if (!icon.valid)
                return fail(error);
            const double x = n[0];
            const double y = n[1];
            const double width = n[2];
            // Without a height the icon keeps its proportions: a 24 x 16 icon placed 48 wide gets
            // height 48 * 16 / 24 = 32.
            const double height = n.size() > 3 ? n[3] : width * icon.height / icon.width;
            double sx = width / icon.width;
            double sy = height / icon.height;
            double tx = x;
            double ty = y;
            // Mirrored when exactly one of the icon and the piece asks for it. The negative scale
            // mirrors about x = 0, so tx moves it back: x 10, width 48, icon 24 wide gives sx -2
            // and tx 58, putting icon x 0 at 58 and x 24 at 10.
            if (icon.hFlip != p.options.contains(QStringLiteral("flip"))) {
                sx = -sx;
                tx = x + width;
            }
            if (p.options.contains(QStringLiteral("flipv"))) {
                sy = -sy;
                ty = y + height;
            }
            QString transform;
            // Placed first in the list, the rotation acts on the already placed icon, turning it
            // about the centre of its box unless a centre is given.
            if (p.options.contains(QStringLiteral("rotate"))) {
                const QStringList parts = p.options.value(QStringLiteral("rotate")).split(u',');
                const double cx = parts.size() == 3 ? parts[1].toDouble() : x + width / 2;
                const double cy = parts.size() == 3 ? parts[2].toDouble() : y + height / 2;
                transform += QStringLiteral("rotate(%1 %2 %3) ").arg(num(parts[0].toDouble()), num(cx), num(cy));
            }
            // Read right to left: translate(-left, -top) moves the icon's own origin to 0, scale
            // fits it to width and height, and the last translate puts it at its place.
            transform += QStringLiteral("translate(%1 %2) scale(%3 %4) translate(%5 %6)")
                             .arg(num(tx), num(ty), num(sx), num(sy), num(-icon.left), num(-icon.top));
            QString opacity;
            if (p.options.contains(QStringLiteral("opacity")))
                opacity = QStringLiteral(" opacity=\"%1\"").arg(p.options.value(QStringLiteral("opacity")));
            QString body = icon.body;
            // recolor="#old=#new,#old=#new" swaps colours of the icon.
            const QStringList swaps = p.options.value(QStringLiteral("recolor")).split(u',', Qt::SkipEmptyParts);
            for (const QString &swap : swaps) {
                const QStringList pair = swap.split(u'=');
                if (pair.size() != 2 || !isColour(pair[1]))
                    return fail(QStringLiteral("recolor wants #old=#new pairs"));
                // Only quoted values exactly equal to the old colour change, ignoring case: with
                // recolor="#000=#f00", fill="#000" becomes fill="#f00" but "#0000ff" is left
                // alone.
                body.replace(QStringLiteral("\"%1\"").arg(pair[0]), QStringLiteral("\"%1\"").arg(pair[1]),
                             Qt::CaseInsensitive);
            }
            // The ids are prefixed so two icons that define the same id keep their own gradients
            // and clips.
            w.body += QStringLiteral("<g transform=\"%1\"%2>%3</g>\n")
                          .arg(transform, opacity, prefixIds(body, QStringLiteral("p%1-").arg(index)));
        } else if (p.kind == u"rect") {
            const QString radius = p.options.value(QStringLiteral("radius"), QStringLiteral("0"));
            w.body += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" ry=\"%5\"%6%7/>\n")
                          .arg(num(n[0]), num(n[1]), num(n[2]), num(n[3]), radius, w.style(p, QStringLiteral("black")),
                               rotation(p, n[0] + n[2] / 2, n[1] + n[3] / 2));
        } else if (p.kind == u"ellipse" || p.kind == u"circle") {
            // A circle's third number is its radius and serves as both rx and ry.
            const double ry = p.kind == u"circle" ? n[2] : n[3];
            w.body += QStringLiteral("<ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\"%5%6/>\n")
                          .arg(num(n[0]), num(n[1]), num(n[2]), num(ry), w.style(p, QStringLiteral("black")),
                               rotation(p, n[0], n[1]));
        } else if (p.kind == u"line") {
            // Copied so a default black stroke can be added without touching the scene; the fill
            // is none since a line has no area.
            Piece stroked = p;
            if (!stroked.options.contains(QStringLiteral("stroke")))
                stroked.options.insert(QStringLiteral("stroke"), QStringLiteral("black"));
            w.body += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"%5/>\n")
                          .arg(num(n[0]), num(n[1]), num(n[2]), num(n[3]), w.style(stroked, QStringLiteral("none")));
        } else if (p.kind == u"path") {
            // Paths and polygons have no natural centre, so rotate=deg alone turns them about the
            // origin; rotate=deg,x,y names a centre.
            w.body += QStringLiteral("<path d=\"%1\"%2%3/>\n")
                          .arg(escaped(p.options.value(QStringLiteral("d"))), w.style(p, QStringLiteral("black")),
                               rotation(p, 0, 0));
        } else if (p.kind == u"polygon") {
            w.body += QStringLiteral("<polygon points=\"%1\"%2%3/>\n")
                          .arg(escaped(p.options.value(QStringLiteral("points"))), w.style(p, QStringLiteral("black")),
                               rotation(p, 0, 0));
        } else if (p.kind == u"text") {
            // Text is centred on x and bold unless anchor= or weight= say otherwise; y is the
            // baseline.
            const QString anchor = p.options.value(QStringLiteral("anchor"), QStringLiteral("middle"));
            const QString weight = p.options.value(QStringLiteral("weight"), QStringLiteral("bold"));
            w.body += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"%3\" font-family=\"sans-serif\" "
                                     "font-weight=\"%4\" text-anchor=\"%5\"%6%7>%8</text>\n")
                          .arg(num(n[0]), num(n[1]), num(n[2]), weight, anchor, w.style(p, QStringLiteral("black")),
                               rotation(p, n[0], n[1]), escaped(p.text));
        }
    }
    // Width, height and viewBox all equal the scene size, so one unit is one pixel when drawn at
    // 100 %; the Tiny 1.2 profile matches what QSvgRenderer reads.
    QString doc =
        QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                       "version=\"1.2\" baseProfile=\"tiny\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">\n")
            .arg(W, H);
    // Omitted when no gradient was made; when present it precedes the shapes that refer to it.
    if (!w.defs.isEmpty())
        doc += QStringLiteral("<defs>%1</defs>\n").arg(w.defs);
    doc += w.body;
    doc += QStringLiteral("</svg>\n");
    svg = doc.toUtf8();
    return true;
}

}  // namespace artc
