#pragma once
// The theme editor's small talk with the teacher: its message boxes and
// questions (names and words from files shown as plain text, never as
// markup, the keyboard focus given back afterwards), its buttons and its
// way of quoting names.

#include <QString>

class QPushButton;
class QWidget;

namespace tobbelwerk {

// The answers when the theme's file was changed by someone else since it
// was opened: "Mijn versie bewaren", "Hun versie openen", "Annuleren".
enum class ConflictAnswer { KeepMine, OpenTheirs, Cancel };

namespace editor {

void showMessage(QWidget *parent, const QString &title, const QString &text);
bool askYesNo(QWidget *parent, const QString &title, const QString &question);
// "Mijn versie bewaren", "Hun versie openen" or "Annuleren" (the default,
// also Escape).
ConflictAnswer askWhichVersion(QWidget *parent, const QString &title, const QString &question);
// The folder of a file, as the system writes it.
QString folderOf(const QString &file);
QPushButton *makeButton(const QString &text, const char *name, const QString &accessibleDescription = {});
// “name”
QString quoted(const QString &text);

}  // namespace editor
}  // namespace tobbelwerk
