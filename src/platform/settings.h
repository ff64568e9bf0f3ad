#pragma once
// The program's few remembered choices (sound, exercise, what the chooser
// shows), in Qt's settings file of this account. Qt writes that file whole
// into a temporary copy that replaces it only when complete, so a failed
// write leaves the earlier choices as they were.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace tobbelwerk {

// The program's names as the settings file and the data folders use them:
// the settings in `~/.config/example.org/tobbelwerk.conf` (the organisation's
// domain names the folder, as the desktop entry org.example.Tobbelwerk
// does), the data in `~/.local/share/tobbelwerk`. Call before anything reads
// a setting; a settings file an earlier version kept under
// "Unknown Organization" is moved over once, so no choice is lost.
void useProgramNames();
// The move itself, in the settings folder `configFolder` (~/.config):
// true when an old file was moved or copied over.
bool moveOldSettingsFile(const QString &configFolder);

// Writes one setting; false when it could not be kept (a full disk, a
// read-only or unreachable settings folder). The choice then holds only
// until the program ends.
bool writeSetting(const QString &key, const QVariant &value);

// What the program tells the teacher then, one Dutch sentence.
QString settingNotKeptMessage();

// Which of the teacher's themes the child's theme chooser leaves out: a
// theme is shown there unless the teacher hid it in "Thema maken". Kept by
// the theme's file, on this computer for this account, so a theme file that
// moves or is shared carries no such choice.
bool isHiddenFromChooser(const QString &themePath);
// False when the choice could not be kept; nothing changed then.
bool setHiddenFromChooser(const QString &themePath, bool hidden);

// "Bekende klanken": the sound units the teacher ticked as known to her
// class, or nothing when she never chose (then every unit counts as known).
// Kept as the units separated by spaces, so that an empty choice stays
// empty. What the caller does with a name that is no unit is up to it.
std::optional<QStringList> knownSoundUnits();
// False when the choice could not be kept.
bool setKnownSoundUnits(const QStringList &units);

}  // namespace tobbelwerk
