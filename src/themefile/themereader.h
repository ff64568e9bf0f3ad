#pragma once
// Reading a theme file (.spelthema): a ZIP archive with thema.json, the
// pictures and the recordings it names. The bytes come from outside (an
// e-mail, a USB stick) and are checked in full before anything is used; the
// archive is read in memory and never unpacked. A refusal is one Dutch
// sentence naming the first rule the file breaks; callers add the file name.

#include "checked.h"
#include "owntheme.h"

#include <QByteArray>
#include <QString>

#include <atomic>

namespace tobbelwerk {

// Every check, every picture decoded: a theme ready to play or change.
// When `stop` becomes true (another thread sets it) the read ends before
// the next picture, refused with "Het lezen is gestopt.".
Checked<OwnTheme> readTheme(const QByteArray &bytes, const std::atomic<bool> *stop = nullptr);

// The theme's name, after every check except decoding the pictures' pixels
// (their format and size are checked from their headers). Quick enough to
// list a folder of themes in a menu.
Checked<QString> inspectTheme(const QByteArray &bytes);

// A draft: a theme the teacher has not finished, in the same format except
// that a word may lack its picture (no "plaatje"). Only the editor reads
// drafts; readTheme() refuses them, so a draft never reaches a child.
Checked<OwnTheme> readDraft(const QByteArray &bytes, const std::atomic<bool> *stop = nullptr);
struct DraftSummary {
    QString name;
    int wordsWithoutPicture = 0;
};
// A draft's name and what it lacks, without decoding its pictures.
Checked<DraftSummary> inspectDraft(const QByteArray &bytes);

// The bytes of a theme file on disk. Only a regular file of at most
// kMaxFileBytes is read.
Checked<QByteArray> readThemeFile(const QString &path);

}  // namespace tobbelwerk
