#include "commandline.h"

#include "worksheet/worksheetcommand.h"

namespace tobbelwerk {

CommandLineOptions parseCommandLine(const QStringList &arguments)
{
    CommandLineOptions options;
    for (const QString &argument : arguments) {
        if (argument == u"--stil") {
            options.silent = true;
        } else if (argument == u"--help" || argument == u"-h") {
            options.showHelp = true;
        } else if (!argument.startsWith(u'-') && argument.endsWith(QStringLiteral(".spelthema"), Qt::CaseInsensitive)) {
            if (options.themeFile.isEmpty())
                options.themeFile = argument;
            else if (options.error.isEmpty())
                options.error = QStringLiteral("Open één themabestand tegelijk; ook gegeven: %1").arg(argument);
        } else if (options.error.isEmpty()) {
            options.error = QStringLiteral("Onbekende optie: %1").arg(argument);
        }
    }
    return options;
}

QString commandLineHelp()
{
    return QStringLiteral(
               "Gebruik: tobbelwerk [opties] [THEMA.spelthema]\n"
               "       tobbelwerk --werkblad THEMA -o BESTAND.pdf [--per-blad 1|2|4|6]\n"
               "                  [--overtrekken|--naschrijven] [--woorden woord1,woord2,...]\n"
               "\n"
               "Opties:\n"
               "  --stil      Start zonder geluid (alleen deze keer; het menu\n"
               "              OPENEN > Geluid zet het weer aan).\n"
               "  -h, --help  Toon deze hulp en stop.\n"
               "\n"
               "Een THEMA.spelthema-bestand (een thema van een collega) wordt\n"
               "toegevoegd aan de eigen thema's en meteen geopend.\n"
               "\n")
           + worksheetCommandHelp();
}

}  // namespace tobbelwerk
