/*
 * Turns a class's check records into a ClassOverview and shows it as Dutch text lines or as A4
 * pages. readOverview reads the class list, then each child's records, checking a stop flag
 * between children. makeOverview then groups the records by child id, works out each child's
 * progress and summary, and chooses the unit columns. paintOverview and paintChildPage both start
 * with beginMillimetres, so one painter unit is one millimetre, and draw text with drawTextMm at a
 * size in points. The three state helpers give each UnitState one colour, mark and name, and these
 * are used on screen and on paper alike.
 */
#include "groepreport.h"

#include <QDate>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSet>

#include <functional>

namespace tobbelwerk {

using groep::UnitState;
using groep::UnitView;

namespace {

// Page geometry in millimetres on A4 portrait (210 x 297, margins 15).
constexpr double kPageWidth = 180.0;
// 267 is 297 minus two 15 mm margins. On a landscape overview page paintOverview swaps this with
// kPageWidth, so 267 becomes the width.
constexpr double kPageHeight = 267.0;
// Width of the overview's name column; the first unit cell starts at this x.
constexpr double kNameColumn = 40.0;
// Height of each child's row on the overview, and of the unit header when the page is portrait.
constexpr double kRowHeight = 7.0;
constexpr int kUnitsPerRow = 24;  // on a child's page: two rows hold all 47 units

// Day number without a leading zero, the full Dutch month name and a four-digit year.
QString dutchDate(QDate day)
{
    return QLocale(QLocale::Dutch, QLocale::Netherlands).toString(day, QStringLiteral("d MMMM yyyy"));
}

// Starts painting in millimetres from the printable area's top-left corner.
bool beginMillimetres(QPainter &painter, QPagedPaintDevice &device,
                      QPageLayout::Orientation orientation = QPageLayout::Portrait)
{
    // The layout is set before begin(), so the painter starts on an A4 page with 15 mm margins,
    // leaving the 180 x 267 mm the constants above describe.
    device.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    // Callers pass this false straight on as "painting cannot begin".
    if (!painter.begin(&device))
        return false;
    // dpi / 25.4 is device pixels per millimetre; at 1200 dpi that is about 47.2. The same factor
    // is used on both axes.
    const int dpi = device.logicalDpiX();
    painter.scale(dpi / 25.4, dpi / 25.4);
    return true;
}

// Text in millimetres: the font is scaled from its size in points.
void drawTextMm(QPainter &painter, const QRectF &box, int flags, const QString &text, double points, bool bold = false)
{
    painter.save();
    // A point is 25.4/72 mm, so a 100-unit font scaled by this is `points` high. For 10 points the
    // scale is about 0.0353, and 100 units become about 3.53 mm. setPixelSize only takes whole
    // pixels, so the font is set at 100 and the painter is scaled instead.
    const double scale = points * 25.4 / 72.0 / 100.0;  // a 100-pixel font drawn at `points`
    // Moving to the box's corner first means the scale below shrinks the text around that corner,
    // not around the page origin.
    painter.translate(box.topLeft());
    painter.scale(scale, scale);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(100);
    font.setBold(bold);
    painter.setFont(font);
    // The box is divided by the scale, so after scaling it covers the same millimetres as `box`.
    painter.drawText(QRectF(0, 0, box.width() / scale, box.height() / scale), flags, text);
    // Undoes the translate, the scale and the font, so the caller's painter is as it was.
    painter.restore();
}

// A grid of unit cells, each labelled with its unit, wrapped into rows of
// at most `perRow`; returns the y below it.
double paintUnitCells(QPainter &painter, double y, const QStringList &units, int perRow,
                      const std::function<groep::UnitState(const QString &)> &stateOf)
{
    // With 24 cells a row each cell is 180 / 24 = 7.5 mm wide.
    const double cell = kPageWidth / perRow;
    for (qsizetype i = 0; i < units.size(); ++i) {
        const UnitState state = stateOf(units.at(i));
        // Rows are 10 mm apart and cells 9 mm high, leaving 1 mm between rows. For example, unit
        // 30 with 24 a row is column 6 (x = 45 mm) on the second row (y + 10).
        const QRectF box(double(i % perRow) * cell, y + double(i / perRow) * 10.0, cell, 9);
        // The thin white outline separates neighbouring cells.
        painter.setPen(QPen(Qt::white, 0.4));
        painter.setBrush(stateColour(state));
        painter.drawRect(box);
        painter.setPen(Qt::black);
        // The longest units (eeuw, ieuw) a little smaller, to stay in their cell.
        drawTextMm(painter, box, Qt::AlignCenter, units.at(i), units.at(i).size() > 2 ? 8 : 10, true);
    }
    // Whole rows, rounded up: 47 units at 24 a row is (47 + 23) / 24 = 2 rows, so y + 20. An empty
    // list leaves y unchanged.
    return y + double((units.size() + perRow - 1) / perRow) * 10.0;
}

QString unitList(const QStringList &units, const QString &none)
{
    // childPageLines passes "nog geen" or "geen" as the text for an empty list.
    return units.isEmpty() ? none : units.join(QStringLiteral(" "));
}

}  // namespace

// Builds everything the window and the pages show from one read of the class.
ClassOverview makeOverview(groep::ClassList list, const QList<groep::CheckRecord> &records,
                           const QStringList &knownUnits)
{
    ClassOverview overview;
    // Every unit, in the class's order for the known units; the columns below and the child pages
    // keep this order.
    overview.order = groep::classOrder(knownUnits);
    // Records are grouped by child id, so each child's history is one list. Records of an id that
    // is not in the list are never looked up.
    QHash<QString, QList<groep::CheckRecord>> byChild;
    for (const groep::CheckRecord &record : records)
        byChild[record.childId].append(record);
    // Sorted before the loop, so the children and the kept list come out by name.
    list.sortByName();
    QSet<QString> practised;
    for (const groep::Child &child : list.children()) {
        // value() gives an empty history for a child without records.
        const QList<groep::CheckRecord> history = byChild.value(child.id);
        groep::ChildProgress progress = groep::childProgress(history);
        // Summed over the children in the list only.
        overview.unreadable += progress.unreadable;
        // A unit counts as practised when any child has a tally for it, under writing or under
        // hearing.
        for (const QHash<QString, groep::UnitTally> *tallies : {&progress.writing, &progress.hearing}) {
            for (auto it = tallies->cbegin(); it != tallies->cend(); ++it)
                practised.insert(it.key());
        }
        // Moved only after its tallies have been read above.
        overview.progress.insert(child.id, std::move(progress));
        overview.summaries.insert(child.id, groep::summarise(history));
    }
    // The columns: what the class knows, and whatever a child practised
    // beyond it.
    for (const QString &unit : overview.order) {
        // A column needs the unit to be known or practised, and it must also appear in `order`. A
        // practised unit missing from `order` never becomes a column.
        if (knownUnits.contains(unit) || practised.contains(unit))
            overview.units << unit;
    }
    // Moved last, because the loop above iterates its children.
    overview.list = std::move(list);
    return overview;
}

std::optional<ClassOverview> readOverview(const groep::ClassFolder &folder, const QStringList &knownUnits,
                                          const std::atomic<bool> &stop, const std::function<void()> &betweenChildren)
{
    // The class is read once; its problems start the list, ahead of those of any child.
    groep::ClassRead read = folder.readClass();
    QList<groep::CheckRecord> records;
    QStringList problems = read.problems;
    for (const groep::Child &child : read.list.children()) {
        // Checked before each child. A stop set while the last child is read is caught after the
        // loop, so a stopped read never yields an overview.
        if (stop.load())
            return std::nullopt;
        // Each child's problems are appended in the order the children were read.
        groep::RecordsRead one = folder.readRecords(child);
        records += std::move(one.records);
        problems += one.problems;
        // Runs after every child, the last one included.
        if (betweenChildren)
            betweenChildren();
    }
    if (stop.load())
        return std::nullopt;
    ClassOverview overview = makeOverview(std::move(read.list), records, knownUnits);
    overview.problems = problems;
    // The unreadable sentence comes last, and only when the count is positive.
    if (const QString unreadable = unreadableText(overview.unreadable); !unreadable.isEmpty())
        overview.problems << unreadable;
    return overview;
}

QString unreadableText(int count)
{
    // Zero or a negative count gives an empty text, so readOverview adds no problem.
    if (count <= 0)
        return {};
    if (count == 1)
        return QStringLiteral("Van 1 resultaat kan dit programma niet zeggen welke klanken er geoefend zijn (een "
                              "oefening of woord dat het niet kent); dat telt niet mee.");
    return QStringLiteral("Van %1 resultaten kan dit programma niet zeggen welke klanken er geoefend zijn (een "
                          "oefening of woord dat het niet kent); die tellen niet mee.")
        .arg(count);
}

// The legend names these grey, orange and green.
QColor stateColour(UnitState state)
{
    switch (state) {
    case UnitState::NotPractised:
        return QColor(0xe4, 0xe4, 0xe4);
    case UnitState::Practising:
        return QColor(0xf6, 0xb2, 0x3c);
    case UnitState::Mastered:
        return QColor(0x3f, 0xa9, 0x4a);
    }
    // An invalid QColor for any value outside the three.
    return {};
}

QString stateMark(UnitState state)
{
    switch (state) {
    case UnitState::NotPractised:
        // Not practised has no mark; only its colour shows it.
        return {};
    case UnitState::Practising:
        return QStringLiteral("\u2022");
    case UnitState::Mastered:
        return QStringLiteral("\u2713");
    }
    return {};
}

// Used in the legend, in the accessible text of each overview cell, and in the list of states.
QString stateName(UnitState state)
{
    switch (state) {
    case UnitState::NotPractised:
        return QStringLiteral("nog niet geoefend");
    case UnitState::Practising:
        return QStringLiteral("aan het oefenen");
    case UnitState::Mastered:
        return QStringLiteral("gekend");
    }
    return {};
}

QString legendText()
{
    return QStringLiteral("Grijs: %1. Oranje (\u2022): %2. Groen (\u2713): %3.")
        .arg(stateName(UnitState::NotPractised), stateName(UnitState::Practising), stateName(UnitState::Mastered));
}

QString viewName(UnitView view)
{
    // Any view other than Writing is named "Horen".
    return view == UnitView::Writing ? QStringLiteral("Schrijven") : QStringLiteral("Horen");
}

QString viewText(UnitView view)
{
    return view == UnitView::Writing
               ? QStringLiteral("Schrijven: het woord schrijven en Hakken.")
               : QStringLiteral("Horen: Letterklank, Beginklank en Plakken (alleen de eerste keer dat het kind een "
                                "plaatje aanraakt).");
}

QString exerciseTitle(const QString &exercise)
{
    // The schrijven exercise has its own title. Any other name gets only its first letter raised,
    // so "hakken" becomes "Hakken".
    if (exercise == groep::exercises::schrijven)
        return QStringLiteral("Schrijven");
    if (exercise.isEmpty())
        return {};
    return exercise.front().toUpper() + exercise.mid(1);
}

QStringList childPageLines(const groep::Child &child, const ClassOverview &overview)
{
    // value() gives an empty summary and progress for a child without records, so such a child
    // gets the "Nog niet geoefend" line.
    const groep::ChildSummary summary = overview.summaries.value(child.id);
    const groep::ChildProgress progress = overview.progress.value(child.id);
    QStringList lines;
    lines << child.name;
    if (!child.number.isEmpty())
        lines << QStringLiteral("Leerlingnummer: %1").arg(child.number);
    // A child with no words chosen gets only her name, her number (when there is one) and this
    // line.
    if (summary.words == 0) {
        lines << QStringLiteral("Nog niet geoefend.");
        return lines;
    }
    const int percent = groep::percentOf(summary.rightFirstTime, summary.words);
    lines << QStringLiteral("Woorden gekozen: %1; in \u00e9\u00e9n keer goed: %2 (%3 %); keer gecontroleerd: %4.")
                 .arg(summary.words)
                 .arg(summary.rightFirstTime)
                 .arg(percent)
                 .arg(summary.checks);
    QStringList days;
    // The days keep the summary's order.
    for (QDate day : summary.days)
        days << dutchDate(day);
    lines << QStringLiteral("Dagen geoefend (%1): %2.").arg(summary.days.size()).arg(days.join(QStringLiteral(", ")));
    lines << QStringLiteral("Thema's: %1.").arg(summary.themes.join(QStringLiteral(", ")));
    lines << QStringLiteral("Woorden: %1.").arg(summary.wordsPractised.join(QStringLiteral(", ")));
    // Two lines for each view: the mastered units, then the ones being practised, both in the
    // class's order.
    for (const UnitView view : {UnitView::Writing, UnitView::Hearing}) {
        const QString where = view == UnitView::Writing ? QStringLiteral("schrijven") : QStringLiteral("horen");
        lines << QStringLiteral("Gekende klanken bij %1: %2.")
                     .arg(where, unitList(groep::unitsInState(progress, view, UnitState::Mastered, overview.order),
                                          QStringLiteral("nog geen")));
        lines << QStringLiteral("Aan het oefenen bij %1: %2.")
                     .arg(where, unitList(groep::unitsInState(progress, view, UnitState::Practising, overview.order),
                                          QStringLiteral("geen")));
    }
    QStringList next;
    // The tally shown is always the writing one. For example, 3 right of the last 4 shows as "(3
    // van de laatste 4 goed, …)" with the percentOf value.
    for (const QString &unit : groep::unitsToPractise(progress, overview.order)) {
        const groep::UnitTally tally = progress.writing.value(unit);
        next << QStringLiteral("%1 (%2 van de laatste %3 goed, %4 %)")
                    .arg(unit)
                    .arg(tally.recentRight())
                    .arg(tally.recent.size())
                    .arg(groep::percentOf(tally.recentRight(), int(tally.recent.size())));
    }
    lines << QStringLiteral("Wat nu oefenen: %1.")
                 .arg(next.isEmpty() ? QStringLiteral("geen klank die nog geoefend wordt")
                                     : next.join(QStringLiteral(", ")));
    // Without wrong answers the page ends with this line.
    if (progress.lastWrong.isEmpty()) {
        lines << QStringLiteral("Laatste foute antwoorden: geen.");
        return lines;
    }
    lines << QStringLiteral("Laatste foute antwoorden (de nieuwste eerst):");
    const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    // One line for each wrong answer, in the order progress keeps them; the heading above calls
    // that newest first.
    for (const groep::WrongAnswer &wrong : progress.lastWrong) {
        QString line =
            QStringLiteral("%1, %2, %3: %4")
                .arg(dutch.toString(wrong.when, QStringLiteral("d MMMM yyyy H:mm")), exerciseTitle(wrong.exercise),
                     wrong.word, wrong.answer.isEmpty() ? QStringLiteral("(leeg)") : wrong.answer);
        if (!wrong.wrongUnits.isEmpty())
            line += QStringLiteral(" (fout: %1)").arg(wrong.wrongUnits.join(QStringLiteral(", ")));
        lines << line;
    }
    return lines;
}

QStringList helpLines(const ClassOverview &overview, UnitView view)
{
    // Only children that have a progress entry are passed on, in the list's order by name.
    QList<QPair<QString, const groep::ChildProgress *>> children;
    for (const groep::Child &child : overview.list.children()) {
        const auto found = overview.progress.constFind(child.id);
        if (found != overview.progress.constEnd())
            children.append({child.id, &*found});
    }
    QStringList lines;
    lines << groep::helpRuleText();
    const QList<groep::HelpNeeded> help = groep::whoNeedsHelp(children, view, overview.order);
    // When nobody needs help the rule line still comes first.
    if (help.isEmpty())
        lines << QStringLiteral("Er is nu geen kind dat bij %1 hulp nodig heeft met een klank.")
                     .arg(viewName(view).toLower());
    for (const groep::HelpNeeded &entry : help) {
        QStringList names;
        // Ids are turned back into names through the class list.
        for (const QString &id : entry.childIds)
            names << overview.list.find(id)->name;
        lines << QStringLiteral("%1: %2.").arg(entry.unit, names.join(QStringLiteral(", ")));
    }
    return lines;
}

bool paintOverview(QPagedPaintDevice &device, const ClassOverview &overview, UnitView view)
{
    QPainter painter;
    // Many units fit across the page on its side, their names turned.
    const bool wide = overview.units.size() > 26;
    if (!beginMillimetres(painter, device, wide ? QPageLayout::Landscape : QPageLayout::Portrait))
        return false;
    const double pageWidth = wide ? kPageHeight : kPageWidth;
    const double pageHeight = wide ? kPageWidth : kPageHeight;
    // For example, 30 units on landscape give (267 - 40) / 30 ≈ 7.6 mm a column; 20 on portrait
    // give 140 / 20 = 7 mm. max(…, 1) keeps an empty list from dividing by zero.
    const double cell = (pageWidth - kNameColumn) / double(std::max<qsizetype>(overview.units.size(), 1));
    const double headerHeight = wide ? 12.0 : kRowHeight;
    double y = 0;
    // Drawn on every page. It resets y to 30 and leaves it just below the unit header, ready for
    // the first row.
    auto header = [&] {
        painter.setPen(Qt::black);
        drawTextMm(painter, QRectF(0, 0, pageWidth, 9), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Overzicht van de groep, %1 (%2)")
                       .arg(dutchDate(QDate::currentDate()), viewName(view).toLower()),
                   14, true);
        drawTextMm(painter, QRectF(0, 10, pageWidth, 5), Qt::AlignLeft | Qt::AlignVCenter, groep::masteryRuleText(), 9);
        drawTextMm(painter, QRectF(0, 15, pageWidth, 5), Qt::AlignLeft | Qt::AlignVCenter, viewText(view), 9);
        // The legend: a square of each colour with its meaning.
        double x = 0;
        for (UnitState state : {UnitState::NotPractised, UnitState::Practising, UnitState::Mastered}) {
            painter.setPen(QPen(Qt::darkGray, 0.2));
            painter.setBrush(stateColour(state));
            // Each legend square is 4 mm and sits 55 mm after the previous one, with its text 5 mm
            // to its right.
            painter.drawRect(QRectF(x, 22.5, 4, 4));
            painter.setPen(Qt::black);
            const QString text = (stateMark(state).isEmpty() ? QString() : stateMark(state) + u' ') + stateName(state);
            drawTextMm(painter, QRectF(x + 5, 22, 50, 5), Qt::AlignLeft | Qt::AlignVCenter, text, 9);
            x += 55;
        }
        y = 30;
        for (qsizetype u = 0; u < overview.units.size(); ++u) {
            const QRectF box(kNameColumn + double(u) * cell, y, cell, headerHeight);
            if (!wide) {
                drawTextMm(painter, box, Qt::AlignCenter, overview.units.at(u), 10, true);
                continue;
            }
            painter.save();
            // Rotated around the cell's bottom-left, so the name runs upward. In the turned space
            // the box is headerHeight long and one cell wide.
            painter.translate(box.bottomLeft());
            painter.rotate(-90);
            drawTextMm(painter, QRectF(0, 0, headerHeight, cell), Qt::AlignLeft | Qt::AlignVCenter,
                       overview.units.at(u), 9, true);
            painter.restore();
        }
        y += headerHeight;
    };
    header();
    for (const groep::Child &child : overview.list.children()) {
        // A row that would cross the bottom starts a new page, and the header is repeated there.
        if (y + kRowHeight > pageHeight) {
            device.newPage();
            header();
        }
        painter.setPen(Qt::black);
        drawTextMm(painter, QRectF(0, y, kNameColumn - 1, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter, child.name,
                   10);
        const groep::ChildProgress progress = overview.progress.value(child.id);
        for (qsizetype u = 0; u < overview.units.size(); ++u) {
            const UnitState state = progress.state(view, overview.units.at(u));
            const QRectF box(kNameColumn + double(u) * cell, y, cell, kRowHeight);
            painter.setPen(QPen(Qt::white, 0.4));
            painter.setBrush(stateColour(state));
            painter.drawRect(box);
            painter.setPen(Qt::black);
            // The mark goes over the colour, so a state can be read without telling the colours
            // apart.
            drawTextMm(painter, box, Qt::AlignCenter, stateMark(state), 9);
        }
        y += kRowHeight;
    }
    // end() reports whether the painting succeeded; that is the result.
    return painter.end();
}

bool paintChildPage(QPagedPaintDevice &device, const groep::Child &child, const ClassOverview &overview)
{
    QPainter painter;
    if (!beginMillimetres(painter, device))
        return false;
    const QStringList lines = childPageLines(child, overview);
    const groep::ChildProgress progress = overview.progress.value(child.id);
    painter.setPen(Qt::black);
    // childPageLines always puts the name first, so lines.first() exists.
    drawTextMm(painter, QRectF(0, 0, kPageWidth, 10), Qt::AlignLeft | Qt::AlignVCenter, lines.first(), 16, true);
    double y = 12;
    // Her units as rows of the overview, for writing and for hearing.
    for (const UnitView view : {UnitView::Writing, UnitView::Hearing}) {
        drawTextMm(painter, QRectF(0, y, kPageWidth, 6), Qt::AlignLeft | Qt::AlignVCenter, viewName(view), 10, true);
        y += 6;
        // Both views use the overview's columns, so the cells line up with the class overview.
        y = paintUnitCells(painter, y, overview.units, kUnitsPerRow,
                           [&](const QString &unit) { return progress.state(view, unit); });
        y += 1;
    }
    drawTextMm(painter, QRectF(0, y, kPageWidth, 6), Qt::AlignLeft | Qt::AlignVCenter, legendText(), 9);
    y += 8;
    // From 1: the name is already drawn as the title.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QRectF box(0, y, kPageWidth, kPageHeight - y);
        // Long lists of words wrap; each line takes the height it needs.
        const double scale = 11 * 25.4 / 72.0 / 100.0;
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(100);
        // Measured against the device, so the wrapped height matches what drawTextMm will draw on
        // it.
        const QFontMetricsF metrics(font, &device);
        // Measured in the unscaled 100-pixel space, at the box's width; the huge height keeps the
        // wrap from being cut off.
        const QRectF needed =
            metrics.boundingRect(QRectF(0, 0, box.width() / scale, 1e6), Qt::TextWordWrap, lines.at(i));
        // Turned back into millimetres, plus 2 mm between lines.
        const double height = needed.height() * scale + 2;
        // A line that does not fit starts a new page at the top; later pages have no title.
        if (y + height > kPageHeight) {
            device.newPage();
            y = 0;
        }
        drawTextMm(painter, QRectF(0, y, kPageWidth, height), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   lines.at(i), 11);
        y += height;
    }
    return painter.end();
}

}  // namespace tobbelwerk
