/*
 * Implements the POSIX side of the class folder's file calls. Every file is opened through
 * openRegular, which refuses links (O_NOFOLLOW), does not wait on a pipe (O_NONBLOCK), and checks
 * the opened descriptor with fstat. appendLine, replaceFile and readLines all build on it.
 * listFolder and removeTree look at entries relative to an open folder descriptor, using fstatat
 * and unlinkat without following links. Every errno is turned into a FileError by fileErrorOf.
 * FileLock holds an flock for its lifetime.
 */
#include "linefile.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tobbelwerk::groep {

namespace {

// A hostile folder may hold millions of names; more than this are not even
// sorted (a class folder has a few hundred).
constexpr int kMaxNamesListed = 200000;
// Deeper than this nothing the program made goes (a child's folder holds
// files only); a deeper tree is a bound on the removal's recursion.
constexpr int kMaxRemovalDepth = 16;

// Encodes the path with Qt's file-name encoding, giving the bytes the system calls expect.
QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Repeats the call while it fails with EINTR, meaning a signal interrupted it. errno is left as
// the last call set it.
int retrying(auto call)
{
    int result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

// Loops because write may write only part of the bytes. A result of zero counts as a failure, so
// the loop cannot spin forever.
bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Opens a regular file that is not a link, without waiting on a pipe; -1
// with `error` set otherwise.
int openRegular(const QByteArray &name, int flags, FileError *error, mode_t createMode = 0, bool *created = nullptr)
{
    // O_NOFOLLOW makes a link fail with ELOOP. O_NONBLOCK keeps a FIFO from blocking the open.
    // O_CLOEXEC keeps the descriptor out of started programs.
    flags |= O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    // An existing file is opened first without O_CREAT, so createMode and fchmod only ever touch a
    // file made here.
    int fd = retrying([&] { return ::open(name.constData(), flags & ~O_CREAT); });
    if (fd < 0 && errno == ENOENT && (flags & O_CREAT)) {
        // O_EXCL makes this open succeed only for the process that actually creates the file.
        fd = retrying([&] { return ::open(name.constData(), flags | O_EXCL, createMode); });
        if (fd >= 0) {
            if (created)
                *created = true;
            // Exactly this mode, whatever the umask.
            ::fchmod(fd, createMode);
        } else if (errno == EEXIST) {
            // EEXIST means another process made the file between the two opens, so it is simply
            // opened.
            fd = retrying([&] { return ::open(name.constData(), flags & ~O_CREAT); });
        }
    }
    if (fd < 0) {
        *error = fileErrorOf(errno);
        return -1;
    }
    struct stat info {};
    // The check is made on the descriptor, so it covers exactly what was opened, not whatever the
    // name points to later.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *error = FileError::NotRegular;
        ::close(fd);
        return -1;
    }
    *error = FileError::None;
    return fd;
}

// Empties one folder, recursing at most kMaxRemovalDepth levels.
bool removeContents(int folderFd, int depth)
{
    if (depth > kMaxRemovalDepth)
        return false;
    // The dup is needed because closedir closes the descriptor given to fdopendir, while folderFd
    // is still needed for fstatat and unlinkat.
    const int listFd = ::dup(folderFd);
    if (listFd < 0)
        return false;
    DIR *dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return false;
    }
    // All names are collected before anything is removed, so the removals do not disturb the
    // directory stream being read.
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    ::closedir(dir);
    bool ok = true;
    for (const QByteArray &name : names) {
        struct stat info {};
        // Without following links, a link is seen as a link and goes to the plain unlink branch.
        if (::fstatat(folderFd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;  // gone meanwhile
        if (S_ISDIR(info.st_mode)) {
            // O_NOFOLLOW also refuses a folder that was replaced by a link after the fstatat.
            const int sub = ::openat(folderFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0) {
                ok = false;
                continue;
            }
            // The recursion comes before "&& ok", so it always runs and every entry is tried even
            // after an earlier failure.
            ok = removeContents(sub, depth + 1) && ok;
            ::close(sub);
            // ENOENT counts as success, since something else already removed the entry.
            if (::unlinkat(folderFd, name.constData(), AT_REMOVEDIR) != 0 && errno != ENOENT)
                ok = false;
        } else if (::unlinkat(folderFd, name.constData(), 0) != 0 && errno != ENOENT) {
            ok = false;  // a link is removed itself, never what it points to
        }
    }
    return ok;
}

EntryKind kindOf(const struct stat &info)
{
    if (S_ISLNK(info.st_mode))
        return EntryKind::Link;
    if (S_ISREG(info.st_mode))
        return EntryKind::File;
    if (S_ISDIR(info.st_mode))
        return EntryKind::Folder;
    return EntryKind::Other;
}

}  // namespace

// ENOTDIR means a folder on the way is not a folder, so it counts as missing. ELOOP is what
// O_NOFOLLOW gives on a link. EISDIR and ENXIO show up when a folder or a FIFO is opened as a
// file.
FileError fileErrorOf(int error)
{
    switch (error) {
    case 0:
        return FileError::None;
    case ENOENT:
    case ENOTDIR:
        return FileError::Missing;
    case ELOOP:
    case EMLINK:
        return FileError::Link;
    case EACCES:
    case EPERM:
    case EROFS:
        return FileError::Permission;
    case ENXIO:
    case EISDIR:
    case ENODEV:
        return FileError::NotRegular;
    default:
        return FileError::Other;
    }
}

// A group-writable class folder gets 02770 for folders (set-group-id, owner and group full access)
// and 0660 for files. Otherwise, or when stat fails, the private defaults are used.
FileModes modesFor(const QString &classFolder)
{
    struct stat info {};
    if (::stat(encoded(classFolder).constData(), &info) == 0 && (info.st_mode & S_IWGRP))
        return {02770, 0660};
    return {};
}

FileError appendLine(const QString &path, const QByteArray &line, unsigned mode)
{
    FileError error = FileError::None;
    // Read as well as written: the last byte tells whether a torn line ends
    // the file.
    const int fd = openRegular(encoded(path), O_RDWR | O_APPEND | O_CREAT, &error, mode_t(mode));
    if (fd < 0)
        return error;
    QByteArray bytes;
    struct stat info {};
    // An empty file, or a failed fstat, gets no separator added.
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        char last = '\n';
        // For example, a file ending in "abc" with no newline gets "\n" + line, so the torn "abc"
        // stays on a line of its own.
        if (::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n')
            bytes += '\n';
    }
    bytes += line;
    // One write: with O_APPEND the line lands whole at the end even when
    // another process of this computer appends at the same moment.
    if (!writeAll(fd, bytes))
        error = fileErrorOf(errno);
    // A network file system may report a failed write only here.
    if (::close(fd) != 0 && error == FileError::None)
        error = fileErrorOf(errno);
    // A write that fails with ENOENT or ENOTDIR means a file system gone
    // under it, not a file that is not there.
    return error == FileError::Missing ? FileError::Other : error;
}

// Checks the path with lstat first. A path that is not there yet is fine and becomes a new file.
FileError replaceFile(const QString &path, const QByteArray &bytes, unsigned mode)
{
    const QByteArray name = encoded(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) == 0) {
        if (S_ISLNK(info.st_mode))
            return FileError::Link;
        if (!S_ISREG(info.st_mode))
            return FileError::NotRegular;
    }
    // The temporary sits beside the target, so the rename stays within one file system. The random
    // hex suffix keeps concurrent writers apart.
    const QByteArray temporary = name + ".neu-" + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    FileError error = FileError::None;
    const int fd = openRegular(temporary, O_WRONLY | O_CREAT, &error, mode_t(mode));
    if (fd < 0)
        return error;
    bool ok = writeAll(fd, bytes);
    // errno is saved right away, because close and unlink may change it.
    int failure = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    // rename replaces the target in one step.
    if (ok && ::rename(temporary.constData(), name.constData()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        ::unlink(temporary.constData());
        const FileError why = fileErrorOf(failure);
        // A failure with no errno or with ENOENT is reported as Other, so a failed replace never
        // reads as None or as a missing file.
        return why == FileError::None || why == FileError::Missing ? FileError::Other : why;
    }
    return FileError::None;
}

LineFileRead readLines(const QString &path, qint64 maxBytes)
{
    LineFileRead read;
    const int fd = openRegular(encoded(path), O_RDONLY, &read.error);
    if (fd < 0) {
        read.readable = false;
        return read;
    }
    struct stat info {};
    ::fstat(fd, &info);
    // For example, a 5 MiB file with a 4 MiB limit reads 4 MiB and is split with cut set.
    const qint64 size = std::min<qint64>(qint64(info.st_size), maxBytes);
    read.bytes.resize(size);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, read.bytes.data() + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            read.error = fileErrorOf(errno);
            read.readable = false;
            ::close(fd);
            read.bytes.clear();
            return read;
        }
        if (n == 0)
            break;  // shorter now than a moment ago
        done += n;
    }
    ::close(fd);
    // Shrinks the buffer to what was actually read when the file got shorter during the read.
    read.bytes.truncate(done);
    // cut is true when the file was larger than the limit, so the cut-off last line is not called
    // torn.
    splitLines(read, qint64(info.st_size) > maxBytes);
    return read;
}

EntryKind entryKind(const QString &path)
{
    struct stat info {};
    if (::lstat(encoded(path).constData(), &info) != 0)
        return EntryKind::Missing;
    return kindOf(info);
}

QList<FolderEntry> listFolder(const QString &path, int maxEntries, int *more, FileError *error)
{
    if (more)
        *more = 0;
    if (error)
        *error = FileError::None;
    QList<FolderEntry> entries;
    // There is no O_NOFOLLOW here: the listed folder itself may be a link, but nothing inside it
    // is followed.
    const int fd =
        retrying([&] { return ::open(encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC); });
    if (fd < 0) {
        if (error)
            *error = errno == ENOTDIR ? FileError::NotRegular : fileErrorOf(errno);
        return entries;
    }
    // The dup keeps fd open for fstatat after closedir has closed the stream's descriptor.
    const int listFd = ::dup(fd);
    DIR *dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        ::close(fd);
        if (error)
            *error = FileError::Other;
        return entries;
    }
    QList<QByteArray> names;
    int skipped = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        // Only the first kMaxNamesListed names, in readdir order, are kept. The rest are only
        // counted in skipped and added to more.
        if (names.size() < kMaxNamesListed)
            names << name;
        else
            ++skipped;
    }
    ::closedir(dir);
    // Sorting by the encoded bytes gives the same order whatever order readdir returned.
    std::sort(names.begin(), names.end());
    // For example, 450 names with maxEntries 400 keeps 400 and sets more to 50.
    const qsizetype kept = std::min<qsizetype>(names.size(), maxEntries);
    if (more)
        *more = int(names.size() - kept) + skipped;
    entries.reserve(kept);
    for (qsizetype i = 0; i < kept; ++i) {
        FolderEntry entry;
        entry.name = QFile::decodeName(names[i]);
        struct stat info {};
        // An entry gone between readdir and fstatat is dropped, so the list can be shorter than
        // kept without more counting it.
        if (::fstatat(fd, names[i].constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;  // gone meanwhile
        entry.kind = kindOf(info);
        entry.size = qint64(info.st_size);
        // For example, 1000 s and 250,000,000 ns give 1,000,250 ms.
        entry.modified = qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
        entries << entry;
    }
    ::close(fd);
    return entries;
}

FileError folderState(const QString &path)
{
    struct stat info {};
    // stat follows a link, so a class folder chosen as a link to a share counts as a folder.
    if (::stat(encoded(path).constData(), &info) != 0)
        return fileErrorOf(errno);
    return S_ISDIR(info.st_mode) ? FileError::None : FileError::NotRegular;
}

bool makeFolder(const QString &path, unsigned mode)
{
    const QByteArray name = encoded(path);
    // mkdir only gets the permission bits; the fchmod afterwards sets the full mode, including the
    // set-group-id bit.
    if (::mkdir(name.constData(), mode_t(mode & 0777)) == 0) {
        // Exactly this mode (with the set-group-id bit), whatever the umask.
        const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            ::fchmod(fd, mode_t(mode));
            ::close(fd);
        }
    } else if (errno != EEXIST) {
        return false;
    }
    // Also true when the folder already existed, but only if it is a real folder and not a link or
    // a file.
    return entryKind(path) == EntryKind::Folder;
}

bool removeTree(const QString &path)
{
    const QByteArray name = encoded(path);
    struct stat info {};
    // A path that is already gone counts as removed.
    if (::lstat(name.constData(), &info) != 0)
        return errno == ENOENT;
    // A file or a link is unlinked itself; a link's target is never touched.
    if (!S_ISDIR(info.st_mode))
        return ::unlink(name.constData()) == 0 || errno == ENOENT;
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool emptied = removeContents(fd, 0);
    ::close(fd);
    // The folder itself goes only after everything in it was removed.
    return emptied && (::rmdir(name.constData()) == 0 || errno == ENOENT);
}

FileLock::FileLock(const QString &path)
{
    // The lock file is opened without following a link and made with mode 0600 when needed.
    const int fd = retrying(
        [&] { return ::open(encoded(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, mode_t(0600)); });
    if (fd < 0)
        return;
    // A separate open plus flock per FileLock makes two locks in one process exclude each other as
    // well. The call waits until any other holder lets go.
    if (retrying([fd] { return ::flock(fd, LOCK_EX); }) != 0) {
        ::close(fd);
        return;
    }
    // m_fd is set only once the lock is held, so locked() is false after any failure.
    m_fd = fd;
}

FileLock::~FileLock()
{
    if (m_fd != -1)
        ::close(int(m_fd));  // releases the lock
}

}  // namespace tobbelwerk::groep
