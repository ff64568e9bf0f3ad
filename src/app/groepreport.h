#pragma once
// What the teacher's window of the class shows and prints: the overview
// (one row a child, one column a sound unit in the class's order, each cell
// in one of three colours, for writing or for hearing), a child's page and
// who needs help. Worked out from the records when read; painted on any
// paged device (a printer or the program's PDF writer).

#include "groep/classfolder.h"
#include "groep/classlist.h"
#include "groep/progress.h"

#include <QColor>
#include <QHash>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

class QPagedPaintDevice;

namespace tobbelwerk {

struct ClassOverview {
    groep::ClassList list;                          // by name
    QStringList units;                              // the columns: known or practised units, in the class's order
    QStringList order;                              // every unit in the class's order
    QHash<QString, groep::ChildProgress> progress;  // by child id
    QHash<QString, groep::ChildSummary> summaries;  // by child id
    int unreadable = 0;                             // records that say nothing per unit
    QStringList problems;                           // damaged parts of the folder, one Dutch sentence each
};

// Reads the class's records and works out every child's units and page;
// `knownUnits` are the units the class knows (Bekende klanken).
ClassOverview makeOverview(groep::ClassList list, const QList<groep::CheckRecord> &records,
                           const QStringList &knownUnits);

// The one sentence about records that cannot be read per unit; empty for 0.
QString unreadableText(int count);

// Reads the class and every child's records from `folder`, a child at a
// time; nothing when `stop` turns true before the last child is read.
// `betweenChildren` (may be empty) runs after each child, on the reading
// thread.
std::optional<ClassOverview> readOverview(const groep::ClassFolder &folder, const QStringList &knownUnits,
                                          const std::atomic<bool> &stop,
                                          const std::function<void()> &betweenChildren = {});

// The three states as the teacher sees them: a colour, a mark for whoever
// cannot tell the colours apart, and a word for a screen reader.
QColor stateColour(groep::UnitState state);
QString stateMark(groep::UnitState state);
QString stateName(groep::UnitState state);
// "grijs: nog niet geoefend, oranje: aan het oefenen, groen: gekend".
QString legendText();
// "Schrijven" or "Horen", and what the view counts.
QString viewName(groep::UnitView view);
QString viewText(groep::UnitView view);
// An exercise's name as the teacher knows it ("Hakken").
QString exerciseTitle(const QString &exercise);

// A child's page as text lines (her name first).
QStringList childPageLines(const groep::Child &child, const ClassOverview &overview);
// "Wie heeft hulp nodig?": the rule, then a line per unit of the view.
QStringList helpLines(const ClassOverview &overview, groep::UnitView view);

// The overview of one view and a child's page on paper, A4; false when
// painting cannot begin.
bool paintOverview(QPagedPaintDevice &device, const ClassOverview &overview,
                   groep::UnitView view = groep::UnitView::Writing);
bool paintChildPage(QPagedPaintDevice &device, const groep::Child &child, const ClassOverview &overview);

}  // namespace tobbelwerk
