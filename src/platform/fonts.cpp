#include "fonts.h"

#include <QFontDatabase>

#if defined(Q_OS_LINUX)
#include <fontconfig/fontconfig.h>
#endif

#include <cmath>
#include <thread>

namespace tobbelwerk {

namespace {

// Each embedded face is read (FreeType opens every file) only when a screen
// first asks for its family: the welcome screen shows Liberation Sans only,
// TeX Gyre Adventor and Tahoma appear with the first exercise screen.
struct EmbeddedFamily {
    const char *family;
    const char *files[2];  // a family with one face leaves the second null
    bool registered;
};

EmbeddedFamily embedded[] = {
    {"Liberation Sans",
     {":/fonts/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
      ":/fonts/fonts/truetype/liberation2/LiberationSans-Bold.ttf"},
     false},
    {"TeX Gyre Adventor",
     {":/fonts/texmf/fonts/opentype/public/tex-gyre/texgyreadventor-regular.otf",
      ":/fonts/texmf/fonts/opentype/public/tex-gyre/texgyreadventor-bold.otf"},
     false},
    {"Tahoma", {":/fonts/wine/fonts/tahomabd.ttf", nullptr}, false},
};

void registerFamily(const QString &family)
{
    for (EmbeddedFamily &entry : embedded) {
        if (entry.registered || family != QLatin1String(entry.family))
            continue;
        entry.registered = true;
        for (const char *file : entry.files) {
            if (file)
                QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        }
    }
}

// Joined at the latest when the program ends, should it end before the
// first font is needed.
struct JoiningThread : std::thread {
    using std::thread::operator=;
    ~JoiningThread()
    {
        if (joinable())
            join();
    }
} configurationReader;

}  // namespace

void readFontConfigurationAhead()
{
#if defined(Q_OS_LINUX)
    if (!configurationReader.joinable())
        configurationReader = std::thread([] { FcInit(); });
#endif
    // Elsewhere the window system's own font service answers Qt; there is
    // nothing to read ahead.
}

void registerFonts()
{
    // Qt's font database reads the same configuration; fontconfig keeps one
    // for the whole process, so it is read once.
    if (configurationReader.joinable())
        configurationReader.join();
    registerFamily(replacementFamily(QStringLiteral("Arial")));
}

QString replacementFamily(const QString &designFamily)
{
    if (designFamily == u"Century Gothic")
        return QStringLiteral("TeX Gyre Adventor");
    if (designFamily == u"Tahoma")
        return QStringLiteral("Tahoma");
    // "Arial", "MS Sans Serif" and anything else.
    return QStringLiteral("Liberation Sans");
}

QFont designFont(const QString &family, double points, bool bold)
{
    const QString replacement = replacementFamily(family);
    registerFamily(replacement);
    QFont font(replacement);
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace tobbelwerk
