#pragma once
// The clips built into the program, by key, and clips joined into one.

#include "clip.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace tobbelwerk {

// Built-in clips by key "<kind>/<name>": "word/haas", "letter/b", "klank/ui",
// "praise/goedzo", "retry/opnieuw". An unknown key gives an empty clip.
Clip builtInClip(const QString &key);
QString wordClipKey(const QString &word);
QString letterClipKey(QChar letter);
QString retryClipKey();
// The clip of a sound unit or sound: "letter/b" for one letter, else
// "klank/ui", "klank/stomme".
QString soundClipKey(const QString &sound);

// One clip that says the parts one after another, each after its pause (in
// seconds of silence), at the rate of the first part that has samples; a
// part at another rate is resampled. Empty parts are left out. Its name is
// the names of the parts said, separated by spaces ("letter/h klank/ui").
struct ClipPart {
    Clip clip;
    double pauseBefore = 0.0;
};
Clip joinClips(const QList<ClipPart> &parts);

// The keys of every built-in clip of one kind ("word", "letter", "klank",
// "praise", "retry"), sorted.
QStringList builtInClipKeys(const QString &kind);

}  // namespace tobbelwerk
