#pragma once
// What one press of the check button leaves behind: raw facts only. Every
// figure the teacher sees is worked out from these when read, so a later
// way of counting works on old records too.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tobbelwerk::groep {

struct CheckRecord {
    quint64 id = 0;  // random, tells one record from another when files are merged
    QString childId;
    QDateTime when;         // local time of the computer, with its offset from UTC
    QString computer;       // the computer's name as it calls itself
    bool ownTheme = false;  // a teacher's own theme (else one of the built-in themes)
    QString theme;          // the theme's name
    QString word;           // the word to write, a..z
    QString answer;         // what the child had typed when she checked
    bool right = false;
    int attempt = 1;             // 1 for the first check of this word since she chose it, 2 for the next, ...
    qint64 milliseconds = 0;     // from choosing the word to this check
    bool listenedAgain = false;  // she had the word said again before this check
};

}  // namespace tobbelwerk::groep

Q_DECLARE_TYPEINFO(tobbelwerk::groep::CheckRecord, Q_RELOCATABLE_TYPE);

namespace tobbelwerk::groep {

// A fresh random record id.
quint64 newRecordId();

// One line of a results file (ending in '\n'). The child is not in the line:
// the file's folder says whose records these are.
QByteArray encodeRecordLine(const CheckRecord &record);
// The record of one line (without its '\n'), or nothing when the line breaks
// any rule (torn, damaged or from a newer program).
std::optional<CheckRecord> decodeRecordLine(QByteArrayView line, const QString &childId);

// The same field escaping for every line file of the class folder: tab, line
// ends and the backslash written as \t, \n, \r and \\.
QByteArray escapeField(const QString &text);
std::optional<QString> unescapeField(QByteArrayView field);

// A record's time as written in its line; invalid when it is not one.
QDateTime parseTimestamp(QByteArrayView text);

}  // namespace tobbelwerk::groep
