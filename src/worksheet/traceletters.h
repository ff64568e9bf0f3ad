#pragma once
// The letters a child traces: each of a..z as single lines along the middle
// of its strokes (a "skeleton" letter), not as the outline of a filled
// letter, so that an "o" is one ring and an "l" one line. The letters follow
// the word's font: each is fitted into the ink box that font gives the same
// letter, its height levels (x-height, ascender, descender) are that font's,
// and the letters stand at that font's advances, so a traced word lies
// exactly where the printed word in that font would.

#include <QFont>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QString>

namespace tobbelwerk {

struct TraceLetters {
    QList<QPolygonF> strokes;    // the centre lines, one polyline per stroke
    QList<QPointF> startPoints;  // where each letter's first stroke begins
    // The dots to trace: along every stroke from its first to its last
    // point, evenly and about `spacing` apart, and the dots of i and j. A
    // dot that would fall on one already made in the same letter (where
    // two strokes meet) is left out.
    QList<QPointF> dots;
};

// The word in the font's units, its base line starting at (0, 0) (y grows
// downwards, as on a page), with dots about `spacing` font units apart.
// Characters other than a..z are left out but keep their advance.
TraceLetters traceLetters(const QString &word, const QFont &font, qreal spacing);

// Whether the letter has a single-line form.
bool hasTraceLetter(QChar letter);

}  // namespace tobbelwerk
