#pragma once
// The program's command-line options. Parsing is a pure function so that
// main() stays a few lines and options can be added in one place.

#include <QString>
#include <QStringList>

#include <optional>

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

// What "tobbelwerk --klanken WOORD..." prints: one line a word, "huis: h ui
// s", on standard output; a Dutch sentence a refused word on standard error.
struct KlankenCommandResult {
    int exitCode = 0;  // 0 all words split, 2 a word refused or none given
    QString output;
    QString errors;
};

// Runs --klanken when the arguments (after the program's name) start with
// it; nothing otherwise. Needs no application object and no display.
std::optional<KlankenCommandResult> runKlankenCommand(const QStringList &arguments);

// Runs --rijm when the arguments start with it: one line a word, "haan: aa
// n | kraan maan", its rhyme part in units and the built-in words that
// rhyme with it (none after the bar when no word does). Same exit codes
// and errors as --klanken.
std::optional<KlankenCommandResult> runRijmCommand(const QStringList &arguments);

// The text --help prints, in Dutch.
QString commandLineHelp();

}  // namespace tobbelwerk
