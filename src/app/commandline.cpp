#include "commandline.h"

#include "worksheet/worksheetcommand.h"

namespace tobbelwerk {

CommandLineOptions parseCommandLine(const QStringList &arguments)
{
    CommandLineOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == u"--stil") {
            options.silent = true;
        } else if (argument == u"--groep-map" || argument.startsWith(QStringLiteral("--groep-map="))) {
            const QString folder = argument.contains(u'=') ? argument.section(u'=', 1)
                                                           : (i + 1 < arguments.size() ? arguments[++i] : QString());
            if (folder.isEmpty() && options.error.isEmpty())
                options.error = QStringLiteral("Na --groep-map hoort een map.");
            options.classFolder = folder;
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
               "       tobbelwerk --groep-import leerlingen.csv [--groep-map MAP]\n"
               "       tobbelwerk --groep-export BESTAND.csv [--groep-map MAP]\n"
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
               "\n"
               "--groep-map MAP   Gebruik deze keer MAP als map van de groep.\n"
               "--groep-import leerlingen.csv\n"
               "                  Voeg de kinderen uit een CSV-bestand toe aan de groep\n"
               "                  (naam;plaatje;nummer, plaatje en nummer mogen leeg zijn).\n"
               "--groep-export BESTAND.csv\n"
               "                  Bewaar alle resultaten van de groep als CSV voor een\n"
               "                  rekenblad (één regel per keer nakijken).\n"
               "\n")
           + worksheetCommandHelp();
}

}  // namespace tobbelwerk
