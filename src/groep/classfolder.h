#pragma once
// The class folder: the class list and every check record, laid out so that
// several computers can use one folder at once (a share on the school's
// file server or a synchronised cloud folder) with no lock spanning
// computers: every file is written by one computer only, and merged with
// the others' when read. docs/groep.md describes the files.
//
//   kinderen/<child id>/gegevens-<computer id>.txt    changes to the child made on that computer
//   kinderen/<child id>/resultaten-<computer id>.txt  her checks on that computer
//   verwijderd/<child id>                             empty: the child was removed
//
// No file name holds a name. Every file is read as outside input.

#include "checkrecord.h"
#include "classlist.h"

#include <QDate>
#include <QStringList>

#include <atomic>

namespace tobbelwerk::groep {

// This computer among the others of the class.
struct ComputerIdentity {
    QString id;    // 16 hex digits, in file names
    QString name;  // what the computer calls itself, in the export
};

bool isComputerId(const QString &text);

// The identity kept in `localFolder` (the user's local data folder). A new
// random id is made the first time, and again when the computer's own
// marks (host name, machine id) differ from those it was made with: a copy
// of a disk image then gets its own id on first start. Kept in memory only
// when it cannot be saved.
ComputerIdentity computerIdentity(const QString &localFolder);

// Where the class folder is: the command line's --groep-map for this run,
// else the teacher's choice ("groep/map" in the user's settings), else the
// administrator's for every account (key "map" of
// $XDG_CONFIG_DIRS/tobbelwerk/groep.conf, by default /etc/xdg/...), else
// "groep" in the user's data folder. Needs the application name set.
QString classFolderPath(const QString &commandLineFolder = {});
QString chosenClassFolder();                    // the teacher's choice; empty when none
void chooseClassFolder(const QString &folder);  // empty: back to the default
// The pure rule of the above.
QString pickClassFolder(const QString &commandLine, const QString &teacher, const QString &system,
                        const QString &standard);
// "groep" in the user's data folder: the only class folder the program
// ever makes (when the teacher makes her first class). Needs the
// application name set.
QString standardClassFolder();

// Read from the folder: what could be read, and one Dutch sentence for
// each part that could not (each kind of trouble once, however often).
struct ClassRead {
    ClassList list;
    QStringList problems;
    bool stopped = false;  // the reading was stopped: the list is not whole
};
struct RecordsRead {
    QList<CheckRecord> records;
    QStringList problems;
    bool stopped = false;  // the reading was stopped: records are missing
};

// Whether the class folder can be used now. A share that is not mounted, a
// cloud folder not yet synchronised or a folder renamed by a colleague is
// not made again: only the standard folder is ever made.
enum class FolderState {
    Reachable,   // a folder (the path itself may be a link: a mapped share)
    Missing,     // nothing there
    NotAFolder,  // a file or something else where the folder belongs
    NoAccess,    // this account may not look into it
};

// What became of one record handed to the folder.
enum class AppendResult {
    Written,
    ChildRemoved,  // verwijderd/<id> is there: never written, dropped
    Unreachable,   // the class folder is not there now: waits
    ChildMissing,  // her folder is not there (yet): waits
    NotAllowed,    // no permission (EACCES, EPERM, read-only): waits
    NotAFile,      // a link, a pipe or a device where her file belongs: waits
    Failed,        // full, input/output error: waits
};

class ClassFolder
{
public:
    ClassFolder(QString path, ComputerIdentity computer);

    const QString &path() const { return m_path; }
    const ComputerIdentity &computer() const { return m_computer; }

    // Whether a class exists in the folder, from one directory listing; reads
    // no file. Used at start, so it stays cheap.
    static bool hasClass(const QString &path);
    // The folder itself is there (a share that is gone is not) and holds a
    // class (`kinderen/`, a folder, not a link).
    bool reachable() const;
    FolderState state() const;
    // One Dutch sentence for the teacher when state() is not Reachable
    // ("De map van de groep (…) is nu niet bereikbaar."), else empty.
    QString unreachableReason() const;
    // This is the standard folder (standardClassFolder()).
    bool isStandard() const;

    // Reading returns soon after `*stop` turns true (set by another thread),
    // with what was read so far and `stopped` set. Bounded in time and memory
    // by the limits of limits.h, also for a folder filled by someone else.
    ClassRead readClass(const std::atomic<bool> *stop = nullptr) const;
    RecordsRead readRecords(const ClassList &list, const std::atomic<bool> *stop = nullptr) const;
    RecordsRead readRecords(const Child &child, const std::atomic<bool> *stop = nullptr) const;

    // The teacher's changes. Each returns the Dutch reason it failed, or an
    // empty string. Adding is all or nothing.
    QString addChildren(const QList<Child> &children) const;
    QString writeChange(const Child &before, const Child &after) const;
    // "Kind verwijderen": the child's folder with every computer's files,
    // leaving only a mark with her id so that a copy synchronised back
    // later is ignored.
    QString removeChild(const QString &childId) const;
    // "Oude resultaten wissen": every record dated before `day`, in every
    // computer's file. `removed` gets how many.
    QString eraseResultsBefore(QDate day, int *removed = nullptr) const;

    // One record, appended to this computer's results file of the child.
    // False when the folder cannot take it now (gone, read-only, full, her
    // folder not there yet) or the child was removed (`childGone` then
    // true: only verwijderd/<id> says so).
    bool appendRecord(const CheckRecord &record, bool *childGone = nullptr) const;
    bool appendRecordLine(const QString &childId, const QByteArray &line, bool *childGone = nullptr) const;
    AppendResult appendLineFor(const QString &childId, const QByteArray &line) const;
    // The Dutch sentence for the teacher about a record that was not written.
    QString appendProblem(AppendResult result) const;

    QString childFolder(const QString &childId) const;
    bool isRemoved(const QString &childId) const;

private:
    QString m_path;
    ComputerIdentity m_computer;
};

}  // namespace tobbelwerk::groep
