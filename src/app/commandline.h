#pragma once
// The program's command-line options. Parsing is a pure function so that
// main() stays a few lines and options can be added in one place.

#include <QString>
#include <QStringList>

namespace tobbelwerk {

struct CommandLineOptions {
    bool silent = false;  // --stil: no speech for this run (the menu may turn it on)
    bool showHelp = false;
    QString themeFile;    // a .spelthema file to add and open (from the file manager)
    QString classFolder;  // --groep-map: the class folder for this run; empty: the usual one
    QString error;        // what was wrong, in Dutch; empty when all was understood
};

// Reads the arguments after the program's name (Qt's own options, such as
// -platform, are taken out by QApplication before this sees them).
CommandLineOptions parseCommandLine(const QStringList &arguments);

// The text --help prints, in Dutch.
QString commandLineHelp();

}  // namespace tobbelwerk
