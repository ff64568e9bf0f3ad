#include "classsession.h"

#include <QStandardPaths>

namespace tobbelwerk::groep {

ClassSession::ClassSession(QString commandLineFolder) : m_commandLineFolder(std::move(commandLineFolder)) {}

// The recorder writes what it was handed before it goes.
ClassSession::~ClassSession() = default;

QString ClassSession::localFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString ClassSession::folderPath() const
{
    return classFolderPath(m_commandLineFolder);
}

ClassFolder ClassSession::folder()
{
    if (!m_computer)
        m_computer = computerIdentity(localFolder());
    return ClassFolder(folderPath(), *m_computer);
}

bool ClassSession::hasClass() const
{
    return ClassFolder::hasClass(folderPath());
}

ClassRead ClassSession::readClass(const std::atomic<bool> *stop)
{
    ClassRead read = folder().readClass(stop);
    read.list.sortByName();
    return read;
}

void ClassSession::folderChanged()
{
    // The old recorder finishes what it holds (into the old folder or its
    // queue, which is written there when the program next uses it).
    m_recorder.reset();
    m_player.reset();
}

void ClassSession::setPlayer(std::optional<Child> child)
{
    const bool same = child && m_player && child->id == m_player->id;
    m_player = std::move(child);
    if (!m_player) {
        m_history.clear();
        return;
    }
    // Made now, not at her first check: making it reads the local queue.
    recorder();
    if (!same) {
        // Her records so far, read once when she chooses her picture (within
        // the bounds of one child's records), for the practice that follows
        // her; her checks from now on are added as they are made.
        const ClassFolder classFolder = folder();
        m_history = classFolder.state() == FolderState::Reachable ? classFolder.readRecords(*m_player).records
                                                                  : QList<CheckRecord>();
    }
}

FolderRecorder &ClassSession::recorder()
{
    if (!m_recorder)
        m_recorder = std::make_unique<FolderRecorder>(folder(), localFolder());
    return *m_recorder;
}

void ClassSession::record(CheckRecord record)
{
    if (!m_player)
        return;
    record.childId = m_player->id;
    if (record.when.isNull())
        record.when = QDateTime::currentDateTime();
    m_history.append(record);
    recorder().record(std::move(record));
}

int ClassSession::waitingRecords()
{
    FolderRecorder &folderRecorder = recorder();
    folderRecorder.retry();
    return folderRecorder.waiting();
}

}  // namespace tobbelwerk::groep
