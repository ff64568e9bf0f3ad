#include "dutch.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tobbelwerk {

bool installDutchTranslations()
{
    static bool installed = false;
    static bool tried = false;
    if (tried)
        return installed;
    tried = true;
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_nl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        installed = true;
    } else {
        delete translator;
    }
    return installed;
}

}  // namespace tobbelwerk
