#include "chooservisibility.h"

#include <QDir>
#include <QSettings>
#include <QStringList>

namespace tobbelwerk {

namespace {

const QString kHiddenKey = QStringLiteral("keuzescherm/verborgen");

QString keyOf(const QString &themePath)
{
    return QDir::cleanPath(QDir(themePath).absolutePath());
}

}  // namespace

bool isHiddenFromChooser(const QString &themePath)
{
    const QSettings settings;
    return settings.value(kHiddenKey).toStringList().contains(keyOf(themePath));
}

bool setHiddenFromChooser(const QString &themePath, bool hidden)
{
    QSettings settings;
    QStringList paths = settings.value(kHiddenKey).toStringList();
    const QString key = keyOf(themePath);
    if (paths.contains(key) == hidden)
        return true;
    if (hidden)
        paths.append(key);
    else
        paths.removeAll(key);
    settings.setValue(kHiddenKey, paths);
    settings.sync();
    // Read back rather than trust status(): without an organisation name Qt
    // reports an access error for the organisation's shared file even when
    // the program's own file was written.
    return QSettings().value(kHiddenKey).toStringList() == paths;
}

}  // namespace tobbelwerk
