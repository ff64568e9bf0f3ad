#pragma once
// The worksheet on the command line, for a teacher who prepares a week at
// once:
//   tobbelwerk --werkblad THEMA -o FILE.pdf [--per-blad N]
//              [--overtrekken|--naschrijven] [--woorden w1,w2,...]
// It writes the PDF without a window (and without a display) and ends. Only
// the arguments are read here; what a theme name means, the layout and the
// painting are the worksheet folder's other parts.

#include "worksheetcontent.h"
#include "worksheetoptions.h"

#include <QStringList>

#include <optional>

namespace tobbelwerk {

class ThemeStore;

// Exit codes: 0 written, 1 the file could not be written, 2 a wrong request.
constexpr int kExitWritten = 0;
constexpr int kExitNotWritten = 1;
constexpr int kExitBadRequest = 2;

struct WorksheetRequest {
    WorksheetContent content;
    WorksheetOptions options;
    QString outputPath;
    QString error;  // Dutch; empty when the request is good
};

// Reads a full argument list (the program name first); own themes are looked
// up in the store. Needs the application object.
WorksheetRequest parseWorksheetArguments(const QStringList &arguments, const ThemeStore &store);

// The lines of --help about the worksheet command, in Dutch.
QString worksheetCommandHelp();

// Runs the worksheet command when the arguments ask for one (--werkblad),
// returning the exit code; returns nothing for a normal start. Makes its
// own application object on the offscreen platform, so call it before any
// application object exists. Prints nothing but its own Dutch lines.
std::optional<int> runWorksheetCommand(int &argc, char **argv);

}  // namespace tobbelwerk
