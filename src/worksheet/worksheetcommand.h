#pragma once
// The worksheet on the command line, for a teacher who prepares a week at
// once:
//   tobbelwerk --werkblad THEMA -o FILE.pdf [--per-blad N]
//              [--overtrekken|--naschrijven] [--woorden w1,w2,...]
// It writes the PDF without a window (and without a display) and ends.

#include "worksheet.h"

#include <QStringList>

#include <optional>

namespace tobbelwerk {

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

// Reads a full argument list (the program name first). Pure: no files are
// touched. Needs the application object.
WorksheetRequest parseWorksheetArguments(const QStringList &arguments);

// The theme a name on the command line means, or nothing. The five built-in
// themes are named familie, vakantie, lente, pasen and tuin; own themes (by
// name or file) are to be looked up here as well.
std::optional<WorksheetContent> findWorksheetTheme(const QString &name);

// Runs the worksheet command when the arguments ask for one (--werkblad),
// returning the exit code; returns nothing for a normal start. Makes its
// own application object on the offscreen platform, so call it before any
// application object exists.
std::optional<int> runWorksheetCommand(int &argc, char **argv);

}  // namespace tobbelwerk
