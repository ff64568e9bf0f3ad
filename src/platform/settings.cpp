#include "settings.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSettings>

#include <sys/stat.h>

namespace tobbelwerk {

namespace {
const QString kOrganisationDomain = QStringLiteral("example.org");
const QString kApplicationName = QStringLiteral("tobbelwerk");
}  // namespace

void useProgramNames()
{
    QCoreApplication::setApplicationName(kApplicationName);
    // Only the domain: with an organisation name Qt would also put the data
    // folders one level deeper, where the teacher's themes and class are not.
    QCoreApplication::setOrganizationDomain(kOrganisationDomain);
    moveOldSettingsFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

bool moveOldSettingsFile(const QString &configFolder)
{
    const QDir folder(configFolder);
    const QString file = kApplicationName + QStringLiteral(".conf");
    const QString oldPath = folder.filePath(QStringLiteral("Unknown Organization/") + file);
    const QString newPath = folder.filePath(kOrganisationDomain + u'/' + file);
    const QFileInfo old(oldPath);
    if (!old.isFile() || old.isSymLink() || QFileInfo::exists(newPath))
        return false;
    if (!folder.mkpath(kOrganisationDomain))
        return false;
    // A rename where it can; a copy where it cannot (the old file then
    // stays, and is never read again).
    return QFile::rename(oldPath, newPath) || QFile::copy(oldPath, newPath);
}

namespace {

// What tells one version of the settings file from the next: Qt writes a
// complete new file and renames it over the old one, so a file that was
// written is a new file (another inode), never the old one changed.
struct FileStamp {
    bool exists = false;
    ino_t inode = 0;
    timespec modified{};

    friend bool operator==(const FileStamp &a, const FileStamp &b)
    {
        return a.exists == b.exists && a.inode == b.inode && a.modified.tv_sec == b.modified.tv_sec
               && a.modified.tv_nsec == b.modified.tv_nsec;
    }
};

FileStamp stampOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {true, info.st_ino, info.st_mtim};
}

// Settings come back from the file as text (and a list of one as that one
// text), so values are compared as the file holds them.
bool sameSetting(const QVariant &a, const QVariant &b)
{
    if (a.typeId() == QMetaType::QStringList || b.typeId() == QMetaType::QStringList)
        return a.toStringList() == b.toStringList();
    return a.toString() == b.toString();
}

}  // namespace

bool writeSetting(const QString &key, const QVariant &value)
{
    QSettings settings;
    if (settings.contains(key) && sameSetting(settings.value(key), value))
        return true;  // nothing to write
    const FileStamp before = stampOf(settings.fileName());
    settings.setValue(key, value);
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    // Without an organisation name Qt reports an access error for the
    // organisation's shared file even when the program's own file was
    // written; whether it was, the file itself tells. (Reading the value
    // back would not: Qt answers from what it still holds in memory.)
    const FileStamp after = stampOf(settings.fileName());
    return after.exists && !(after == before);
}

QString settingNotKeptMessage()
{
    return QStringLiteral("Deze keuze kon niet worden bewaard: ze geldt tot het programma stopt, daarna "
                          "weer de vorige.");
}

namespace {

const QString kHiddenKey = QStringLiteral("keuzescherm/verborgen");

QString keyOf(const QString &themePath)
{
    return QDir::cleanPath(QDir(themePath).absolutePath());
}

}  // namespace

bool isHiddenFromChooser(const QString &themePath)
{
    return QSettings().value(kHiddenKey).toStringList().contains(keyOf(themePath));
}

bool setHiddenFromChooser(const QString &themePath, bool hidden)
{
    QStringList paths = QSettings().value(kHiddenKey).toStringList();
    const QString key = keyOf(themePath);
    if (paths.contains(key) == hidden)
        return true;
    if (hidden)
        paths.append(key);
    else
        paths.removeAll(key);
    return writeSetting(kHiddenKey, paths);
}

namespace {

const QString kKnownUnitsKey = QStringLiteral("bekendeKlanken");

}  // namespace

std::optional<QStringList> knownSoundUnits()
{
    const QVariant value = QSettings().value(kKnownUnitsKey);
    if (!value.isValid())
        return std::nullopt;
    return value.toString().split(u' ', Qt::SkipEmptyParts);
}

bool setKnownSoundUnits(const QStringList &units)
{
    return writeSetting(kKnownUnitsKey, units.join(u' '));
}

}  // namespace tobbelwerk
