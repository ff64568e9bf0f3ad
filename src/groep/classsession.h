#pragma once
// The class while the program runs: where its folder is, who is playing,
// and where her checks go. Nothing of it is read before it is needed: at
// start nothing at all; when the welcome screen's button is pressed one
// directory listing tells whether a class exists, and only then is the
// class read. Checks are recorded only while a child chosen on "Wie ben
// jij?" plays; they are written by a FolderRecorder on a thread of its own.

#include "classfolder.h"
#include "recorder.h"

#include <QString>

#include <memory>
#include <optional>

namespace tobbelwerk::groep {

class ClassSession : public CheckRecorder
{
public:
    // `commandLineFolder`: --groep-map for this run; empty: the usual folder.
    explicit ClassSession(QString commandLineFolder = {});
    ~ClassSession() override;

    QString folderPath() const;
    // The folder with this computer's identity (read once).
    ClassFolder folder();
    // Whether the folder holds a class (one directory listing).
    bool hasClass() const;
    // The class, read now; its children by name. `stop`: see
    // ClassFolder::readClass.
    ClassRead readClass(const std::atomic<bool> *stop = nullptr);

    // The teacher chose another class folder (kept in the settings by her
    // window): records written from now go there.
    void folderChanged();

    // Who plays: nobody until a child is chosen; nobody again when the class
    // is gone or she was removed.
    void setPlayer(std::optional<Child> child);
    const std::optional<Child> &player() const { return m_player; }
    // What the child who plays did so far: her records in the folder when
    // she was chosen, and every check since. Empty when nobody plays.
    const QList<CheckRecord> &playerHistory() const { return m_history; }

    // Hands the record to the folder recorder with the player's id; dropped
    // when nobody plays. Returns at once.
    void record(CheckRecord record) override;

    // The folder recorder, made when first needed.
    FolderRecorder &recorder();
    bool hasRecorder() const { return m_recorder != nullptr; }
    // How many records wait in the local queue; tries the folder again.
    int waitingRecords();

    // The user's own data folder, where the queue and the computer's id live.
    static QString localFolder();

private:
    QString m_commandLineFolder;
    std::optional<ComputerIdentity> m_computer;
    std::unique_ptr<FolderRecorder> m_recorder;
    std::optional<Child> m_player;
    QList<CheckRecord> m_history;
};

}  // namespace tobbelwerk::groep
