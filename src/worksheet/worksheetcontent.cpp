/*
 * Builds worksheet content either from a built-in theme's catalogue records or from an own theme
 * read through the ThemeStore. Each word's star is turned into fractions of its picture and the
 * word is split into sound units. Names are resolved in a fixed order: built-in short name, then a
 * .spelthema path, then a usable stored theme matched without regard to capitals. The outer
 * optional of findWorksheetContent separates no such theme from a theme whose Checked carries a
 * refusal reason.
 */
#include "worksheetcontent.h"

#include "klanken/klanken.h"
#include "themefile/owntheme.h"
#include "themefile/themestore.h"
#include "themes/ownwordpicture.h"

#include <QFileInfo>

#include <algorithm>

namespace tobbelwerk {

namespace {

QString fromUtf8(std::string_view text)
{
    // The explicit length means the string_view need not end in a null character.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// "thema : lente en water" -> "lente en water"
QString titleOf(const Theme &theme)
{
    const QString caption = fromUtf8(theme.caption);
    // Without " : " the whole caption is the title; +3 skips the separator itself.
    const qsizetype colon = caption.indexOf(QStringLiteral(" : "));
    return colon < 0 ? caption : caption.mid(colon + 3);
}

Checked<WorksheetContent> ownContent(const QString &path, const ThemeStore &store)
{
    Checked<OwnTheme> own = store.read(path);
    // The store's refusal reason is passed on unchanged.
    if (!own)
        return Checked<WorksheetContent>::refused(own.reason());
    return worksheetContent(own.value());
}

bool isThemeFileName(const QString &name)
{
    // Capitals do not matter, so "Herfst.SPELTHEMA" counts as a theme file.
    return name.endsWith(QStringLiteral(".spelthema"), Qt::CaseInsensitive);
}

}  // namespace

QString builtInWorksheetName(ThemeId id)
{
    for (const BuiltInWorksheetTheme &builtIn : kBuiltInWorksheetThemes) {
        if (builtIn.id == id)
            return QString::fromLatin1(builtIn.name);
    }
    // An id missing from the table gives an empty name.
    return {};
}

WorksheetContent worksheetContent(ThemeId builtIn)
{
    const Theme &records = theme(builtIn);
    // The star's size, in the same units as each word picture's size, so that dividing gives
    // fractions. A corner at (30,20) and a 24×16 star on a 120×80 picture give the rectangle 0.25,
    // 0.25, 0.2, 0.2.
    const QSizeF star(pictureInfo(PictureId::Star).size());
    WorksheetContent content;
    content.title = titleOf(records);
    for (int i = 0; i < records.wordCount; ++i) {
        const ThemeEntry &entry = records.entries[std::size_t(i)];
        // The picture comes from the entry's pictureIndex, while the star position uses the word's
        // index i.
        const PictureId shown = wordPicture(builtIn, entry.pictureIndex);
        const QSizeF size(pictureInfo(shown).size());
        const QPointF corner(wordStar(builtIn, i));
        WorksheetWord word;
        word.text = fromUtf8(entry.word);
        word.picture = shown;
        // The star as large, and where, on the picture as on the screen.
        word.star = QRectF(corner.x() / size.width(), corner.y() / size.height(), star.width() / size.width(),
                           star.height() / size.height());
        word.units = klanken::splitWord(word.text);
        content.words.append(word);
    }
    return content;
}

WorksheetContent worksheetContent(const OwnTheme &own)
{
    WorksheetContent content;
    content.title = own.name;
    // At most kWordCount words are used; any further words in the file are ignored.
    for (qsizetype i = 0; i < std::min<qsizetype>(own.words.size(), kWordCount); ++i) {
        const OwnWord &source = own.words[i];
        // The star is placed on the picture at its shown size, then divided by that size, so the
        // fractions match the screen.
        const QSize shown = shownPictureSize(source.picture.image.size());
        const QRectF star(starOnShownPicture(shown, source.star));
        WorksheetWord word;
        word.text = source.word;
        word.picture = source.picture.image;
        word.star = QRectF(star.left() / shown.width(), star.top() / shown.height(), star.width() / shown.width(),
                           star.height() / shown.height());
        // Sound units stored with the word take precedence; otherwise they are split from the
        // text.
        word.units = source.units ? *source.units : klanken::splitWord(source.word);
        content.words.append(word);
    }
    return content;
}

WorksheetContent selectWords(const WorksheetContent &content, const QStringList &words)
{
    // The title is kept. Words absent from the content are ignored, and repeats in the list add
    // nothing.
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
    // Only the store's list is consulted, and unusable themes are skipped.
    for (const StoredTheme &stored : store.list()) {
        if (stored.usable())
            list.append({stored.name, std::nullopt, stored.path});
    }
    return list;
}

Checked<WorksheetContent> readWorksheetContent(const WorksheetTheme &chosen, const ThemeStore &store)
{
    if (chosen.builtIn)
        return worksheetContent(*chosen.builtIn);
    return ownContent(chosen.path, store);
}

std::optional<Checked<WorksheetContent>> findWorksheetContent(const QString &name, const ThemeStore &store)
{
    // Built-in names must match exactly. "Lente" falls through to the stored-theme search, which
    // ignores capitals.
    for (const BuiltInWorksheetTheme &builtIn : kBuiltInWorksheetThemes) {
        if (name == QLatin1String(builtIn.name))
            return worksheetContent(builtIn.id);
    }
    if (isThemeFileName(name)) {
        // A missing file gets its own message before the store would try to read it. A relative
        // path is taken from the current directory.
        const QFileInfo file(name);
        if (!file.exists())
            return Checked<WorksheetContent>::refused(
                QStringLiteral("Het themabestand \u201c%1\u201d bestaat niet.").arg(name));
        return ownContent(name, store);
    }
    for (const StoredTheme &stored : store.list()) {
        // The first usable stored theme with a matching name wins.
        if (stored.usable() && stored.name.compare(name, Qt::CaseInsensitive) == 0)
            return ownContent(stored.path, store);
    }
    // The name means no theme at all, which differs from a theme that was found but refused.
    return std::nullopt;
}

}  // namespace tobbelwerk
