#include "unitevidence.h"

#include "klanken/klanken.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace tobbelwerk::groep {

namespace {

// Words and answers are short (at most 40 letters in a record); a longer
// answer is cut to this before it is aligned, which keeps the table small.
constexpr qsizetype kMaxAlignedLetters = 64;

// A class's history repeats a few dozen words thousands of times: their
// splits are kept per thread, up to a bound (returned as shared copies, as
// a later insert may move them).
constexpr qsizetype kMaxKeptSplits = 4096;

QStringList split(const QString &word)
{
    thread_local QHash<QString, QStringList> kept;
    auto found = kept.constFind(word);
    if (found != kept.constEnd())
        return *found;
    if (kept.size() >= kMaxKeptSplits)
        kept.clear();
    return *kept.insert(word, klanken::splitWord(word));
}

bool isUnit(const QString &text)
{
    static const QSet<QString> units(klanken::allUnits().cbegin(), klanken::allUnits().cend());
    return units.contains(text);
}

// The first unit of a unit or a word, or nothing when it is neither.
QString firstUnit(const QString &text)
{
    if (isUnit(text))
        return text;
    const QStringList units = split(text);
    return units.isEmpty() ? QString() : units.first();
}

RecordEvidence unreadable()
{
    RecordEvidence evidence;
    evidence.readable = false;
    return evidence;
}

}  // namespace

QList<bool> unitsWritten(const QStringList &units, QStringView answer)
{
    const QString word = units.join(QString());
    const QStringView typed = answer.left(kMaxAlignedLetters);
    const qsizetype n = word.size();
    const qsizetype m = typed.size();
    // Edit distance, one row of the table per letter of the word.
    std::vector<int> table(std::size_t((n + 1) * (m + 1)));
    const auto at = [&](qsizetype i, qsizetype j) -> int & { return table[std::size_t(i * (m + 1) + j)]; };
    for (qsizetype i = 0; i <= n; ++i)
        at(i, 0) = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        at(0, j) = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            const int change = at(i - 1, j - 1) + (word[i - 1] == typed[j - 1] ? 0 : 1);
            at(i, j) = std::min({change, at(i - 1, j) + 1, at(i, j - 1) + 1});
        }
    }
    // Back from the end: a letter added is taken first, then one left out,
    // then a pair. That puts an added letter after the letter it doubles
    // ("kaat": the a is wrong, not the k) and keeps an added letter from
    // being blamed on the unit before a swap ("hius": only ui is wrong).
    std::vector<bool> letterRight(std::size_t(n), false);
    std::vector<bool> addedAfter(std::size_t(n + 1), false);  // [g]: letters added before word letter g
    qsizetype i = n;
    qsizetype j = m;
    while (i > 0 || j > 0) {
        if (j > 0 && at(i, j) == at(i, j - 1) + 1) {
            addedAfter[std::size_t(i)] = true;
            --j;
        } else if (i > 0 && at(i, j) == at(i - 1, j) + 1) {
            --i;
        } else {
            letterRight[std::size_t(i - 1)] = word[i - 1] == typed[j - 1];
            --i;
            --j;
        }
    }
    QList<bool> result;
    result.reserve(units.size());
    qsizetype start = 0;
    for (qsizetype u = 0; u < units.size(); ++u) {
        const qsizetype end = start + units.at(u).size();
        bool right = !(u == 0 && addedAfter[0]);
        for (qsizetype k = start; k < end; ++k)
            right = right && letterRight[std::size_t(k)] && !addedAfter[std::size_t(k + 1)];
        result << right;
        start = end;
    }
    return result;
}

RecordEvidence evidenceOf(const CheckRecord &record)
{
    const QString &exercise = record.exercise;
    RecordEvidence evidence;
    if (exercise == exercises::rijmen)
        return evidence;
    if (exercise == exercises::letterklank || exercise == exercises::beginklank) {
        // One unit asked for; a letterklank record names it exactly.
        const QString asked = exercise == exercises::letterklank ? (isUnit(record.word) ? record.word : QString())
                                                                 : firstUnit(record.word);
        if (asked.isEmpty())
            return unreadable();
        const QString chosen = exercise == exercises::letterklank ? record.answer : firstUnit(record.answer);
        evidence.view = UnitView::Hearing;
        evidence.units << UnitEvidence{asked, record.right || chosen == asked};
        return evidence;
    }
    const QStringList units = split(record.word);
    if (units.isEmpty())
        return unreadable();
    if (exercise == exercises::schrijven) {
        const QList<bool> written =
            record.right ? QList<bool>(units.size(), true) : unitsWritten(units, record.answer.toLower());
        for (qsizetype u = 0; u < units.size(); ++u)
            evidence.units << UnitEvidence{units.at(u), written.at(u)};
        return evidence;
    }
    if (exercise == exercises::hakken) {
        const QStringList boxes = record.answer.split(u' ', Qt::SkipEmptyParts);
        for (const QString &box : boxes) {
            if (box != u"_" && !isUnit(box))
                return unreadable();
        }
        for (qsizetype u = 0; u < units.size(); ++u)
            evidence.units << UnitEvidence{units.at(u),
                                           record.right || (u < boxes.size() && boxes.at(u) == units.at(u))};
        return evidence;
    }
    if (exercise == exercises::plakken) {
        evidence.view = UnitView::Hearing;
        // A later touch of the same word only repeats what the first said.
        if (record.attempt != 1)
            return evidence;
        const QStringList touched = split(record.answer);
        for (qsizetype u = 0; u < units.size(); ++u)
            evidence.units << UnitEvidence{units.at(u),
                                           record.right || (u < touched.size() && touched.at(u) == units.at(u))};
        return evidence;
    }
    return unreadable();
}

QStringList wrongUnits(const CheckRecord &record)
{
    if (record.right || (record.exercise != exercises::schrijven && record.exercise != exercises::hakken))
        return {};
    const RecordEvidence evidence = evidenceOf(record);
    QStringList wrong;
    for (const UnitEvidence &unit : evidence.units) {
        if (!unit.right && !wrong.contains(unit.unit))
            wrong << unit.unit;
    }
    return wrong;
}

}  // namespace tobbelwerk::groep
