#include "linefile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tobbelwerk::groep {

bool appendLine(const QString &path, const QByteArray &line)
{
    const QByteArray name = QFile::encodeName(path);
    // Read as well as written: the last byte tells whether a torn line ends
    // the file.
    const int fd = ::open(name.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    QByteArray bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        char last = '\n';
        if (::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n')
            bytes += '\n';
    }
    bytes += line;
    // One write: with O_APPEND the line lands whole at the end even when
    // another process of this computer appends at the same moment.
    qsizetype done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += n;
    }
    // A network file system may report a failed write only here.
    if (::close(fd) != 0)
        ok = false;
    return ok;
}

LineFileRead readLines(const QString &path, qint64 maxBytes)
{
    LineFileRead read;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.readable = false;
        return read;
    }
    read.bytes = file.read(maxBytes);
    const QByteArray &bytes = read.bytes;
    if (file.error() != QFile::NoError) {
        read.readable = false;
        return read;
    }
    read.cut = file.size() > maxBytes;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) {
            read.tornEnd = !read.cut;
            break;
        }
        if (end > start)
            read.lines.append(QByteArrayView(bytes).sliced(start, end - start));
        start = end + 1;
    }
    return read;
}

}  // namespace tobbelwerk::groep
