#include "recorder.h"

#include "limits.h"
#include "linefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace tobbelwerk::groep {

namespace {

// One queue file a class folder, named by a hash of the folder's path so
// that no name of a folder or a child appears in it.
QString queueFileFor(const QString &queueFolder, const QString &classFolder)
{
    QString folder = QDir::cleanPath(classFolder);
#if defined(Q_OS_WIN)
    // Windows names one folder in any case and with either slash
    // (Z:\Groep2b, z:/groep2b): one folder, one queue.
    folder = folder.toLower();
#endif
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256);
    return QDir(queueFolder)
        .filePath(QStringLiteral("wachtrij-%1.txt").arg(QString::fromLatin1(hash.toHex().left(16))));
}

// A queued line: the child's id, a tab, then the record's line.
QByteArray queueLine(const CheckRecord &record)
{
    return record.childId.toLatin1() + '\t' + encodeRecordLine(record);
}

}  // namespace

CheckRecorder::~CheckRecorder() = default;

FolderRecorder::FolderRecorder(ClassFolder folder, const QString &queueFolder)
    : m_folder(std::move(folder)), m_queueFile(queueFileFor(queueFolder, m_folder.path()))
{
    QDir().mkpath(queueFolder);
    m_waiting = countQueued();
    m_thread = std::thread([this] { run(); });
    if (m_waiting > 0)
        retry();
}

FolderRecorder::~FolderRecorder()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void FolderRecorder::record(CheckRecord record)
{
    if (record.id == 0)
        record.id = newRecordId();
    if (record.computer.isEmpty())
        record.computer = m_folder.computer().name;
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back({std::move(record), false});
    }
    m_wake.notify_one();
}

void FolderRecorder::retry()
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back({{}, true});
    }
    m_wake.notify_one();
}

void FolderRecorder::flush()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

QString FolderRecorder::lastProblem() const
{
    std::lock_guard lock(m_problemMutex);
    return m_lastProblem;
}

QString FolderRecorder::queueLockFile() const
{
    QString lock = m_queueFile;
    lock.chop(4);  // ".txt"
    return lock + QStringLiteral(".lock");
}

void FolderRecorder::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_jobs.empty()) {
            m_idle.notify_all();
            if (m_stopping)
                return;
            if (m_waiting > 0)
                m_wake.wait_for(lock, std::chrono::seconds(kRetrySeconds));
            else
                m_wake.wait(lock);
            if (m_jobs.empty() && m_waiting > 0 && !m_stopping) {
                m_busy = true;
                lock.unlock();
                writeQueue();
                lock.lock();
                m_busy = false;
            }
            continue;
        }
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_busy = true;
        lock.unlock();
        if (job.retryOnly)
            writeQueue();
        else
            handle(job.record);
        lock.lock();
        m_busy = false;
    }
}

AppendResult FolderRecorder::append(const CheckRecord &record)
{
    if (m_append) {
        bool childGone = false;
        if (m_append(record, &childGone))
            return AppendResult::Written;
        return childGone ? AppendResult::ChildRemoved : AppendResult::Failed;
    }
    return m_folder.appendLineFor(record.childId, encodeRecordLine(record));
}

void FolderRecorder::note(AppendResult result)
{
    if (result == AppendResult::NotAllowed)
        ++m_permissionDenied;
    const QString problem = m_folder.appendProblem(result);
    std::lock_guard lock(m_problemMutex);
    m_lastProblem = problem;
}

void FolderRecorder::handle(const CheckRecord &record)
{
    // Once records wait, a new one goes behind them, so that each child's
    // records stay in order.
    if (m_waiting == 0) {
        const AppendResult result = append(record);
        note(result);
        if (result == AppendResult::Written || result == AppendResult::ChildRemoved)
            return;  // written, or for a child removed meanwhile: nothing to keep
        if (queueRecord(record))
            ++m_waiting;
        return;
    }
    if (queueRecord(record))
        ++m_waiting;
    writeQueue();
}

bool FolderRecorder::queueRecord(const CheckRecord &record)
{
    const FileLock lock(queueLockFile());
    if (QFileInfo(m_queueFile).size() > kMaxQueueBytes)
        return false;
    return appendLine(m_queueFile, queueLine(record)) == FileError::None;
}

int FolderRecorder::countQueued() const
{
    const FileLock lock(queueLockFile());
    return int(readLines(m_queueFile, kMaxQueueBytes).lines.size());
}

void FolderRecorder::writeQueue()
{
    // Read, written to the folder and rewritten under the lock: a record
    // another run queues meanwhile waits for the lock and is not lost.
    const FileLock lock(queueLockFile());
    const LineFileRead queued = readLines(m_queueFile, kMaxQueueBytes);
    if (queued.lines.isEmpty() && !queued.tornEnd) {
        QFile::remove(m_queueFile);
        m_waiting = 0;
        return;
    }
    if (!m_folder.reachable()) {
        note(AppendResult::Unreachable);
        m_waiting = int(queued.lines.size());
        return;
    }
    QByteArray left;
    int leftCount = 0;
    // A child whose record could not be written keeps her later ones back
    // (her history stays in order); the other children's go on.
    QSet<QString> held;
    bool unreachable = false;
    for (QByteArrayView line : queued.lines) {
        const qsizetype tab = line.indexOf('\t');
        if (tab != 32 || !isChildId(QString::fromLatin1(line.first(tab))))
            continue;  // damaged: the line cannot be placed
        const QString childId = QString::fromLatin1(line.first(tab));
        if (!unreachable && !held.contains(childId)) {
            AppendResult result;
            if (m_append) {
                const std::optional<CheckRecord> record = decodeRecordLine(line.sliced(tab + 1), childId);
                result = record ? append(*record) : AppendResult::Written;  // damaged: dropped
            } else {
                result = m_folder.appendLineFor(childId, line.sliced(tab + 1).toByteArray() + '\n');
            }
            note(result);
            if (result == AppendResult::Written || result == AppendResult::ChildRemoved)
                continue;
            if (result == AppendResult::Unreachable)
                unreachable = true;
            held.insert(childId);
        }
        left += line;
        left += '\n';
        ++leftCount;
    }
    // Rewritten whole: a crash before this leaves lines written twice, which
    // the reader takes once (by their id), never a record lost.
    if (leftCount == 0) {
        if (QFile::remove(m_queueFile) || !QFile::exists(m_queueFile))
            m_waiting = 0;
        return;
    }
    if (replaceFile(m_queueFile, left) == FileError::None)
        m_waiting = leftCount;
}

}  // namespace tobbelwerk::groep
