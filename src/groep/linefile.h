#pragma once
// Line files as the class folder keeps them: appended to, one whole line at
// a time, and read back within a size limit, a torn last line left out.
//
// Every file and folder in the class folder is outside input (a share that
// other computers, a synchronisation service and people change), so the
// calls here never follow a link, only read and write regular files, never
// block on a pipe or a device, and give every file and folder they make an
// explicit mode. All file-system calls of the class folder are here:
// linefile.cpp for POSIX systems, linefile_win.cpp for Windows.

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <QList>
#include <QString>

namespace tobbelwerk::groep {

// Why a file or folder could not be used.
enum class FileError {
    None,
    Missing,     // not there (or a folder on its way is not)
    Link,        // a link: never followed inside the class folder
    NotRegular,  // a pipe, a device, a socket or a folder where a file belongs
    Permission,  // not allowed (EACCES, EPERM, a read-only file system)
    Other,       // disk full, input/output error, ...
};

// Modes for what the program makes in the class folder: private to the
// account (names and results are personal data), or shared with the group
// when the class folder itself lets its group write (a school's group
// folder, with the set-group-id bit so new files keep the group).
struct FileModes {
    unsigned folder = 0700;
    unsigned file = 0600;
};
FileModes modesFor(const QString &classFolder);

// Appends one line (ending in '\n') with a single write to the file's end,
// making the file with `mode` when needed; a file that does not end in '\n'
// (a torn line of a crash) first gets one, so the torn line stays alone.
// The folder must exist. Refuses a link, a pipe or anything but a regular
// file. Not None when the line is not (fully) written.
FileError appendLine(const QString &path, const QByteArray &line, unsigned mode = 0600);

// Writes a whole file anew (a new file renamed over the old one, so a reader
// sees the old or the new file, never half of one), with `mode`. Refuses
// when `path` is a link or not a regular file.
FileError replaceFile(const QString &path, const QByteArray &bytes, unsigned mode = 0600);

struct LineFileRead {
    QByteArray bytes;             // what was read; `lines` point into it
    QList<QByteArrayView> lines;  // whole lines, without their '\n'
    bool readable = true;         // false: the file could not be opened or read
    FileError error = FileError::None;
    bool cut = false;      // longer than the limit: only its start was read
    bool tornEnd = false;  // the last line had no '\n' and was left out
};

// Reads at most maxBytes of the file: a regular file only, never through a
// link, never waiting on a pipe.
LineFileRead readLines(const QString &path, qint64 maxBytes);
// Splits what was read into its whole lines (`cut`: only the file's start
// was read, so a last line without its '\n' is not a torn one).
void splitLines(LineFileRead &read, bool cut);

// What an entry of a folder is, seen without following a link.
enum class EntryKind { Missing, File, Folder, Link, Other };
struct FolderEntry {
    QString name;
    EntryKind kind = EntryKind::Other;
    qint64 size = 0;      // bytes, for a file
    qint64 modified = 0;  // ms since 1970, for a file
};
EntryKind entryKind(const QString &path);
// How Windows describes an entry (its attributes and, for a reparse point,
// the point's tag) as an EntryKind: symbolic links and junctions are links;
// other reparse points (a synchronisation service's cloud placeholders,
// deduplicated files) are the file or folder they stand for; a device is
// neither. Built on every system, so its table is tested everywhere.
EntryKind windowsEntryKind(quint32 attributes, quint32 reparseTag);
// The folder's entries (without "." and ".."), sorted by name; at most
// maxEntries (the rest counted in `more`). Empty when the folder cannot be
// listed, `error` telling why.
QList<FolderEntry> listFolder(const QString &path, int maxEntries, int *more = nullptr, FileError *error = nullptr);

// The class folder itself: a folder (following a link: the teacher may have
// chosen a link to a share).
FileError folderState(const QString &path);

// Makes one folder with `mode` (exactly, whatever the umask); true when it
// is there as a folder (not a link) afterwards.
bool makeFolder(const QString &path, unsigned mode);

// Removes a file, a link (the link, never what it points to) or a folder
// with everything in it, walking without following any link. True when
// nothing is left.
bool removeTree(const QString &path);

// An exclusive lock on `path` (made when needed) for as long as it lives:
// between processes of this computer, and between threads that each hold
// one. Waits when another holds it.
class FileLock
{
public:
    explicit FileLock(const QString &path);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;
    bool locked() const { return m_fd != -1; }

private:
    qintptr m_fd = -1;  // a file descriptor, or a Windows handle
};

// The errno of a failed call (Windows: its GetLastError()) as a FileError.
FileError fileErrorOf(int error);

}  // namespace tobbelwerk::groep
