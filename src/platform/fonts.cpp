#include "fonts.h"

#include <QFontDatabase>

#include <cmath>

namespace tobbelwerk {

void registerFonts()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const char *file : {":/fonts/texmf/fonts/opentype/public/tex-gyre/texgyreadventor-regular.otf",
                             ":/fonts/texmf/fonts/opentype/public/tex-gyre/texgyreadventor-bold.otf",
                             ":/fonts/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                             ":/fonts/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
                             ":/fonts/wine/fonts/tahomabd.ttf"}) {
        QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    }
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
    QFont font(replacementFamily(family));
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace tobbelwerk
