#include "traceletters.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tobbelwerk {

namespace {

// The single-line letters, written as a child is taught to write them: the
// strokes in their order, each from where the pen goes down.
//
// Units: y is 0 on the base line, 1 on the x-height line, 1.5 at the top of
// an ascender ("l") and -0.5 at the bottom of a descender ("p"), each on the
// middle of the stroke; these levels are moved onto the font's own. x only
// matters in proportion: each letter is stretched to the font's ink box.
//   M x y                    pen down at (x, y)
//   L x y                    line to (x, y)
//   A cx cy r start sweep    circular arc; angles in degrees, 0 to the
//                            right, 90 up, a positive sweep anticlockwise
//   E cx cy rx ry start sweep  the same on an ellipse
//   D x y                    a dot (i, j)
// An arc that does not follow a line or point begins a stroke of its own.
struct LetterStrokes {
    char letter;
    const char *strokes;
};

// clang-format off
constexpr LetterStrokes kLetters[] = {
    {'a', "A 0.5 0.5 0.5 45 360  M 1 1 L 1 0"},
    {'b', "M 0 1.5 L 0 0  M 0 0.5 A 0.5 0.5 0.5 180 -360"},
    {'c', "A 0.5 0.5 0.5 45 270"},
    {'d', "A 0.5 0.5 0.5 45 360  M 1 1.5 L 1 0"},
    {'e', "M 0 0.5 L 1 0.5 A 0.5 0.5 0.5 0 310"},
    {'f', "A 0.65 1.2 0.3 45 135 L 0.35 0  M 0 1 L 0.75 1"},
    {'g', "A 0.5 0.5 0.5 45 360  M 1 1 L 1 -0.2 A 0.7 -0.2 0.3 0 -150"},
    {'h', "M 0 1.5 L 0 0  M 0 0.5 A 0.5 0.5 0.5 180 -180 L 1 0"},
    {'i', "M 0 1 L 0 0  D 0 1.4"},
    {'j', "M 0.5 1 L 0.5 -0.2 A 0.2 -0.2 0.3 0 -150  D 0.5 1.4"},
    {'k', "M 0 1.5 L 0 0  M 0.8 1 L 0 0.35 L 0.85 0"},
    {'l', "M 0 1.5 L 0 0"},
    {'m', "M 0 1 L 0 0  M 0 0.7 A 0.3 0.7 0.3 180 -180 L 0.6 0  M 0.6 0.7 A 0.9 0.7 0.3 180 -180 L 1.2 0"},
    {'n', "M 0 1 L 0 0  M 0 0.5 A 0.5 0.5 0.5 180 -180 L 1 0"},
    {'o', "A 0.5 0.5 0.5 60 360"},
    {'p', "M 0 1 L 0 -0.5  M 0 0.5 A 0.5 0.5 0.5 180 -360"},
    {'q', "A 0.5 0.5 0.5 45 360  M 1 1 L 1 -0.5"},
    {'r', "M 0 1 L 0 0  M 0 0.55 A 0.45 0.55 0.45 180 -130"},
    {'s', "E 0.4 0.75 0.4 0.25 30 240 E 0.4 0.25 0.4 0.25 90 -240"},
    {'t', "M 0.3 1.3 L 0.3 0  M 0 1 L 0.6 1"},
    {'u', "M 0 1 L 0 0.5 A 0.5 0.5 0.5 180 180 L 1 1  M 1 1 L 1 0"},
    {'v', "M 0 1 L 0.5 0 L 1 1"},
    {'w', "M 0 1 L 0.35 0 L 0.7 1 L 1.05 0 L 1.4 1"},
    {'x', "M 0 1 L 1 0  M 1 1 L 0 0"},
    {'y', "M 0 1 L 0.5 0  M 1 1 L 0.25 -0.5"},
    {'z', "M 0 1 L 1 1 L 0 0 L 1 0"},
};
// clang-format on

// A letter in table units, read from its strokes: polylines (arcs in steps
// of at most 6 degrees, fine enough for dots a few millimetres apart).
struct Skeleton {
    QList<QList<QPointF>> strokes;
    QList<QPointF> dots;
    qreal left = 0;
    qreal right = 0;
};

Skeleton parse(const char *text)
{
    Skeleton skeleton;
    const QStringList tokens = QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
    qsizetype at = 0;
    auto number = [&] { return at < tokens.size() ? tokens[at++].toDouble() : 0.0; };
    QList<QPointF> *stroke = nullptr;
    auto begin = [&](QPointF p) {
        skeleton.strokes.append({p});
        stroke = &skeleton.strokes.last();
    };
    while (at < tokens.size()) {
        const QString command = tokens[at++];
        if (command == u"M") {
            const qreal x = number();
            begin({x, number()});
        } else if (command == u"L") {
            const qreal x = number();
            const QPointF p(x, number());
            if (stroke)
                stroke->append(p);
            else
                begin(p);
        } else if (command == u"D") {
            const qreal x = number();
            skeleton.dots.append({x, number()});
            stroke = nullptr;
        } else if (command == u"A" || command == u"E") {
            const qreal cx = number();
            const qreal cy = number();
            const qreal rx = number();
            const qreal ry = command == u"E" ? number() : rx;
            const qreal start = number();
            const qreal sweep = number();
            const int steps = std::max(2, int(std::ceil(std::abs(sweep) / 6.0)));
            for (int i = 0; i <= steps; ++i) {
                const qreal angle = (start + sweep * i / steps) * std::numbers::pi / 180.0;
                const QPointF p(cx + rx * std::cos(angle), cy + ry * std::sin(angle));
                if (!stroke)
                    begin(p);
                else if (i > 0 || stroke->last() != p)
                    stroke->append(p);
            }
        }
    }
    bool first = true;
    auto extend = [&](QPointF p) {
        skeleton.left = first ? p.x() : std::min(skeleton.left, p.x());
        skeleton.right = first ? p.x() : std::max(skeleton.right, p.x());
        first = false;
    };
    for (const QList<QPointF> &s : std::as_const(skeleton.strokes))
        std::for_each(s.begin(), s.end(), extend);
    std::for_each(skeleton.dots.begin(), skeleton.dots.end(), extend);
    return skeleton;
}

const Skeleton *skeletonOf(QChar letter)
{
    static const QHash<QChar, Skeleton> skeletons = [] {
        QHash<QChar, Skeleton> all;
        for (const LetterStrokes &entry : kLetters)
            all.insert(QChar::fromLatin1(entry.letter), parse(entry.strokes));
        return all;
    }();
    const auto found = skeletons.constFind(letter);
    return found == skeletons.constEnd() ? nullptr : &*found;
}

// The font's levels, in its units above the base line, and its stroke width.
struct Levels {
    qreal stem;
    qreal xHeight;
    qreal ascender;
    qreal descender;  // depth below the base line, positive

    // Height above the base line of the middle of a stroke at table level y.
    qreal height(qreal y) const
    {
        if (y > 1)
            return xHeight - stem / 2 + (y - 1) / 0.5 * (ascender - xHeight);
        if (y < 0)
            return stem / 2 + y / 0.5 * descender;
        return stem / 2 + y * (xHeight - stem);
    }
};

// Points along the polyline from its start to its end, evenly spaced and
// about `spacing` apart.
QList<QPointF> evenlyAlong(const QPolygonF &line, qreal spacing)
{
    qreal length = 0;
    for (qsizetype i = 1; i < line.size(); ++i)
        length += QLineF(line[i - 1], line[i]).length();
    if (line.isEmpty())
        return {};
    const int gaps = std::max(1, int(std::lround(length / spacing)));
    const qreal step = length / gaps;
    QList<QPointF> points{line.first()};
    qreal next = step;
    qreal walked = 0;
    for (qsizetype i = 1; i < line.size() && points.size() <= gaps; ++i) {
        const QLineF segment(line[i - 1], line[i]);
        const qreal segmentLength = segment.length();
        while (points.size() <= gaps && next <= walked + segmentLength + 1e-9 && segmentLength > 0) {
            points.append(segment.pointAt(std::min(1.0, (next - walked) / segmentLength)));
            next += step;
        }
        walked += segmentLength;
    }
    if (points.size() <= gaps)
        points.append(line.last());
    return points;
}

}  // namespace

bool hasTraceLetter(QChar letter)
{
    return skeletonOf(letter) != nullptr;
}

TraceLetters traceLetters(const QString &word, const QFont &font, qreal spacing)
{
    const QFontMetricsF metrics(font);
    const Levels levels{
        metrics.tightBoundingRect(QStringLiteral("l")).width(), -metrics.tightBoundingRect(QStringLiteral("x")).top(),
        -metrics.tightBoundingRect(QStringLiteral("l")).top(), metrics.tightBoundingRect(QStringLiteral("p")).bottom()};
    TraceLetters result;
    qreal origin = 0;
    for (const QChar letter : word) {
        const Skeleton *skeleton = skeletonOf(letter);
        if (skeleton) {
            const QRectF ink = metrics.tightBoundingRect(QString(letter)).translated(origin, 0);
            const qreal span = skeleton->right - skeleton->left;
            auto place = [&](QPointF p) {
                const qreal x = span > 0 ? ink.left() + levels.stem / 2
                                               + (p.x() - skeleton->left) / span * (ink.width() - levels.stem)
                                         : ink.center().x();
                return QPointF(x, -levels.height(p.y()));
            };
            QList<QPointF> letterDots;
            auto addDot = [&](QPointF p) {
                for (const QPointF &q : std::as_const(letterDots)) {
                    if (QLineF(p, q).length() < spacing / 2)
                        return;
                }
                letterDots.append(p);
            };
            for (const QList<QPointF> &stroke : skeleton->strokes) {
                QPolygonF line;
                for (const QPointF &p : stroke)
                    line.append(place(p));
                for (const QPointF &p : evenlyAlong(line, spacing))
                    addDot(p);
                result.strokes.append(line);
            }
            if (!skeleton->strokes.isEmpty())
                result.startPoints.append(place(skeleton->strokes.first().first()));
            for (const QPointF &dot : skeleton->dots)
                letterDots.append(place(dot));
            result.dots += letterDots;
        }
        origin += metrics.horizontalAdvance(letter);
    }
    return result;
}

}  // namespace tobbelwerk
