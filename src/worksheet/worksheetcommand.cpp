#include "worksheetcommand.h"

#include "themefile/themestore.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <array>
#include <cstring>

namespace tobbelwerk {

namespace {

// The command-line names of the built-in themes.
constexpr std::array<std::pair<const char *, ThemeId>, kThemeCount> kThemeNames = {{
    {"familie", ThemeId::Familie},
    {"vakantie", ThemeId::Vakantie},
    {"lente", ThemeId::Lente},
    {"pasen", ThemeId::Pasen},
    {"tuin", ThemeId::Tuin},
}};

QString usage()
{
    return QStringLiteral("Gebruik: tobbelwerk --werkblad THEMA -o BESTAND.pdf [--per-blad 1|2|4|6] "
                          "[--overtrekken|--naschrijven] [--woorden woord1,woord2,...]");
}

QString themeNameList()
{
    QStringList names;
    for (const auto &[name, id] : kThemeNames)
        names << QString::fromLatin1(name);
    return names.join(QStringLiteral(", "));
}

WorksheetRequest refuse(const QString &message)
{
    WorksheetRequest request;
    request.error = message;
    return request;
}

}  // namespace

std::optional<WorksheetContent> findWorksheetTheme(const QString &name)
{
    for (const auto &[themeName, id] : kThemeNames) {
        if (name == QLatin1String(themeName))
            return worksheetContent(theme(id));
    }
    // A teacher's theme: a theme file, or a theme of hers or of the school by
    // name (capitals do not matter).
    QString path;
    if (name.endsWith(QStringLiteral(".spelthema"), Qt::CaseInsensitive) && QFileInfo(name).isFile()) {
        path = name;
    } else {
        for (const StoredTheme &stored : ThemeStore::standard().list()) {
            if (stored.usable() && stored.name.compare(name, Qt::CaseInsensitive) == 0) {
                path = stored.path;
                break;
            }
        }
    }
    if (path.isEmpty())
        return std::nullopt;
    const Checked<OwnTheme> own = ThemeStore::load(path);
    if (!own)
        return std::nullopt;
    return worksheetContent(own.value());
}

WorksheetRequest parseWorksheetArguments(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption themeOption(QStringLiteral("werkblad"), QString(), QStringLiteral("THEMA"));
    const QCommandLineOption outputOption(QStringLiteral("o"), QString(), QStringLiteral("BESTAND"));
    const QCommandLineOption perPageOption(QStringLiteral("per-blad"), QString(), QStringLiteral("N"));
    const QCommandLineOption traceOption(QStringLiteral("overtrekken"));
    const QCommandLineOption copyOption(QStringLiteral("naschrijven"));
    const QCommandLineOption wordsOption(QStringLiteral("woorden"), QString(), QStringLiteral("WOORDEN"));
    parser.addOptions({themeOption, outputOption, perPageOption, traceOption, copyOption, wordsOption});

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString dashes = unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
            return refuse(QStringLiteral("Onbekende optie: %1%2").arg(dashes, unknown.first()));
        }
        return refuse(QStringLiteral("Een optie mist haar waarde."));
    }
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("Onverwacht argument: %1").arg(parser.positionalArguments().first()));
    for (const QCommandLineOption *once : {&themeOption, &outputOption, &perPageOption, &wordsOption}) {
        if (parser.values(*once).size() > 1)
            return refuse(QStringLiteral("De optie --%1 staat er meer dan één keer.").arg(once->names().first()));
    }

    const QString themeName = parser.value(themeOption);
    const std::optional<WorksheetContent> content = findWorksheetTheme(themeName);
    if (!content)
        return refuse(QStringLiteral("Onbekend thema: \"%1\". Kies uit: %2.").arg(themeName, themeNameList()));

    WorksheetRequest request;
    request.content = *content;
    request.outputPath = parser.value(outputOption);
    if (request.outputPath.isEmpty())
        return refuse(QStringLiteral("Geef met -o het PDF-bestand op."));

    if (parser.isSet(perPageOption)) {
        bool number = false;
        const int perPage = parser.value(perPageOption).toInt(&number);
        if (!number || std::find(kWordsPerPageChoices.begin(), kWordsPerPageChoices.end(), perPage)
                           == kWordsPerPageChoices.end()) {
            return refuse(QStringLiteral("Ongeldig aantal woorden per blad: \"%1\". Kies 1, 2, 4 of 6.")
                              .arg(parser.value(perPageOption)));
        }
        request.options.wordsPerPage = perPage;
    }

    if (parser.isSet(traceOption) && parser.isSet(copyOption))
        return refuse(QStringLiteral("Kies --overtrekken of --naschrijven, niet allebei."));
    request.options.style = parser.isSet(copyOption) ? WritingStyle::Copy : WritingStyle::Trace;

    if (parser.isSet(wordsOption)) {
        const QStringList words = parser.value(wordsOption).split(u',', Qt::SkipEmptyParts);
        if (words.isEmpty())
            return refuse(QStringLiteral("Geef na --woorden minstens één woord."));
        QStringList known;
        for (const WorksheetWord &word : request.content.words)
            known << word.text;
        for (const QString &word : words) {
            if (!known.contains(word.trimmed())) {
                return refuse(QStringLiteral("Onbekend woord in thema %1: \"%2\".").arg(themeName, word.trimmed()));
            }
        }
        QStringList trimmed;
        for (const QString &word : words)
            trimmed << word.trimmed();
        request.content = selectWords(request.content, trimmed);
    }
    return request;
}

std::optional<int> runWorksheetCommand(int &argc, char **argv)
{
    bool asked = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--werkblad") == 0 || std::strncmp(argv[i], "--werkblad=", 11) == 0)
            asked = true;
    }
    if (!asked)
        return std::nullopt;

    // No window is opened, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("tobbelwerk"));
    QTextStream err(stderr);
    const WorksheetRequest request = parseWorksheetArguments(QGuiApplication::arguments());
    if (!request.error.isEmpty()) {
        err << "tobbelwerk: " << request.error << "\n" << usage() << "\n";
        return kExitBadRequest;
    }
    QString error;
    if (!writeWorksheetPdf(request.outputPath, request.content, request.options, &error)) {
        err << "tobbelwerk: " << error << "\n";
        return kExitNotWritten;
    }
    return kExitWritten;
}

}  // namespace tobbelwerk
