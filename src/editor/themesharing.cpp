#include "themesharing.h"

#include "editorprompts.h"

#include "platform/background.h"
#include "themefile/themestore.h"
#include "themefile/themewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tobbelwerk::editor {

QString sharedFile(const QString &chosen)
{
    if (chosen.endsWith(QStringLiteral(".spelthema"), Qt::CaseInsensitive))
        return chosen;
    return chosen + QStringLiteral(".spelthema");
}

std::optional<QString> shareTheme(const OwnTheme &theme, const QString &file)
{
    if (const auto failure = saveTheme(theme, file))
        return QStringLiteral("Het bestand is niet bewaard. %1").arg(*failure);
    return std::nullopt;
}

QString sharedMessage(const QString &file)
{
    return QStringLiteral("Gedeeld als %1.").arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
}

std::optional<QString> importTheme(QWidget *window, ThemeStore &store, const QString &file,
                                   const std::function<bool(const QString &question)> &ask,
                                   const std::function<void(const QString &message)> &tell)
{
    // A file full of photos takes a while to read: the window keeps painting
    // and the teacher may stop the read; nothing is written then.
    const ThemeStore &reader = store;
    PreparedImport prepared;
    if (!runStoppable(window,
                      QStringLiteral("Het thema %1 wordt gelezen\u2026").arg(quoted(QFileInfo(file).fileName())),
                      [&reader, &prepared, file](const std::atomic<bool> &stop) {
                          prepared = reader.prepareImport(file, &stop);
                      }))
        return std::nullopt;
    const ImportResult result =
        store.finishImport(std::move(prepared), [&ask](const OwnTheme &incoming, const StoredTheme &) {
            return ask(QStringLiteral("Er is al een ander thema %1. Wil je het vervangen?").arg(quoted(incoming.name)));
        });
    switch (result.status) {
    case ImportStatus::Refused:
    case ImportStatus::NotSaved:
        tell(QStringLiteral("%1 is niet toegevoegd. %2").arg(quoted(QFileInfo(file).fileName()), result.reason));
        return std::nullopt;
    case ImportStatus::Declined:
        return std::nullopt;
    case ImportStatus::Imported:
    case ImportStatus::Replaced:
    case ImportStatus::AlreadyThere:
        break;
    }
    return result.path;
}

bool moveToTrash(const QString &file)
{
    // The desktop's wastebasket in the user's data folder. Made here when it
    // does not exist yet, so that the move never falls back to a folder
    // relative to wherever the program was started.
    const QString trash =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    QDir().mkpath(trash + QStringLiteral("/files"));
    QDir().mkpath(trash + QStringLiteral("/info"));
    QFile moved(file);
    return moved.moveToTrash();
}

}  // namespace tobbelwerk::editor
