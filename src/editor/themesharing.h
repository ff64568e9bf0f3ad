#pragma once
// The theme editor's ways in and out for whole themes: one file for a
// colleague, a colleague's file added to the teacher's themes, and a theme
// moved to the wastebasket. What the teacher is told is in Dutch.

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace tobbelwerk {

class ThemeStore;
struct OwnTheme;

namespace editor {

// The file a theme is shared as, from the name the teacher chose: always
// ending in ".spelthema".
QString sharedFile(const QString &chosen);
// Writes the theme as one file: nothing when it was written, else the
// message why not.
std::optional<QString> shareTheme(const OwnTheme &theme, const QString &file);
// What the status line says once it was.
QString sharedMessage(const QString &file);

// Reads a colleague's file beside `window` (the teacher may stop it; nothing
// is written then) and adds it to `store`, asking before it replaces another
// theme of the same name. The path the theme is kept under, or nothing:
// stopped, declined, or refused with the reason told.
std::optional<QString> importTheme(QWidget *window, ThemeStore &store, const QString &file,
                                   const std::function<bool(const QString &question)> &ask,
                                   const std::function<void(const QString &message)> &tell);

// Moves the theme's file to the desktop's wastebasket; false when it could
// not, and the file stays.
bool moveToTrash(const QString &file);

}  // namespace editor
}  // namespace tobbelwerk
