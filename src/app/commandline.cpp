#include "commandline.h"

namespace tobbelwerk {

CommandLineOptions parseCommandLine(const QStringList &arguments)
{
    CommandLineOptions options;
    for (const QString &argument : arguments) {
        if (argument == u"--stil") {
            options.silent = true;
        } else if (argument == u"--help" || argument == u"-h") {
            options.showHelp = true;
        } else if (options.error.isEmpty()) {
            options.error = QStringLiteral("Onbekende optie: %1").arg(argument);
        }
    }
    return options;
}

QString commandLineHelp()
{
    return QStringLiteral(
        "Gebruik: tobbelwerk [opties]\n"
        "\n"
        "Opties:\n"
        "  --stil      Start zonder geluid (alleen deze keer; het menu\n"
        "              OPENEN > Geluid zet het weer aan).\n"
        "  -h, --help  Toon deze hulp en stop.\n");
}

}  // namespace tobbelwerk
