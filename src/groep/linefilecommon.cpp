// What the class folder's line files do alike on every system: splitting
// what was read into lines, and telling Windows' entries apart (built
// everywhere, so that its table is tested everywhere).

#include "linefile.h"

namespace tobbelwerk::groep {

namespace windows {
// The values of the Windows SDK (winnt.h), which this file does not include
// so that it builds on every system.
constexpr quint32 kDirectory = 0x10;
constexpr quint32 kDevice = 0x40;
constexpr quint32 kReparsePoint = 0x400;
constexpr quint32 kSymlinkTag = 0xA000000C;
constexpr quint32 kMountPointTag = 0xA0000003;  // a junction, or a mounted volume
}  // namespace windows

void splitLines(LineFileRead &read, bool cut)
{
    read.cut = cut;
    const QByteArray &bytes = read.bytes;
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
}

EntryKind windowsEntryKind(quint32 attributes, quint32 reparseTag)
{
    if ((attributes & windows::kReparsePoint)
        && (reparseTag == windows::kSymlinkTag || reparseTag == windows::kMountPointTag))
        return EntryKind::Link;
    if (attributes & windows::kDevice)
        return EntryKind::Other;
    if (attributes & windows::kDirectory)
        return EntryKind::Folder;
    return EntryKind::File;
}

}  // namespace tobbelwerk::groep
