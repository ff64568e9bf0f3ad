#include "settings.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSettings>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <sys/stat.h>
#endif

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
#if defined(Q_OS_WIN)
    // A file of its own rather than the registry: a write that fails (a
    // full disk, a locked-down profile) is noticed there, as on Linux.
    QSettings::setDefaultFormat(QSettings::IniFormat);
#endif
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
// written is a new file (another inode, or file index on Windows), never the
// old one changed.
struct FileStamp {
    bool exists = false;
    quint64 identity = 0;
    quint64 modified = 0;  // in the file system's own unit

    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};

#if defined(Q_OS_WIN)
FileStamp stampOf(const QString &path)
{
    const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                                    FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    if (!known)
        return {};
    return {true, (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
            (quint64(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime};
}
#else
FileStamp stampOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {true, quint64(info.st_ino), quint64(info.st_mtim.tv_sec) * 1000000000u + quint64(info.st_mtim.tv_nsec)};
}
#endif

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
