// The class folder's file calls on Windows (linefile.cpp has them for POSIX
// systems). The same promises, kept with the Win32 calls:
//  - a link is never followed inside the class folder: every file and folder
//    is opened with FILE_FLAG_OPEN_REPARSE_POINT, and a symbolic link or a
//    junction (a mount point) counts as a link. Other reparse points (the
//    placeholders of a synchronisation service's cloud files, deduplicated
//    files) are the files and folders they stand for;
//  - only files on a disk are read or written: a device name such as CON or
//    NUL, a pipe or a folder where a file belongs is refused;
//  - a write is flushed before it counts, so that a share that reports a
//    failed write late still makes it fail here;
//  - modes do not apply: what the program makes inherits the access rules
//    of the class folder it is made in.
// Paths may be drive paths (C:\...), UNC names (\\server\share\...) or mapped
// drives, with either slash.

#include "linefile.h"

#include <QDir>
#include <QRandomGenerator>
#include <QThread>

#include <windows.h>

#include <algorithm>

namespace tobbelwerk::groep {

namespace {

constexpr int kMaxNamesListed = 200000;
constexpr int kMaxRemovalDepth = 16;
// A file that a synchronisation service or a virus scanner holds open for a
// moment cannot be replaced; the rename is tried again for about a second.
constexpr int kReplaceTries = 20;
constexpr unsigned long kReplacePauseMs = 50;

std::wstring nativeName(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

struct Handle {
    HANDLE handle = INVALID_HANDLE_VALUE;
    Handle() = default;
    explicit Handle(HANDLE h) : handle(h) {}
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    ~Handle()
    {
        if (valid())
            CloseHandle(handle);
    }
    bool valid() const { return handle != INVALID_HANDLE_VALUE; }
    // Closes now; false when closing reported an error.
    bool close()
    {
        const bool ok = !valid() || CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
        return ok;
    }
};

static_assert(FILE_ATTRIBUTE_DIRECTORY == 0x10 && FILE_ATTRIBUTE_DEVICE == 0x40 && FILE_ATTRIBUTE_REPARSE_POINT == 0x400
              && IO_REPARSE_TAG_SYMLINK == 0xA000000C && IO_REPARSE_TAG_MOUNT_POINT == 0xA0000003);

EntryKind kindOf(DWORD attributes, DWORD tag)
{
    return windowsEntryKind(quint32(attributes), quint32(tag));
}

bool isLinkTag(DWORD attributes, DWORD tag)
{
    return kindOf(attributes, tag) == EntryKind::Link;
}

// What an open handle is, the handle not followed anywhere.
EntryKind kindOfHandle(HANDLE handle)
{
    if (GetFileType(handle) != FILE_TYPE_DISK)
        return EntryKind::Other;  // a console, a pipe, NUL
    FILE_ATTRIBUTE_TAG_INFO info{};
    if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &info, sizeof info))
        return EntryKind::Other;
    return kindOf(info.FileAttributes, info.ReparseTag);
}

// Opens a regular file that is not a link; an invalid handle with `error`
// set otherwise. `create`: make the file when it is not there.
HANDLE openRegular(const QString &path, DWORD access, bool create, FileError *error)
{
    const std::wstring name = nativeName(path);
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
    HANDLE handle = CreateFileW(name.c_str(), access, share, nullptr, OPEN_EXISTING, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE && create && GetLastError() == ERROR_FILE_NOT_FOUND) {
        handle = CreateFileW(name.c_str(), access, share, nullptr, CREATE_NEW, flags, nullptr);
        if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS)
            handle = CreateFileW(name.c_str(), access, share, nullptr, OPEN_EXISTING, flags, nullptr);
    }
    if (handle == INVALID_HANDLE_VALUE) {
        *error = fileErrorOf(int(GetLastError()));
        return INVALID_HANDLE_VALUE;
    }
    const EntryKind kind = kindOfHandle(handle);
    if (kind != EntryKind::File) {
        *error = kind == EntryKind::Link ? FileError::Link : FileError::NotRegular;
        CloseHandle(handle);
        return INVALID_HANDLE_VALUE;
    }
    *error = FileError::None;
    return handle;
}

bool writeAll(HANDLE handle, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = DWORD(std::min<qsizetype>(bytes.size() - done, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(handle, bytes.constData() + done, chunk, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

struct Found {
    QString name;
    DWORD attributes = 0;
    DWORD tag = 0;
    qint64 size = 0;
    qint64 modified = 0;
};

qint64 msSince1970(const FILETIME &time)
{
    // FILETIME counts 100 ns steps since 1601.
    const qint64 ticks = qint64((quint64(time.dwHighDateTime) << 32) | time.dwLowDateTime);
    constexpr qint64 kTicksTo1970 = 116444736000000000LL;
    return (ticks - kTicksTo1970) / 10000;
}

// The folder's entries without "." and "..", unsorted; false when the folder
// cannot be listed.
bool findAll(const QString &folder, QList<Found> *found, int *skipped, FileError *error)
{
    const std::wstring pattern = nativeName(folder + QStringLiteral("/*"));
    WIN32_FIND_DATAW data{};
    HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                     FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD why = GetLastError();
        if (why == ERROR_FILE_NOT_FOUND || why == ERROR_NO_MORE_FILES)
            return true;  // an empty folder (a drive's root has no "." either)
        if (error)
            *error = why == ERROR_DIRECTORY ? FileError::NotRegular : fileErrorOf(int(why));
        return false;
    }
    do {
        const QString name = QString::fromWCharArray(data.cFileName);
        if (name == u"." || name == u"..")
            continue;
        if (found->size() >= kMaxNamesListed) {
            ++*skipped;
            continue;
        }
        Found entry;
        entry.name = name;
        entry.attributes = data.dwFileAttributes;
        entry.tag = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? data.dwReserved0 : 0;
        entry.size = qint64((quint64(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
        entry.modified = msSince1970(data.ftLastWriteTime);
        found->append(entry);
    } while (FindNextFileW(search, &data));
    FindClose(search);
    return true;
}

bool removeEntry(const QString &path, const Found &entry, int depth);

bool removeContents(const QString &folder, int depth)
{
    if (depth > kMaxRemovalDepth)
        return false;
    QList<Found> found;
    int skipped = 0;
    if (!findAll(folder, &found, &skipped, nullptr))
        return false;
    bool ok = skipped == 0;
    for (const Found &entry : std::as_const(found))
        ok = removeEntry(folder + u'/' + entry.name, entry, depth) && ok;
    return ok;
}

bool gone(DWORD why)
{
    return why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND;
}

bool removeEntry(const QString &path, const Found &entry, int depth)
{
    const std::wstring name = nativeName(path);
    // A read-only file or folder cannot be removed until it is writable.
    if (entry.attributes & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesW(name.c_str(), entry.attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
    if (isLinkTag(entry.attributes, entry.tag)) {
        // The link itself goes, never what it points to.
        const bool removed =
            (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryW(name.c_str()) : DeleteFileW(name.c_str());
        return removed || gone(GetLastError());
    }
    if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) {
        const bool emptied = removeContents(path, depth + 1);
        return emptied && (RemoveDirectoryW(name.c_str()) || gone(GetLastError()));
    }
    return DeleteFileW(name.c_str()) || gone(GetLastError());
}

bool attributesOf(const QString &path, DWORD *attributes, DWORD *tag)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(nativeName(path).c_str(), GetFileExInfoStandard, &data))
        return false;
    *attributes = data.dwFileAttributes;
    *tag = 0;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        // Which kind of reparse point: only the search data carries the tag.
        WIN32_FIND_DATAW found{};
        HANDLE search =
            FindFirstFileExW(nativeName(path).c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
        if (search != INVALID_HANDLE_VALUE) {
            *tag = found.dwReserved0;
            FindClose(search);
        } else {
            *tag = IO_REPARSE_TAG_SYMLINK;  // unknown: taken for a link, never followed
        }
    }
    return true;
}

}  // namespace

FileError fileErrorOf(int error)
{
    switch (DWORD(error)) {
    case ERROR_SUCCESS:
        return FileError::None;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_DIRECTORY:
        return FileError::Missing;
    case ERROR_CANT_RESOLVE_FILENAME:
        return FileError::Link;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_NETWORK_ACCESS_DENIED:
        return FileError::Permission;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return FileError::NotRegular;
    default:
        return FileError::Other;
    }
}

FileModes modesFor(const QString &)
{
    return {};
}

FileError appendLine(const QString &path, const QByteArray &line, unsigned)
{
    FileError error = FileError::None;
    // Appending only (no FILE_WRITE_DATA): every write lands at the end, also
    // when another program of this computer appends at the same moment.
    Handle file(
        openRegular(path, FILE_READ_DATA | FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE, true, &error));
    if (!file.valid())
        return error;
    QByteArray bytes;
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file.handle, &size) && size.QuadPart > 0) {
        char last = '\n';
        DWORD read = 0;
        OVERLAPPED at{};
        at.Offset = DWORD(quint64(size.QuadPart - 1) & 0xffffffffu);
        at.OffsetHigh = DWORD(quint64(size.QuadPart - 1) >> 32);
        if (ReadFile(file.handle, &last, 1, &read, &at) && read == 1 && last != '\n')
            bytes += '\n';
    }
    bytes += line;
    if (!writeAll(file.handle, bytes) || !FlushFileBuffers(file.handle))
        error = fileErrorOf(int(GetLastError()));
    if (!file.close() && error == FileError::None)
        error = fileErrorOf(int(GetLastError()));
    if (error == FileError::None)
        return error;
    // A write that fails as "not found" means a share gone under it.
    return error == FileError::Missing ? FileError::Other : error;
}

FileError replaceFile(const QString &path, const QByteArray &bytes, unsigned)
{
    DWORD attributes = 0;
    DWORD tag = 0;
    if (attributesOf(path, &attributes, &tag)) {
        const EntryKind kind = kindOf(attributes, tag);
        if (kind == EntryKind::Link)
            return FileError::Link;
        if (kind != EntryKind::File)
            return FileError::NotRegular;
    }
    const QString temporary =
        path + QStringLiteral(".neu-") + QString::number(QRandomGenerator::system()->generate64(), 16);
    FileError error = FileError::None;
    Handle file(openRegular(temporary, GENERIC_WRITE, true, &error));
    if (!file.valid())
        return error;
    bool ok = writeAll(file.handle, bytes) && FlushFileBuffers(file.handle);
    DWORD failure = ok ? 0 : GetLastError();
    if (!file.close() && ok) {
        ok = false;
        failure = GetLastError();
    }
    if (ok) {
        ok = false;
        for (int attempt = 0; attempt < kReplaceTries && !ok; ++attempt) {
            ok = MoveFileExW(nativeName(temporary).c_str(), nativeName(path).c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
            if (!ok) {
                failure = GetLastError();
                if (failure != ERROR_SHARING_VIOLATION && failure != ERROR_ACCESS_DENIED
                    && failure != ERROR_LOCK_VIOLATION)
                    break;
                QThread::msleep(kReplacePauseMs);
            }
        }
    }
    if (!ok) {
        DeleteFileW(nativeName(temporary).c_str());
        const FileError why = fileErrorOf(int(failure));
        return why == FileError::None || why == FileError::Missing ? FileError::Other : why;
    }
    return FileError::None;
}

LineFileRead readLines(const QString &path, qint64 maxBytes)
{
    LineFileRead read;
    Handle file(openRegular(path, GENERIC_READ, false, &read.error));
    if (!file.valid()) {
        read.readable = false;
        return read;
    }
    LARGE_INTEGER fileSize{};
    GetFileSizeEx(file.handle, &fileSize);
    const qint64 size = std::min<qint64>(fileSize.QuadPart, maxBytes);
    read.bytes.resize(size);
    qint64 done = 0;
    while (done < size) {
        DWORD n = 0;
        const DWORD chunk = DWORD(std::min<qint64>(size - done, 1 << 20));
        if (!ReadFile(file.handle, read.bytes.data() + done, chunk, &n, nullptr)) {
            read.error = fileErrorOf(int(GetLastError()));
            read.readable = false;
            read.bytes.clear();
            return read;
        }
        if (n == 0)
            break;  // shorter now than a moment ago
        done += n;
    }
    file.close();
    read.bytes.truncate(done);
    splitLines(read, fileSize.QuadPart > maxBytes);
    return read;
}

EntryKind entryKind(const QString &path)
{
    DWORD attributes = 0;
    DWORD tag = 0;
    if (!attributesOf(path, &attributes, &tag))
        return EntryKind::Missing;
    return kindOf(attributes, tag);
}

QList<FolderEntry> listFolder(const QString &path, int maxEntries, int *more, FileError *error)
{
    if (more)
        *more = 0;
    if (error)
        *error = FileError::None;
    QList<FolderEntry> entries;
    // A link as the folder itself is followed, as on Linux (the teacher may
    // choose a link to a share); nothing inside it is.
    if (const FileError state = folderState(path); state != FileError::None) {
        if (error)
            *error = state;
        return entries;
    }
    QList<Found> found;
    int skipped = 0;
    if (!findAll(path, &found, &skipped, error))
        return entries;
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) { return a.name < b.name; });
    const qsizetype kept = std::min<qsizetype>(found.size(), maxEntries);
    if (more)
        *more = int(found.size() - kept) + skipped;
    entries.reserve(kept);
    for (qsizetype i = 0; i < kept; ++i) {
        FolderEntry entry;
        entry.name = found[i].name;
        entry.kind = kindOf(found[i].attributes, found[i].tag);
        entry.size = found[i].size;
        entry.modified = found[i].modified;
        entries << entry;
    }
    return entries;
}

FileError folderState(const QString &path)
{
    // Followed: the class folder itself may be a link or a junction.
    Handle folder(CreateFileW(nativeName(path).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder.valid())
        return fileErrorOf(int(GetLastError()));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(folder.handle, &info))
        return fileErrorOf(int(GetLastError()));
    return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileError::None : FileError::NotRegular;
}

bool makeFolder(const QString &path, unsigned)
{
    if (!CreateDirectoryW(nativeName(path).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return false;
    return entryKind(path) == EntryKind::Folder;
}

bool removeTree(const QString &path)
{
    Found entry;
    if (!attributesOf(path, &entry.attributes, &entry.tag))
        return gone(GetLastError());
    return removeEntry(path, entry, 0);
}

FileLock::FileLock(const QString &path)
{
    const HANDLE handle =
        CreateFileW(nativeName(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    if (kindOfHandle(handle) != EntryKind::File) {
        CloseHandle(handle);
        return;
    }
    // Locks belong to a handle: another handle, in this process or another,
    // waits here until this one is closed.
    OVERLAPPED whole{};
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
        CloseHandle(handle);
        return;
    }
    m_fd = qintptr(handle);
}

FileLock::~FileLock()
{
    if (m_fd != -1)
        CloseHandle(HANDLE(m_fd));  // releases the lock
}

}  // namespace tobbelwerk::groep
