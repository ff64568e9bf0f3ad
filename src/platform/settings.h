#pragma once
// The program's few remembered choices (sound, exercise, what the chooser
// shows), in Qt's settings file of this account. Qt writes that file whole
// into a temporary copy that replaces it only when complete, so a failed
// write leaves the earlier choices as they were.

#include <QString>
#include <QVariant>

namespace tobbelwerk {

// Writes one setting; false when it could not be kept (a full disk, a
// read-only or unreachable settings folder). The choice then holds only
// until the program ends.
bool writeSetting(const QString &key, const QVariant &value);

// What the program tells the teacher then, one Dutch sentence.
QString settingNotKeptMessage();

}  // namespace tobbelwerk
