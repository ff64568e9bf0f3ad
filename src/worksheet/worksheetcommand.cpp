/*
 * Turns a command line into a worksheet PDF without opening a window. runWorksheetCommand first
 * scans the raw argv for --werkblad. Only when it is there does it silence Qt, choose the
 * offscreen platform and build the application object. It then hands the arguments to
 * parseWorksheetArguments and writes the file. The parser checks in a fixed order and stops at the
 * first problem, returning a WorksheetRequest whose error holds the Dutch message. usage and
 * worksheetCommandHelp build their text from the same style and theme tables the parser accepts.
 */
#include "worksheetcommand.h"

#include "worksheetpainter.h"
#include "themefile/themestore.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tobbelwerk {

namespace {

// Builds the style choices from kWritingStyles, joined by '|'. Styles with options a and b give
// the bracket "[--a|--b]".
QString usage()
{
    QStringList styles;
    for (const WritingStyleChoice &choice : kWritingStyles)
        styles << QStringLiteral("--") + QLatin1String(choice.option);
    return QStringLiteral("Gebruik: tobbelwerk --werkblad THEMA -o BESTAND.pdf [--per-blad 1|2|4|6] [%1] "
                          "[--woorden woord1,woord2,...]")
        .arg(styles.join(u'|'));
}

QString themeNameList()
{
    QStringList names;
    for (const BuiltInWorksheetTheme &builtIn : kBuiltInWorksheetThemes)
        names << QString::fromLatin1(builtIn.name);
    return names.join(QStringLiteral(", "));
}

// The request carries only the error. Callers treat a non-empty error as refused, so the message
// must never be empty.
WorksheetRequest refuse(const QString &message)
{
    WorksheetRequest request;
    request.error = message;
    return request;
}

// Qt's own notes (a missing runtime folder, a font it replaces) are no
// business of a teacher running a command: only the program's lines appear.
void keepQtQuiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Only fatal messages reach stderr; every other Qt message is dropped.
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qUtf8Printable(message));
}

}  // namespace

// The arg width of -13 left-aligns each style name. Two spaces, "--", 13 characters and one space
// give 18 columns, the same indent as the fixed "  -o BESTAND.pdf  " lines.
QString worksheetCommandHelp()
{
    QString help = QStringLiteral("--werkblad THEMA  Bewaar een werkblad als PDF zonder venster te openen.\n"
                                  "                  THEMA is %1,\n"
                                  "                  de naam van een eigen thema, of een .spelthema-bestand.\n"
                                  "  -o BESTAND.pdf  Waar het werkblad komt.\n"
                                  "  --per-blad N    1, 2, 4 of 6 woorden per blad (standaard 4).\n")
                       .arg(themeNameList());
    for (const WritingStyleChoice &choice : kWritingStyles)
        help +=
            QStringLiteral("  --%1 %2\n").arg(QLatin1String(choice.option), -13).arg(QString::fromUtf8(choice.help));
    help += QStringLiteral("  --woorden ...   Alleen deze woorden, met komma's ertussen.\n");
    return help;
}

WorksheetRequest parseWorksheetArguments(const QStringList &arguments, const ThemeStore &store)
{
    QCommandLineParser parser;
    // Descriptions stay empty because the help text comes from worksheetCommandHelp. The value
    // names make these options take a value.
    const QCommandLineOption themeOption(QStringLiteral("werkblad"), QString(), QStringLiteral("THEMA"));
    const QCommandLineOption outputOption(QStringLiteral("o"), QString(), QStringLiteral("BESTAND"));
    const QCommandLineOption perPageOption(QStringLiteral("per-blad"), QString(), QStringLiteral("N"));
    const QCommandLineOption wordsOption(QStringLiteral("woorden"), QString(), QStringLiteral("WOORDEN"));
    parser.addOptions({themeOption, outputOption, perPageOption, wordsOption});
    QList<QCommandLineOption> styleOptions;
    // Style flags take no value. They are kept in table order, so styleOptions[i] matches
    // kWritingStyles[i] further down.
    for (const WritingStyleChoice &choice : kWritingStyles) {
        styleOptions.append(QCommandLineOption(QString::fromLatin1(choice.option)));
        parser.addOption(styleOptions.last());
    }

    // Parsing fails on an unknown option or an option without its value. Only the first unknown
    // name is reported: "x" becomes "-x" and "foo" becomes "--foo".
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString dashes = unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
            return refuse(QStringLiteral("Onbekende optie: %1%2").arg(dashes, unknown.first()));
        }
        return refuse(QStringLiteral("Een optie mist haar waarde."));
    }
    // parse takes the first argument as the program name, so any remaining positional argument is
    // unexpected.
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("Onverwacht argument: %1").arg(parser.positionalArguments().first()));
    // value() would silently keep only one of several repeats, so a value option given twice is
    // refused.
    for (const QCommandLineOption *once : {&themeOption, &outputOption, &perPageOption, &wordsOption}) {
        if (parser.values(*once).size() > 1)
            return refuse(QStringLiteral("De optie --%1 staat er meer dan één keer.").arg(once->names().first()));
    }

    const QString themeName = parser.value(themeOption);
    // An empty outer optional means the name matches no theme. A present but refused Checked means
    // a theme was found that cannot be used, and its reason is shown.
    const std::optional<Checked<WorksheetContent>> content = findWorksheetContent(themeName, store);
    if (!content) {
        return refuse(QStringLiteral("Onbekend thema: \"%1\". Kies uit: %2, of een eigen thema (naam of "
                                     ".spelthema-bestand).")
                          .arg(themeName, themeNameList()));
    }
    if (!*content)
        return refuse(
            QStringLiteral("Het thema \"%1\" kan niet worden gebruikt. %2").arg(themeName, content->reason()));

    // The theme is checked before the output path, so an unknown theme is reported even when -o is
    // also missing.
    WorksheetRequest request;
    request.content = content->value();
    request.outputPath = parser.value(outputOption);
    if (request.outputPath.isEmpty())
        return refuse(QStringLiteral("Geef met -o het PDF-bestand op."));

    // Left unset, the WorksheetOptions default stays. "3" or "vier" is refused because it is not
    // an integer in kWordsPerPageChoices.
    if (parser.isSet(perPageOption)) {
        bool number = false;
        const int perPage = parser.value(perPageOption).toInt(&number);
        if (!number
            || std::find(kWordsPerPageChoices.begin(), kWordsPerPageChoices.end(), perPage)
                   == kWordsPerPageChoices.end()) {
            return refuse(QStringLiteral("Ongeldig aantal woorden per blad: \"%1\". Kies 1, 2, 4 of 6.")
                              .arg(parser.value(perPageOption)));
        }
        request.options.wordsPerPage = perPage;
    }

    // At most one style flag is allowed. A second one produces a message naming both, in table
    // order. With none, the default-constructed style is used.
    const WritingStyleChoice *style = nullptr;
    for (std::size_t i = 0; i < kWritingStyles.size(); ++i) {
        if (!parser.isSet(styleOptions[qsizetype(i)]))
            continue;
        if (style) {
            return refuse(QStringLiteral("Kies --%1 of --%2, niet allebei.")
                              .arg(QLatin1String(style->option), QLatin1String(kWritingStyles[i].option)));
        }
        style = &kWritingStyles[i];
    }
    request.options.style = style ? style->style : WorksheetOptions{}.style;

    // Splitting, trimming and dropping empties turn "kip, ,bal" into kip and bal. Each word must
    // match a theme word exactly, capitals included. selectWords then keeps the theme's order, not
    // the order given.
    if (parser.isSet(wordsOption)) {
        QStringList words;
        for (const QString &word : parser.value(wordsOption).split(u',', Qt::SkipEmptyParts))
            words << word.trimmed();
        words.removeAll(QString());
        if (words.isEmpty())
            return refuse(QStringLiteral("Geef na --woorden minstens één woord."));
        QStringList known;
        for (const WorksheetWord &word : request.content.words)
            known << word.text;
        for (const QString &word : words) {
            if (!known.contains(word))
                return refuse(QStringLiteral("Onbekend woord in thema %1: \"%2\".").arg(themeName, word));
        }
        request.content = selectWords(request.content, words);
    }
    return request;
}

// The raw argv is scanned before any Qt object exists, so a normal start is left untouched. Both
// "--werkblad X" and "--werkblad=X" count.
std::optional<int> runWorksheetCommand(int &argc, char **argv)
{
    bool asked = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--werkblad") == 0 || std::strncmp(argv[i], "--werkblad=", 11) == 0)
            asked = true;
    }
    if (!asked)
        return std::nullopt;

    // The handler and the platform variable must be set before QGuiApplication is built, because
    // the platform is chosen during construction. This overrides any QT_QPA_PLATFORM already set.
    qInstallMessageHandler(keepQtQuiet);
    // No window is opened, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("tobbelwerk"));
    QTextStream err(stderr);
    // The arguments are read from the application after construction rather than from argv.
    const WorksheetRequest request = parseWorksheetArguments(QGuiApplication::arguments(), ThemeStore::standard());
    if (!request.error.isEmpty()) {
        err << "tobbelwerk: " << request.error << "\n" << usage() << "\n";
        return kExitBadRequest;
    }
    QString error;
    // A failed write exits with kExitNotWritten and prints no usage, since the request itself was
    // valid.
    if (!writeWorksheetPdf(request.outputPath, request.content, request.options, &error)) {
        err << "tobbelwerk: " << error << "\n";
        return kExitNotWritten;
    }
    return kExitWritten;
}

}  // namespace tobbelwerk
