/*
 * Keeps the theme files of the user's folder and of the school folders: lists them, picks file
 * names for new themes, loads them and imports new ones. Listing reads each file's theme name with
 * inspectTheme and remembers it, or the refusal, in a mutex-guarded Memory keyed by path, reused
 * until the file's size or modification time changes. An import happens in two steps: preparing
 * reads and checks the theme, adds voices and re-encodes it; finishing compares it with a
 * same-named theme in the user folder, asks what to do through a callback, saves, and makes the
 * next listing read the saved path again.
 */
#include "themestore.h"

#include "themereader.h"
#include "recording.h"
#include "themewriter.h"
#include "themecheck.h"
#include "limits.h"

#include <QCollator>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <algorithm>
#include <mutex>

namespace tobbelwerk {

namespace {

const QString kSuffix = QStringLiteral(".spelthema");
const QString kSubfolder = QStringLiteral("themas");
// Caps the file name before the suffix, after its characters have been reduced.
constexpr int kMaxFileNameLength = 40;

// What an interrupted save leaves: QSaveFile's temporary copy, the file's
// name with a dot and six letters or digits added.
bool isLeftOverCopy(const QString &file)
{
    // "dieren.spelthema.Ab12Cd" matches; "dieren.spelthema" and "dieren.spelthema.bak" do not.
    static const QRegularExpression pattern(QStringLiteral("^.+\\.spelthema\\.[A-Za-z0-9]{6}$"));
    return pattern.match(file).hasMatch();
}

void removeLeftOverCopies(const QDir &dir)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.spelthema.*")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &info : files) {
        // A younger copy may belong to a save going on right now.
        if (isLeftOverCopy(info.fileName()) && info.lastModified().secsTo(now) > ThemeStore::kStaleTempSeconds)
            QFile::remove(info.filePath());
    }
}

// Names Windows keeps for its devices, whatever follows the dot: a theme
// called "Con" must not become the file con.spelthema, which Windows opens
// as the console. Avoided on every system, so that a folder of themes can be
// copied to any computer.
bool isDeviceName(const QString &base)
{
    // fileNameFor has lowercased the name already: "con" and "com1" match, "con-2" does not.
    static const QRegularExpression devices(QStringLiteral("^(con|prn|aux|nul|com[0-9]|lpt[0-9])$"));
    return devices.match(base).hasMatch();
}

bool sameName(const QString &a, const QString &b)
{
    // " Café" and "café" are the same name: both trimmed and composed, then compared without case.
    return normalisedThemeName(a).compare(normalisedThemeName(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

// What listing found, per file: its size and modification time when read.
struct ThemeStore::Memory {
    // What one file gave when last read: the size and time it had, and either its theme name or
    // the refusal.
    struct Seen {
        qint64 size = -1;
        QDateTime modified;
        QString name;
        QString problem;
    };
    std::mutex mutex;
    QHash<QString, Seen> files;
};

// With read false only remembered, unchanged files are listed, and *complete becomes false when
// any file was skipped; with read true unknown or changed files are read and remembered.
QList<StoredTheme> ThemeStore::listFolder(const QString &folder, bool schoolWide, bool read, bool *complete) const
{
    QList<StoredTheme> found;
    const QDir dir(folder);
    // Left-over copies are removed only from the user's own folder, and only on a listing that
    // reads.
    if (!schoolWide && read)
        removeLeftOverCopies(dir);
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*") + kSuffix}, QDir::Files | QDir::Readable | QDir::Hidden);
    for (const QFileInfo &info : files) {
        StoredTheme stored;
        stored.path = info.filePath();
        stored.schoolWide = schoolWide;
        const qint64 size = info.size();
        const QDateTime modified = info.lastModified();
        std::optional<Memory::Seen> seen;
        {
            const std::lock_guard lock(m_memory->mutex);
            const auto it = m_memory->files.constFind(stored.path);
            // A remembered entry is used only when both size and modification time still match.
            if (it != m_memory->files.cend() && it->size == size && it->modified == modified)
                seen = *it;
        }
        if (!seen) {
            if (!read) {
                if (complete)
                    *complete = false;
                continue;
            }
            // The lock is not held while the file is read, so a slow file does not block other
            // listings.
            Checked<QByteArray> bytes = readThemeFile(stored.path);
            Checked<QString> name = bytes ? inspectTheme(bytes.value()) : Checked<QString>::refused(bytes.reason());
            // A refusal is remembered too, so a broken file is not read again until it changes.
            seen = Memory::Seen{size, modified, name ? name.value() : QString(), name ? QString() : name.reason()};
            const std::lock_guard lock(m_memory->mutex);
            m_memory->files.insert(stored.path, *seen);
        }
        // A broken file is listed under its file name without the suffix.
        stored.name = seen->problem.isEmpty() ? seen->name : info.fileName().chopped(kSuffix.size());
        stored.problem = seen->problem;
        found.append(stored);
    }
    // Dutch, case-insensitive order with numbers compared by value, so "Thema 2" comes before
    // "Thema 10"; the stable sort keeps equal names in the folder's order.
    QCollator collator{QLocale(QLocale::Dutch, QLocale::Netherlands)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::stable_sort(found.begin(), found.end(), [&collator](const StoredTheme &a, const StoredTheme &b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return found;
}

ThemeStore::ThemeStore(QString userFolder, QStringList schoolFolders)
    : m_userFolder(std::move(userFolder)), m_schoolFolders(std::move(schoolFolders)),
      m_memory(std::make_shared<Memory>())
{}

ThemeStore ThemeStore::standard()
{
    // The writable location holds the user's themes; every other application data location gives a
    // school folder.
    const QString writable = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QStringList school;
    for (const QString &location : QStandardPaths::standardLocations(QStandardPaths::AppDataLocation)) {
        // Compared after cleanPath, so a trailing slash does not make the writable location count
        // as a school folder.
        if (QDir::cleanPath(location) != QDir::cleanPath(writable))
            school.append(QDir(location).filePath(kSubfolder));
    }
    school.removeDuplicates();
    return ThemeStore(QDir(writable).filePath(kSubfolder), school);
}

QList<StoredTheme> ThemeStore::list() const
{
    // Each folder is sorted on its own: the user's themes come first, then each school folder's in
    // turn.
    QList<StoredTheme> all = listFolder(m_userFolder, false, true);
    for (const QString &folder : m_schoolFolders)
        all += listFolder(folder, true, true);
    return all;
}

QList<StoredTheme> ThemeStore::remembered(bool *complete) const
{
    // Starts true; any folder with a skipped file sets it to false.
    bool all = true;
    QList<StoredTheme> found = listFolder(m_userFolder, false, false, &all);
    for (const QString &folder : m_schoolFolders)
        found += listFolder(folder, true, false, &all);
    if (complete)
        *complete = all;
    return found;
}

Checked<OwnTheme> ThemeStore::load(const QString &path, const std::atomic<bool> *stop)
{
    Checked<QByteArray> bytes = readThemeFile(path);
    if (!bytes)
        return Checked<OwnTheme>::refused(bytes.reason());
    return readTheme(bytes.value(), stop);
}

// "Café Één!" decomposes to letters and accents, the accents are dropped and the space and "!"
// become dashes: "cafe-een-", then trimmed to "cafe-een.spelthema".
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
    // Cut before the dashes are trimmed, so a cut that ends on a dash leaves none.
    base = base.left(kMaxFileNameLength);
    while (base.startsWith(u'-'))
        base.remove(0, 1);
    while (base.endsWith(u'-'))
        base.chop(1);
    // A name with no letters a to z or digits, such as "!!!", gives "thema"; "Con" gives
    // "con-thema".
    if (base.isEmpty())
        base = QStringLiteral("thema");
    else if (isDeviceName(base))
        base += QStringLiteral("-thema");
    return base + kSuffix;
}

// Only the user's folder is searched, and only files that read without a problem; the listing
// reads files it does not remember yet.
std::optional<StoredTheme> ThemeStore::userThemeNamed(const QString &name) const
{
    for (const StoredTheme &stored : listFolder(m_userFolder, false, true)) {
        if (stored.usable() && sameName(stored.name, name))
            return stored;
    }
    return std::nullopt;
}

QString ThemeStore::pathFor(const QString &name) const
{
    // A theme that already has this name keeps its file, so saving it replaces that file.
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

// A word with its own recording loses any voice; a word with neither gets one from makeVoice when
// there is one. Returns whether any voice was removed or added.
bool addVoices(OwnTheme &theme, const VoiceMaker &makeVoice)
{
    bool changed = false;
    for (OwnWord &word : theme.words) {
        if (word.sound) {
            changed = changed || word.voice.has_value();
            word.voice.reset();
        } else if (!word.voice && makeVoice) {
            // A word that already has a voice keeps it; makeVoice is asked only for words without
            // recording or voice.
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
    // Both steps in one call; the separate steps let preparing take a stop flag.
    return finishImport(prepareImport(path), askReplace);
}

ImportResult ThemeStore::importBytes(const QByteArray &bytes, const ReplaceQuestion &askReplace) const
{
    return finishImport(prepareImportBytes(bytes), askReplace);
}

PreparedImport ThemeStore::prepareImport(const QString &path, const std::atomic<bool> *stop) const
{
    Checked<QByteArray> bytes = readThemeFile(path);
    if (!bytes) {
        PreparedImport prepared;
        prepared.reason = bytes.reason();
        return prepared;
    }
    return prepareImportBytes(bytes.value(), stop);
}

PreparedImport ThemeStore::prepareImportBytes(const QByteArray &bytes, const std::atomic<bool> *stop) const
{
    PreparedImport prepared;
    Checked<OwnTheme> theme = readTheme(bytes, stop);
    if (!theme) {
        prepared.reason = theme.reason();
        return prepared;
    }
    prepared.theme = std::move(theme).value();
    // Voices are added before writing, so they are part of the saved bytes.
    addVoices(*prepared.theme, m_makeVoice);
    // Saved as this program writes it: the checked, re-encoded theme, never
    // the bytes as they came.
    Checked<QByteArray> written = writeTheme(*prepared.theme);
    // When writing fails the theme is still returned but without bytes, which finishImport reports
    // as NotSaved with this reason.
    if (written)
        prepared.bytes = written.value();
    else
        prepared.reason = written.reason();
    return prepared;
}

ImportResult ThemeStore::finishImport(PreparedImport prepared, const ReplaceQuestion &askReplace) const
{
    ReplaceChoice choose;
    if (askReplace) {
        // A yes becomes Replace and a no Cancel, so KeepBoth never comes from this path; without
        // askReplace, choose stays empty and counts as Cancel.
        choose = [&askReplace](const OwnTheme &incoming, const StoredTheme &existing) {
            return askReplace(incoming, existing) ? ReplaceAnswer::Replace : ReplaceAnswer::Cancel;
        };
    }
    return finishImport(std::move(prepared), choose);
}

ImportResult ThemeStore::finishImport(PreparedImport prepared, const ReplaceChoice &choose) const
{
    ImportResult result;
    result.reason = prepared.reason;
    // Without a theme the reason is all there is; the status stays at its default.
    if (!prepared.theme)
        return result;  // Refused
    result.theme = std::move(prepared.theme);
    if (prepared.bytes.isEmpty()) {
        result.status = ImportStatus::NotSaved;
        return result;
    }
    QByteArray written = std::move(prepared.bytes);
    result.status = ImportStatus::Imported;
    if (std::optional<StoredTheme> existing = userThemeNamed(result.theme->name)) {
        result.path = existing->path;
        QFile file(existing->path);
        // When the file already holds exactly these bytes, nothing is asked or written.
        if (file.open(QIODevice::ReadOnly) && file.size() == written.size() && file.readAll() == written) {
            result.status = ImportStatus::AlreadyThere;
            return result;
        }
        // No chooser means the existing theme is kept.
        const ReplaceAnswer answer = choose ? choose(*result.theme, *existing) : ReplaceAnswer::Cancel;
        if (answer == ReplaceAnswer::Cancel) {
            result.status = ImportStatus::Declined;
            return result;
        }
        if (answer == ReplaceAnswer::KeepBoth) {
            // The name is stored inside the file, so the theme is written again under its new
            // name.
            result.theme->name = freeName(result.theme->name);
            Checked<QByteArray> renamed = writeTheme(*result.theme);
            if (!renamed) {
                result.status = ImportStatus::NotSaved;
                result.reason = renamed.reason();
                return result;
            }
            written = renamed.value();
            // The new name gets its own path; the status stays Imported.
            result.path = pathFor(result.theme->name);
        } else {
            // The existing file is overwritten at its own path.
            result.status = ImportStatus::Replaced;
        }
    } else {
        result.path = pathFor(result.theme->name);
    }
    if (std::optional<QString> problem = saveThemeBytes(written, result.path)) {
        result.status = ImportStatus::NotSaved;
        result.reason = *problem;
    }
    // Within the same millisecond a file of the same size may look unchanged.
    const std::lock_guard lock(m_memory->mutex);
    // Forgotten even when saving failed, so the next listing reads this path again.
    m_memory->files.remove(result.path);
    return result;
}

QString ThemeStore::freeName(const QString &name) const
{
    const QString base = normalisedThemeName(name);
    if (!userThemeNamed(base))
        return base;
    for (int n = 2;; ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        // "Dieren" gives "Dieren (2)", then "Dieren (3)"; the base is cut so the candidate fits
        // kMaxNameLength, and trimmed so a space left at the cut does not double.
        const QString candidate = base.left(themefile::kMaxNameLength - suffix.size()).trimmed() + suffix;
        if (!userThemeNamed(candidate))
            return candidate;
    }
}

}  // namespace tobbelwerk
