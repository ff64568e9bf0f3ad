#pragma once
// What a worksheet is made of: a title and words, each with its picture and
// star. A worksheet is read from the theme's own records (a built-in theme's
// catalogue entries, or a teacher's theme as its file holds it): each word
// with the picture and the star the exercise screen shows.
//
// Which themes a worksheet can be made of: the five built-in ones, by their
// short names, and the usable own themes of a ThemeStore.

#include "themefile/checked.h"
#include "themes/pictures.h"
#include "themes/theme.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <variant>

namespace tobbelwerk {

struct OwnTheme;
class ThemeStore;

struct WorksheetWord {
    QString text;
    // A built-in picture is replayed from its recorded vector drawing, so it
    // is sharp at any printer resolution; a raster image is placed as it is.
    std::variant<PictureId, QImage> picture;
    // The star's rectangle in fractions (0..1) of the picture's width and
    // height, measured from its top-left corner.
    QRectF star;
    // The word's sound units: one box each on a "klankvakjes" sheet.
    QStringList units;
};

struct WorksheetContent {
    QString title;  // the theme's name, e.g. "lente en water"
    QList<WorksheetWord> words;
};

// The short names of the built-in themes, as the command line takes them and
// a saved choice keeps them.
struct BuiltInWorksheetTheme {
    ThemeId id;
    const char *name;
};
constexpr std::array<BuiltInWorksheetTheme, kThemeCount> kBuiltInWorksheetThemes = {{
    {ThemeId::Familie, "familie"},
    {ThemeId::Vakantie, "vakantie"},
    {ThemeId::Lente, "lente"},
    {ThemeId::Pasen, "pasen"},
    {ThemeId::Tuin, "tuin"},
}};
QString builtInWorksheetName(ThemeId id);

// The words of a theme in the order of its word buttons, each with the
// picture and star its screen shows; the title is the theme's name.
WorksheetContent worksheetContent(ThemeId builtIn);
WorksheetContent worksheetContent(const OwnTheme &theme);

// The content with only the given words (kept in the theme's order).
WorksheetContent selectWords(const WorksheetContent &content, const QStringList &words);

// One theme a worksheet can be made of.
struct WorksheetTheme {
    QString label;                   // as a list shows it: "lente en water", "Herfst"
    std::optional<ThemeId> builtIn;  // a built-in theme, or
    QString path;                    // the file of an own theme
};

// The built-in themes, then the usable own themes of the store (the
// teacher's, then the school's), from the store's list: no theme is read.
QList<WorksheetTheme> worksheetThemes(const ThemeStore &store);

// The content of one theme; an own theme's file is read in full once (through
// the store), with the reader's Dutch reason when it cannot be used.
Checked<WorksheetContent> readWorksheetContent(const WorksheetTheme &theme, const ThemeStore &store);

// The theme a name on the command line or a remembered choice means: a
// built-in theme by its short name, a theme file (ending in .spelthema), or
// an own theme by its name (capitals do not matter). Nothing when the name
// means no theme; a theme that cannot be read gives its reason.
std::optional<Checked<WorksheetContent>> findWorksheetContent(const QString &name, const ThemeStore &store);

}  // namespace tobbelwerk
