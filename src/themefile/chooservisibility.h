#pragma once
// Which of the teacher's themes the child's theme chooser leaves out. A theme
// is shown there unless the teacher hid it in "Thema maken"; the choice is
// kept in the program's settings (on this computer, for this account), by
// the theme's file, so a theme file that moves or is shared carries none.

#include <QString>

namespace tobbelwerk {

bool isHiddenFromChooser(const QString &themePath);
// False when the settings could not be written; nothing changed then.
bool setHiddenFromChooser(const QString &themePath, bool hidden);

}  // namespace tobbelwerk
