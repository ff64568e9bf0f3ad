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
    // Which exercise: "schrijven" (the word exercise; also every record of
    // a program that did not write this field), "hakken", "plakken",
    // "letterklank", "rijmen", "beginklank". A name this program does not
    // know (a newer one's) is kept as it is: a-z, at most 20 letters.
    // What `word` and `answer` hold per exercise: the word and what was
    // typed; the word and the boxes' units ("h ui s", "_" for an empty
    // box); the word heard and the word of the picture touched; the unit
    // heard and the unit touched; the word asked and the word touched; the
    // unit asked and the first unit of the word touched.
    QString exercise = QStringLiteral("schrijven");
};

// The exercise names of CheckRecord::exercise.
namespace exercises {
inline const QString schrijven = QStringLiteral("schrijven");
inline const QString hakken = QStringLiteral("hakken");
inline const QString plakken = QStringLiteral("plakken");
inline const QString letterklank = QStringLiteral("letterklank");
inline const QString rijmen = QStringLiteral("rijmen");
inline const QString beginklank = QStringLiteral("beginklank");
}  // namespace exercises

}  // namespace tobbelwerk::groep

Q_DECLARE_TYPEINFO(tobbelwerk::groep::CheckRecord, Q_RELOCATABLE_TYPE);

namespace tobbelwerk::groep {

// A name CheckRecord::exercise may hold: a-z, 1 to 20 letters.
bool isExerciseName(const QString &name);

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
