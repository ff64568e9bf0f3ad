#pragma once
// What every exercise window offers the frame, whatever its kind (the word
// exercise, Hakken, Plakken, ...): the screen itself, the theme it is bound
// to, the checks it records for the class, and the teacher's choices it
// follows. The frame makes windows through the table of exercise kinds and
// treats them all alike through this.

#include "platform/screen.h"
#include "themes/theme.h"

#include <QStringList>

namespace tobbelwerk {

class WordChecks;

// The teacher's choices in the menu that exercise windows follow; each kind
// takes what concerns it and passes over the rest.
struct ExerciseOptions {
    QStringList knownUnits;        // the units the class knows (every unit until she chooses)
    bool soundsAfterRight = true;  // the word exercise: the word in its units after a right answer
    bool showsBoxCount = true;     // Hakken: the row tells how many sounds the word has
};

class ExerciseWindow
{
public:
    virtual ~ExerciseWindow() = default;

    virtual Screen &asScreen() = 0;
    virtual const Theme &theme() const = 0;
    virtual WordChecks &wordChecks() = 0;
    virtual void applyOptions(const ExerciseOptions &options) = 0;
};

}  // namespace tobbelwerk
