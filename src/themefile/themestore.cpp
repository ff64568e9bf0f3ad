#include "themestore.h"

#include "themereader.h"
#include "recording.h"
#include "themewriter.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <algorithm>

namespace tobbelwerk {

namespace {

const QString kSuffix = QStringLiteral(".spelthema");
const QString kSubfolder = QStringLiteral("themas");
constexpr int kMaxFileNameLength = 40;

QList<StoredTheme> listFolder(const QString &folder, bool schoolWide)
{
    QList<StoredTheme> found;
    const QDir dir(folder);
    const QStringList files = dir.entryList({QStringLiteral("*") + kSuffix}, QDir::Files | QDir::Readable | QDir::Hidden);
    for (const QString &file : files) {
        StoredTheme stored;
        stored.path = dir.filePath(file);
        stored.schoolWide = schoolWide;
        Checked<QByteArray> bytes = readThemeFile(stored.path);
        Checked<QString> name = bytes ? inspectTheme(bytes.value()) : Checked<QString>::refused(bytes.reason());
        if (name) {
            stored.name = name.value();
        } else {
            stored.name = file.chopped(kSuffix.size());
            stored.problem = name.reason();
        }
        found.append(stored);
    }
    QCollator collator{QLocale(QLocale::Dutch, QLocale::Netherlands)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::stable_sort(found.begin(), found.end(),
                     [&collator](const StoredTheme &a, const StoredTheme &b) { return collator.compare(a.name, b.name) < 0; });
    return found;
}

bool sameName(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace

ThemeStore::ThemeStore(QString userFolder, QStringList schoolFolders)
    : m_userFolder(std::move(userFolder)), m_schoolFolders(std::move(schoolFolders))
{
}

ThemeStore ThemeStore::standard()
{
    const QString writable = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QStringList school;
    for (const QString &location : QStandardPaths::standardLocations(QStandardPaths::AppDataLocation)) {
        if (QDir::cleanPath(location) != QDir::cleanPath(writable))
            school.append(QDir(location).filePath(kSubfolder));
    }
    school.removeDuplicates();
    return ThemeStore(QDir(writable).filePath(kSubfolder), school);
}

QList<StoredTheme> ThemeStore::list() const
{
    QList<StoredTheme> all = listFolder(m_userFolder, false);
    for (const QString &folder : m_schoolFolders)
        all += listFolder(folder, true);
    return all;
}

Checked<OwnTheme> ThemeStore::load(const QString &path)
{
    Checked<QByteArray> bytes = readThemeFile(path);
    if (!bytes)
        return Checked<OwnTheme>::refused(bytes.reason());
    return readTheme(bytes.value());
}

QString ThemeStore::fileNameFor(const QString &name)
{
    QString base;
    for (QChar c : name.normalized(QString::NormalizationForm_KD).toLower()) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            base += c;
        else if (c.isMark())
            continue;  // the accent of a decomposed letter
        else if (!base.endsWith(u'-'))
            base += u'-';
    }
    base = base.left(kMaxFileNameLength);
    while (base.startsWith(u'-'))
        base.remove(0, 1);
    while (base.endsWith(u'-'))
        base.chop(1);
    if (base.isEmpty())
        base = QStringLiteral("thema");
    return base + kSuffix;
}

std::optional<StoredTheme> ThemeStore::userThemeNamed(const QString &name) const
{
    for (const StoredTheme &stored : listFolder(m_userFolder, false)) {
        if (stored.usable() && sameName(stored.name, name))
            return stored;
    }
    return std::nullopt;
}

QString ThemeStore::pathFor(const QString &name) const
{
    if (std::optional<StoredTheme> existing = userThemeNamed(name))
        return existing->path;
    const QDir dir(m_userFolder);
    const QString file = fileNameFor(name);
    const QString base = file.chopped(kSuffix.size());
    QString candidate = dir.filePath(file);
    // Another name may give the same file name, and a broken file keeps its
    // place until the teacher removes it.
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = dir.filePath(QStringLiteral("%1-%2%3").arg(base).arg(n).arg(kSuffix));
    return candidate;
}

bool addVoices(OwnTheme &theme, const VoiceMaker &makeVoice)
{
    bool changed = false;
    for (OwnWord &word : theme.words) {
        if (word.sound) {
            changed = changed || word.voice.has_value();
            word.voice.reset();
        } else if (!word.voice && makeVoice) {
            word.voice = makeVoice(word.word);
            // A voice that breaks a rule of the file (too long, say) is not
            // kept: the word is then said as if there were no voice.
            if (word.voice && checkSound(*word.voice))
                word.voice.reset();
            changed = changed || word.voice.has_value();
        }
    }
    return changed;
}

ImportResult ThemeStore::importFile(const QString &path, const ReplaceQuestion &askReplace) const
{
    return finishImport(prepareImport(path), askReplace);
}

ImportResult ThemeStore::importBytes(const QByteArray &bytes, const ReplaceQuestion &askReplace) const
{
    return finishImport(prepareImportBytes(bytes), askReplace);
}

PreparedImport ThemeStore::prepareImport(const QString &path) const
{
    Checked<QByteArray> bytes = readThemeFile(path);
    if (!bytes) {
        PreparedImport prepared;
        prepared.reason = bytes.reason();
        return prepared;
    }
    return prepareImportBytes(bytes.value());
}

PreparedImport ThemeStore::prepareImportBytes(const QByteArray &bytes) const
{
    PreparedImport prepared;
    Checked<OwnTheme> theme = readTheme(bytes);
    if (!theme) {
        prepared.reason = theme.reason();
        return prepared;
    }
    prepared.theme = std::move(theme).value();
    addVoices(*prepared.theme, m_makeVoice);
    // Saved as this program writes it: the checked, re-encoded theme, never
    // the bytes as they came.
    Checked<QByteArray> written = writeTheme(*prepared.theme);
    if (written)
        prepared.bytes = written.value();
    else
        prepared.reason = written.reason();
    return prepared;
}

ImportResult ThemeStore::finishImport(PreparedImport prepared, const ReplaceQuestion &askReplace) const
{
    ImportResult result;
    result.reason = prepared.reason;
    if (!prepared.theme)
        return result;  // Refused
    result.theme = std::move(prepared.theme);
    if (prepared.bytes.isEmpty()) {
        result.status = ImportStatus::NotSaved;
        return result;
    }
    const QByteArray &written = prepared.bytes;
    result.status = ImportStatus::Imported;
    if (std::optional<StoredTheme> existing = userThemeNamed(result.theme->name)) {
        result.path = existing->path;
        QFile file(existing->path);
        if (file.open(QIODevice::ReadOnly) && file.size() == written.size() && file.readAll() == written) {
            result.status = ImportStatus::AlreadyThere;
            return result;
        }
        if (!askReplace || !askReplace(*result.theme, *existing)) {
            result.status = ImportStatus::Declined;
            return result;
        }
        result.status = ImportStatus::Replaced;
    } else {
        result.path = pathFor(result.theme->name);
    }
    if (std::optional<QString> problem = saveThemeBytes(written, result.path)) {
        result.status = ImportStatus::NotSaved;
        result.reason = *problem;
    }
    return result;
}

}  // namespace tobbelwerk
