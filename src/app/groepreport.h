#pragma once
// What the teacher's window of the class shows and prints: the overview
// (one row a child, one column a letter a..z, each cell in one of three
// colours) and a child's page. Worked out from the records when read;
// painted on any paged device (a printer or the program's PDF writer).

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
    QHash<QString, groep::LetterStates> states;     // by child id
    QHash<QString, groep::ChildSummary> summaries;  // by child id
    QStringList problems;                           // damaged parts of the folder, one Dutch sentence each
};

// Reads the class's records and works out every child's letters and page.
ClassOverview makeOverview(groep::ClassList list, const QList<groep::CheckRecord> &records);

// Reads the class and every child's records from `folder`, a child at a
// time; nothing when `stop` turns true before the last child is read.
// `betweenChildren` (may be empty) runs after each child, on the reading
// thread.
std::optional<ClassOverview> readOverview(const groep::ClassFolder &folder, const std::atomic<bool> &stop,
                                          const std::function<void()> &betweenChildren = {});

// The three states as the teacher sees them: a colour, a mark for whoever
// cannot tell the colours apart, and a word for a screen reader.
QColor stateColour(groep::LetterState state);
QString stateMark(groep::LetterState state);
QString stateName(groep::LetterState state);
// "grijs: nog niet geoefend, oranje: aan het oefenen, groen: gekend".
QString legendText();

// A child's page as text lines (her name first).
QStringList childPageLines(const groep::Child &child, const groep::ChildSummary &summary,
                           const groep::LetterStates &states);

// The overview and a child's page on paper, A4; false when painting
// cannot begin.
bool paintOverview(QPagedPaintDevice &device, const ClassOverview &overview);
bool paintChildPage(QPagedPaintDevice &device, const groep::Child &child, const ClassOverview &overview);

}  // namespace tobbelwerk
