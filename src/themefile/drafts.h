#pragma once
// Drafts: themes the teacher saved before every word had its picture. They
// live in their own folder beside the teacher's themes ("concepten" beside
// "themas"), one .spelconcept file each, in the theme file format except that
// a word may lack its picture. Nothing but the editor looks in that folder:
// a draft is never in the menu, the chooser or the worksheet list, and the
// theme reader refuses it, so no import accepts one.

#include "checked.h"
#include "owntheme.h"

#include <atomic>
#include <QList>
#include <QString>

#include <optional>

namespace tobbelwerk {

class ThemeStore;

struct StoredDraft {
    QString path;
    QString name;     // the theme's name; for an unreadable file its file name
    QString missing;  // what is missing, e.g. "3 woorden zonder plaatje"
    QString problem;  // why the file cannot be opened; empty when it can
};

// The folder of the teacher's drafts and the file a draft of this name is
// kept in.
QString draftFolder(const ThemeStore &store);
QString draftPathFor(const ThemeStore &store, const QString &name);

// The teacher's drafts by name.
QList<StoredDraft> listDrafts(const ThemeStore &store);
Checked<OwnTheme> loadDraft(const QString &path, const std::atomic<bool> *stop = nullptr);

// What keeps the theme from being finished, as the editor shows it after
// "nog niet klaar: " ("3 woorden zonder plaatje"); empty when nothing does.
QString missingParts(int wordsWithoutPicture);
int wordsWithoutPicture(const OwnTheme &theme);

// Writes the draft at once or not at all, as saveTheme() writes a theme.
std::optional<QString> saveDraft(const OwnTheme &theme, const QString &path);

}  // namespace tobbelwerk
