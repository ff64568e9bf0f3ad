#include "classsession.h"

#include <QStandardPaths>

namespace tobbelwerk {

ClassSession::ClassSession(QString commandLineFolder) : m_commandLineFolder(std::move(commandLineFolder)) {}

// The recorder writes what it was handed before it goes.
ClassSession::~ClassSession() = default;

QString ClassSession::localFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString ClassSession::folderPath() const
{
    return groep::classFolderPath(m_commandLineFolder);
}

groep::ClassFolder ClassSession::folder()
{
    if (!m_computer)
        m_computer = groep::computerIdentity(localFolder());
    return groep::ClassFolder(folderPath(), *m_computer);
}

bool ClassSession::hasClass() const
{
    return groep::ClassFolder::hasClass(folderPath());
}

groep::ClassRead ClassSession::readClass()
{
    groep::ClassRead read = folder().readClass();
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

void ClassSession::setPlayer(std::optional<groep::Child> child)
{
    m_player = std::move(child);
    // Made now, not at her first check: making it reads the local queue.
    if (m_player)
        recorder();
}

groep::FolderRecorder &ClassSession::recorder()
{
    if (!m_recorder)
        m_recorder = std::make_unique<groep::FolderRecorder>(folder(), localFolder());
    return *m_recorder;
}

void ClassSession::record(groep::CheckRecord record)
{
    if (!m_player)
        return;
    record.childId = m_player->id;
    recorder().record(std::move(record));
}

int ClassSession::waitingRecords()
{
    groep::FolderRecorder &folderRecorder = recorder();
    folderRecorder.retry();
    return folderRecorder.waiting();
}

}  // namespace tobbelwerk
