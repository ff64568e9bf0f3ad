/*
 * Turns the program's arguments into options and runs the text-only commands --klanken and --rijm,
 * besides giving the help text. parseCommandLine walks the arguments once and keeps only the first
 * error it meets. Each command runner returns nothing unless the first argument is its flag, so a
 * caller can try them in turn. Within a command, each refused word adds a line to the errors and
 * sets exit code 2, while the words that are accepted are still printed.
 */
#include "commandline.h"

#include "exercise/pictureround.h"
#include "klanken/klanken.h"
#include "klanken/rhyme.h"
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
            // section(u'=', 1) keeps everything after the first '=', so "--groep-map=a=b" gives
            // "a=b". The separate form takes the next argument and advances i past it so it is not
            // parsed again; at the end of the list the folder is empty.
            const QString folder = argument.contains(u'=') ? argument.section(u'=', 1)
                                                           : (i + 1 < arguments.size() ? arguments[++i] : QString());
            // Later errors never overwrite the first one. The folder is stored even when it is
            // empty.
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
            // Every other argument is reported as unknown, again only when no error was noted
            // before.
            options.error = QStringLiteral("Onbekende optie: %1").arg(argument);
        }
    }
    return options;
}

std::optional<KlankenCommandResult> runKlankenCommand(const QStringList &arguments)
{
    // Returning nullopt means the arguments are not this command.
    if (arguments.isEmpty() || arguments.constFirst() != u"--klanken")
        return std::nullopt;
    KlankenCommandResult result;
    const QStringList words = arguments.mid(1);
    if (words.isEmpty()) {
        // No words at all is also exit code 2, with an example in the message.
        result.exitCode = 2;
        result.errors = QStringLiteral("Geef na --klanken een of meer woorden, bijvoorbeeld: --klanken huis maan\n");
        return result;
    }
    for (const QString &word : words) {
        // A refused word is reported, and the loop goes on with the remaining words.
        if (!klanken::isPlainWord(word)) {
            result.exitCode = 2;
            result.errors +=
                QStringLiteral("Het woord '%1' kan niet in klanken: gebruik alleen de kleine letters a tot en met z.\n")
                    .arg(word);
            continue;
        }
        // One line per word: the word, a colon and its units separated by spaces.
        result.output += word + QStringLiteral(": ") + klanken::splitWord(word).join(u' ') + u'\n';
    }
    return result;
}

std::optional<KlankenCommandResult> runRijmCommand(const QStringList &arguments)
{
    if (arguments.isEmpty() || arguments.constFirst() != u"--rijm")
        return std::nullopt;
    KlankenCommandResult result;
    const QStringList words = arguments.mid(1);
    if (words.isEmpty()) {
        result.exitCode = 2;
        result.errors = QStringLiteral("Geef na --rijm een of meer woorden, bijvoorbeeld: --rijm haan vis\n");
        return result;
    }
    // The built-in words are gathered once and sorted, so each word's rhymes come out
    // alphabetically.
    QStringList builtIn;
    for (const PictureWord &word : catalogueWords())
        builtIn << word.word;
    builtIn.sort();
    for (const QString &word : words) {
        if (!klanken::isPlainWord(word)) {
            result.exitCode = 2;
            result.errors +=
                QStringLiteral("Het woord '%1' kan niet in klanken: gebruik alleen de kleine letters a tot en met z.\n")
                    .arg(word);
            continue;
        }
        QStringList rhyming;
        for (const QString &other : builtIn) {
            // Each input word is compared with every catalogue word.
            if (klanken::rhymes(word, other))
                rhyming << other;
        }
        // The bar is always written. With rhymes the line reads "haan: aa n | kraan maan"; without
        // any it ends at the bar, such as "vis: i s |".
        result.output += word + QStringLiteral(": ") + klanken::rhymePart(word).join(u' ') + QStringLiteral(" |")
                         + (rhyming.isEmpty() ? QString() : u' ' + rhyming.join(u' ')) + u'\n';
    }
    return result;
}

QString commandLineHelp()
{
    // The worksheet command's own help text is appended after the general help.
    return QStringLiteral("Gebruik: tobbelwerk [opties] [THEMA.spelthema]\n"
                          "       tobbelwerk --klanken WOORD...\n"
                          "       tobbelwerk --rijm WOORD...\n"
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
                          "--klanken WOORD...  Toon elk woord in zijn klanken, een regel per woord,\n"
                          "                  bijvoorbeeld \"huis: h ui s\". Alleen de letters a tot en met z.\n"
                          "--rijm WOORD...     Toon van elk woord het deel dat rijmt (vanaf de klinker met\n"
                          "                  de klemtoon) en de woorden van de plaatjes die erop rijmen,\n"
                          "                  bijvoorbeeld \"haan: aa n | kraan maan\".\n"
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
