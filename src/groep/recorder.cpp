#include "recorder.h"

#include "limits.h"
#include "linefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace tobbelwerk::groep {

namespace {

// One queue file a class folder, named by a hash of the folder's path so
// that no name of a folder or a child appears in it.
QString queueFileFor(const QString &queueFolder, const QString &classFolder)
{
    const QByteArray hash = QCryptographicHash::hash(QDir::cleanPath(classFolder).toUtf8(), QCryptographicHash::Sha256);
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
        // Older records go first, so a child's history stays in order.
        if (m_waiting > 0)
            writeQueue();
        if (!job.retryOnly)
            handle(job.record);
        lock.lock();
        m_busy = false;
    }
}

void FolderRecorder::handle(const CheckRecord &record)
{
    if (m_waiting == 0) {
        bool childGone = false;
        const bool written = m_append ? m_append(record, &childGone) : m_folder.appendRecord(record, &childGone);
        if (written || childGone)
            return;  // written, or for a child removed meanwhile: nothing to keep
    }
    if (queueRecord(record))
        ++m_waiting;
}

bool FolderRecorder::queueRecord(const CheckRecord &record)
{
    if (QFile(m_queueFile).size() > kMaxQueueBytes)
        return false;
    return appendLine(m_queueFile, queueLine(record));
}

int FolderRecorder::countQueued() const
{
    return int(readLines(m_queueFile, kMaxQueueBytes).lines.size());
}

void FolderRecorder::writeQueue()
{
    const LineFileRead queued = readLines(m_queueFile, kMaxQueueBytes);
    if (queued.lines.isEmpty() && !queued.tornEnd) {
        QFile::remove(m_queueFile);
        m_waiting = 0;
        return;
    }
    if (!m_folder.reachable())
        return;
    QByteArray left;
    int leftCount = 0;
    for (QByteArrayView line : queued.lines) {
        const qsizetype tab = line.indexOf('\t');
        if (tab != 32 || !isChildId(QString::fromLatin1(line.first(tab))))
            continue;  // damaged: the line cannot be placed
        const QString childId = QString::fromLatin1(line.first(tab));
        bool childGone = false;
        if (leftCount == 0 && m_folder.appendRecordLine(childId, line.sliced(tab + 1).toByteArray() + '\n', &childGone))
            continue;
        if (childGone)
            continue;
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
    QSaveFile save(m_queueFile);
    if (save.open(QIODevice::WriteOnly) && save.write(left) == left.size() && save.commit())
        m_waiting = leftCount;
}

}  // namespace tobbelwerk::groep
