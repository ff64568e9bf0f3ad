#pragma once
// Where own themes live: the teacher's own in the user's data folder
// (subfolder "themas"), one .spelthema file each, and the school's in the
// same subfolder of the system's data folders, which the program only reads.

#include "checked.h"
#include "owntheme.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace tobbelwerk {

// One file found in a themes folder.
struct StoredTheme {
    QString path;
    QString name;             // the theme's name; for an unusable file its file name
    bool schoolWide = false;  // from a system folder: read only
    QString problem;          // why the file cannot be used; empty when it can

    bool usable() const { return problem.isEmpty(); }
};

enum class ImportStatus {
    Imported,      // saved as a new theme
    Replaced,      // saved over the teacher's theme of the same name, after asking
    AlreadyThere,  // the teacher already has exactly this theme; nothing written
    Declined,      // the teacher chose to keep her theme of the same name
    Refused,       // the file breaks a rule (see reason); nothing written
    NotSaved,      // the file is good but could not be saved (see reason)
};

// A file read and checked in full, ready to be saved: what importing does
// before it asks anything. Made on any thread (see ThemeStore::prepareImport).
struct PreparedImport {
    QString reason;                 // Dutch, when the file is refused or cannot be written
    std::optional<OwnTheme> theme;  // the theme read, voices added
    QByteArray bytes;               // the theme as this program writes it; empty when it cannot be written
};

// Makes the program's voice saying a word (a..z), or nothing when the
// machine cannot (no speech synthesiser).
using VoiceMaker = std::function<std::optional<Clip>(const QString &word)>;

// Gives every word that has neither a recording nor a voice the program's
// voice; a word with the teacher's recording needs none and loses its voice.
// True when the theme changed.
bool addVoices(OwnTheme &theme, const VoiceMaker &makeVoice);

struct ImportResult {
    ImportStatus status = ImportStatus::Refused;
    QString path;                   // the theme's file in the user's folder
    QString reason;                 // Dutch, for Refused and NotSaved
    std::optional<OwnTheme> theme;  // the theme read, unless Refused
};

class ThemeStore
{
public:
    ThemeStore(QString userFolder, QStringList schoolFolders);
    ThemeStore(const ThemeStore &) = default;
    ThemeStore(ThemeStore &&) = default;
    ThemeStore &operator=(const ThemeStore &) = default;
    ThemeStore &operator=(ThemeStore &&) = default;
    virtual ~ThemeStore() = default;
    // The folders of this user and this machine, from QStandardPaths'
    // AppDataLocation (the application name must be set first).
    static ThemeStore standard();

    const QString &userFolder() const { return m_userFolder; }
    const QStringList &schoolFolders() const { return m_schoolFolders; }

    // Every .spelthema file: the user's by name, then the school's by name.
    // Unusable files are listed with their reason. The pictures are checked
    // from their headers only (see inspectTheme), and what a file gave is
    // remembered by its size and modification time, so listing again is
    // quick; load() reads a theme in full. Safe to call from any thread.
    // Listing also removes what an interrupted save left in the user's
    // folder (a temporary copy older than kStaleTempSeconds).
    QList<StoredTheme> list() const;
    // What list() would give from what it remembers alone, without reading
    // any file; files it has not read yet are left out. For a menu that
    // must open at once.
    // `complete` tells whether every file was remembered.
    QList<StoredTheme> remembered(bool *complete = nullptr) const;
    static constexpr int kStaleTempSeconds = 5 * 60;
    static Checked<OwnTheme> load(const QString &path, const std::atomic<bool> *stop = nullptr);
    // load() for a caller that reads through its store (the worksheet
    // dialog); a test's store counts these reads.
    virtual Checked<OwnTheme> read(const QString &path) const { return load(path); }

    // The file a theme of this name is saved to: the teacher's theme of the
    // same name (names compared without regard to capitals), else a new file
    // whose name is made from the theme's name.
    QString pathFor(const QString &name) const;

    // Asked before an import replaces a different theme of the same name;
    // true replaces it. Without a question nothing is replaced (Declined).
    using ReplaceQuestion = std::function<bool(const OwnTheme &incoming, const StoredTheme &existing)>;
    // The same question with a third way: keep both, the incoming theme
    // under a free name such as "Herfst (2)" (status Imported).
    enum class ReplaceAnswer { Replace, KeepBoth, Cancel };
    using ReplaceChoice = std::function<ReplaceAnswer(const OwnTheme &incoming, const StoredTheme &existing)>;
    // Checks the file in full, then saves the theme into the user's folder
    // (as this program writes it: pictures re-encoded, nothing else kept).
    ImportResult importFile(const QString &path, const ReplaceQuestion &askReplace) const;
    ImportResult importBytes(const QByteArray &bytes, const ReplaceQuestion &askReplace) const;

    // The two halves of an import: prepareImport() does the slow part (read,
    // check, decode, voices, write to memory) and touches nothing on disk but
    // the file it reads, so it may run on a worker thread; finishImport()
    // compares, asks and saves, on the thread that may ask.
    // `stop`, when it becomes true, abandons the read (see readTheme).
    PreparedImport prepareImport(const QString &path, const std::atomic<bool> *stop = nullptr) const;
    PreparedImport prepareImportBytes(const QByteArray &bytes, const std::atomic<bool> *stop = nullptr) const;
    ImportResult finishImport(PreparedImport prepared, const ReplaceQuestion &askReplace) const;
    ImportResult finishImport(PreparedImport prepared, const ReplaceChoice &choose) const;

    // A name no theme of the teacher has: `name` itself, else "name (2)",
    // "name (3)", …, shortened to stay within the length of a name.
    QString freeName(const QString &name) const;

    // Saved themes and imports get the program's voice from this (none by
    // default: words without a recording stay without a voice).
    void setVoiceMaker(VoiceMaker makeVoice) { m_makeVoice = std::move(makeVoice); }
    const VoiceMaker &voiceMaker() const { return m_makeVoice; }

    // "Herfst & winter!" -> "herfst-winter.spelthema": letters a..z and
    // digits (accents dropped), dashes between words, never empty.
    static QString fileNameFor(const QString &name);

private:
    std::optional<StoredTheme> userThemeNamed(const QString &name) const;

    QList<StoredTheme> listFolder(const QString &folder, bool schoolWide, bool read, bool *complete = nullptr) const;

    QString m_userFolder;
    QStringList m_schoolFolders;
    VoiceMaker m_makeVoice;
    struct Memory;
    std::shared_ptr<Memory> m_memory;  // shared by copies of the store
};

}  // namespace tobbelwerk
