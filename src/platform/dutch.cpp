#include "dutch.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tobbelwerk {

bool installDutchTranslations()
{
    static bool installed = false;
    static bool tried = false;
    if (tried)
        return installed;
    tried = true;
    // Dates, numbers and the file dialogs' columns ("Map", "14 dec.") in
    // Dutch too, whatever the computer's own language is.
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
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
