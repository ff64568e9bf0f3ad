#pragma once
// The class on the command line, without a window or a display:
//   tobbelwerk --groep-import leerlingen.csv [--groep-map MAP]
//   tobbelwerk --groep-export FILE.csv [--groep-map MAP]
// Exit codes as the other commands: 0 done, 2 a wrong request or file (a
// Dutch message on stderr, nothing changed), 1 a file could not be written.

#include <QStringList>

#include <optional>

namespace tobbelwerk::groep {

struct GroepRequest {
    QString importFile;
    QString exportFile;
    QString folder;  // --groep-map; empty: the usual class folder
    QString error;   // Dutch; empty when the request is good
};

// Reads the arguments after the program's name. Pure.
GroepRequest parseGroepArguments(const QStringList &arguments);

// Runs the request (the application object must exist) and returns the exit
// code; `out` and `err` get the Dutch messages.
int runGroepRequest(const GroepRequest &request, QString *out, QString *err);

// Runs the command when the arguments ask for one (--groep-import or
// --groep-export), returning the exit code; nothing for a normal start.
// Call it before any application object exists.
std::optional<int> runGroepCommand(int &argc, char **argv);

}  // namespace tobbelwerk::groep
