#pragma once
// Where the screens hand their check records: an interface, so that a screen
// never knows where the class folder is. The folder recorder writes each
// record on a thread of its own, so the child never waits for a slow share.

#include "checkrecord.h"
#include "classfolder.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tobbelwerk::groep {

class CheckRecorder
{
public:
    virtual ~CheckRecorder();
    // Keeps the record; returns at once. The recorder fills in the record's
    // id and computer when they are empty.
    virtual void record(CheckRecord record) = 0;
};

// Appends every record to the class folder. When the folder cannot take it
// (share gone, read-only, disk full) the record waits in a local queue file
// (kept in the user's own data folder, one per class folder) and is written
// as soon as the folder takes records again: tried with every new record
// and every kRetrySeconds.
class FolderRecorder : public CheckRecorder
{
public:
    static constexpr int kRetrySeconds = 20;

    // `queueFolder` is the user's local data folder; the queue left by an
    // earlier run is picked up.
    FolderRecorder(ClassFolder folder, const QString &queueFolder);
    ~FolderRecorder() override;  // writes what was handed in before it returns
    FolderRecorder(const FolderRecorder &) = delete;
    FolderRecorder &operator=(const FolderRecorder &) = delete;

    void record(CheckRecord record) override;

    // How many records wait in the local queue for the class folder (also
    // those another run of the program on this account queued).
    int waiting() const { return m_waiting.load(); }
    // Why the last record was not written (one Dutch sentence for the
    // teacher), or empty when the last write went well.
    QString lastProblem() const;
    // How many writes were refused for lack of permission (EACCES, EPERM,
    // a read-only share) since the recorder was made.
    int permissionDenied() const { return m_permissionDenied.load(); }
    // Tries the queue now (the teacher's window does, when it opens).
    void retry();
    // Blocks until every record handed in so far is written or queued.
    void flush();

    const QString &queueFile() const { return m_queueFile; }
    // Held around every change of the queue file, so that two runs of the
    // program on one account never lose each other's records.
    QString queueLockFile() const;

    // How a record reaches the folder (ClassFolder::appendRecord unless
    // replaced; a benchmark slows it down as a slow share would). Set it
    // before the first record.
    using Append = std::function<bool(const CheckRecord &record, bool *childGone)>;
    void setAppend(Append append) { m_append = std::move(append); }

private:
    struct Job {
        CheckRecord record;
        bool retryOnly = false;
    };
    void run();
    void handle(const CheckRecord &record);
    void writeQueue();
    bool queueRecord(const CheckRecord &record);
    int countQueued() const;
    AppendResult append(const CheckRecord &record);
    void note(AppendResult result);

    const ClassFolder m_folder;
    const QString m_queueFile;
    Append m_append;
    std::atomic<int> m_waiting{0};
    std::atomic<int> m_permissionDenied{0};
    mutable std::mutex m_problemMutex;
    QString m_lastProblem;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};

// Keeps records in memory; for tests of the screens.
class MemoryRecorder : public CheckRecorder
{
public:
    void record(CheckRecord record) override { records.append(std::move(record)); }
    QList<CheckRecord> records;
};

}  // namespace tobbelwerk::groep
