#include "worksheetcontent.h"

#include "exercise/exerciselayout.h"
#include "exercise/ownthemelayout.h"
#include "exercise/wordsounds.h"
#include "themefile/themestore.h"

#include <QFileInfo>

namespace tobbelwerk {

namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// "thema : lente en water" -> "lente en water"
QString titleOf(const Theme &theme)
{
    const QString caption = fromUtf8(theme.caption);
    const qsizetype colon = caption.indexOf(QStringLiteral(" : "));
    return colon < 0 ? caption : caption.mid(colon + 3);
}

Checked<WorksheetContent> ownContent(const QString &path, const ThemeStore &store)
{
    Checked<OwnTheme> own = store.read(path);
    if (!own)
        return Checked<WorksheetContent>::refused(own.reason());
    const OwnThemeScreenData records(std::move(own).value());
    return worksheetContent(records.theme(), records.layout());
}

bool isThemeFileName(const QString &name)
{
    return name.endsWith(QStringLiteral(".spelthema"), Qt::CaseInsensitive);
}

}  // namespace

QString builtInWorksheetName(ThemeId id)
{
    for (const BuiltInWorksheetTheme &builtIn : kBuiltInWorksheetThemes) {
        if (builtIn.id == id)
            return QString::fromLatin1(builtIn.name);
    }
    return {};
}

WorksheetContent worksheetContent(const Theme &theme, const ExerciseLayout &layout)
{
    WorksheetContent content;
    content.title = titleOf(theme);
    for (int i = 0; i < theme.wordCount; ++i) {
        const ThemeEntry &entry = theme.entries[std::size_t(i)];
        const PictureSlot &shown = layout.pictureSlots[std::size_t(entry.pictureIndex)];
        const PictureSlot &pin = layout.pictureSlots[std::size_t(entry.pinIndex)];
        const TwipsRect &p = shown.picture;
        WorksheetWord word;
        word.text = fromUtf8(entry.word);
        if (shown.image)
            word.picture = *shown.image;
        else
            word.picture = shown.pictureId;
        // The star as large, and where, on the picture as on the screen.
        word.star = QRectF(qreal(pin.starLeft - p.left) / p.width, qreal(pin.starTop - p.top) / p.height,
                           qreal(kStarWidth) / p.width, qreal(kStarHeight) / p.height);
        word.units = wordUnits(theme, layout, i);
        content.words.append(word);
    }
    return content;
}

WorksheetContent selectWords(const WorksheetContent &content, const QStringList &words)
{
    WorksheetContent selected{content.title, {}};
    for (const WorksheetWord &word : content.words) {
        if (words.contains(word.text))
            selected.words.append(word);
    }
    return selected;
}

QList<WorksheetTheme> worksheetThemes(const ThemeStore &store)
{
    QList<WorksheetTheme> list;
    for (const BuiltInWorksheetTheme &builtIn : kBuiltInWorksheetThemes)
        list.append({titleOf(theme(builtIn.id)), builtIn.id, QString()});
    for (const StoredTheme &stored : store.list()) {
        if (stored.usable())
            list.append({stored.name, std::nullopt, stored.path});
    }
    return list;
}

Checked<WorksheetContent> readWorksheetContent(const WorksheetTheme &chosen, const ThemeStore &store)
{
    if (chosen.builtIn)
        return worksheetContent(theme(*chosen.builtIn), exerciseLayout(*chosen.builtIn));
    return ownContent(chosen.path, store);
}

std::optional<Checked<WorksheetContent>> findWorksheetContent(const QString &name, const ThemeStore &store)
{
    for (const BuiltInWorksheetTheme &builtIn : kBuiltInWorksheetThemes) {
        if (name == QLatin1String(builtIn.name))
            return worksheetContent(theme(builtIn.id), exerciseLayout(builtIn.id));
    }
    if (isThemeFileName(name)) {
        const QFileInfo file(name);
        if (!file.exists())
            return Checked<WorksheetContent>::refused(
                QStringLiteral("Het themabestand \u201c%1\u201d bestaat niet.").arg(name));
        return ownContent(name, store);
    }
    for (const StoredTheme &stored : store.list()) {
        if (stored.usable() && stored.name.compare(name, Qt::CaseInsensitive) == 0)
            return ownContent(stored.path, store);
    }
    return std::nullopt;
}

}  // namespace tobbelwerk
