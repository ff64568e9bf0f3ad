#pragma once
// What some tests need of the system beneath them and what differs between
// Linux and Windows: a limit on the size of the files this process writes
// (how the tests make a disk full part-way through a write), and whether
// the test runs as the superuser, who may change any file.

#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace testsupport {

inline bool runsAsSuperUser()
{
#if defined(Q_OS_UNIX)
    return ::geteuid() == 0;
#else
    return false;
#endif
}

// While it lives, a write that would make a file of this process longer
// than `bytes` fails, as on a full disk. Windows has no such limit:
// active() is false there, and the test leaves the full disk to the Linux
// run.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes)
    {
#if defined(Q_OS_UNIX)
        if (getrlimit(RLIMIT_FSIZE, &m_old) != 0)
            return;
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_old;
        limited.rlim_cur = static_cast<rlim_t>(bytes);
        m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
#else
        Q_UNUSED(bytes);
#endif
    }
    ~FileSizeLimit()
    {
#if defined(Q_OS_UNIX)
        if (m_active)
            setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
#endif
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool active() const
    {
        return m_active;
    }

private:
    bool m_active = false;
#if defined(Q_OS_UNIX)
    rlimit m_old{};
    void (*m_handler)(int) = SIG_DFL;
#endif
};

}  // namespace testsupport
