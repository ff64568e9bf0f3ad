#pragma once
// The table of exercise kinds: every exercise a theme button can open, with
// its item in OPENEN → "Oefening", the value that remembers the choice (also
// the records' name of the exercise) and how its window is made for a theme.
// A new kind is one row here and its screen's own files; the frame builds
// its menu, its settings and its windows from this table alone.

#include "exercise/exercisewindow.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace tobbelwerk {

struct ExerciseLayout;
class Navigator;
class Speaker;

struct ExerciseKind {
    QString key;         // kept in the settings ("oefening") and in each record (groep::exercises)
    QString menuText;    // its item in "Oefening", with a mnemonic of its own
    QString actionName;  // the item's object name
    // A new window of this kind, bound for life to `theme` and `layout`.
    std::function<std::unique_ptr<ExerciseWindow>(const Theme &theme, const ExerciseLayout &layout,
                                                  Navigator &navigator, Speaker &speaker)>
        make;
};

// Every kind, in the menu's order; the first is the design's word exercise,
// the default.
const QList<ExerciseKind> &exerciseKinds();
// The kind of `key`; the first for a key no kind has (an older or damaged
// settings file).
const ExerciseKind &exerciseKind(const QString &key);

}  // namespace tobbelwerk
