#pragma once
// Writing a theme file: only a theme that keeps every rule is written, so
// the reader accepts everything the writer makes, and reads back the same
// theme.

#include "checked.h"
#include "owntheme.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tobbelwerk {

// The theme as the bytes of a .spelthema file, or why it cannot be written.
// The same theme always gives the same bytes.
Checked<QByteArray> writeTheme(const OwnTheme &theme);
// A draft (see readDraft()): the same format, words without a picture
// written without "plaatje".
Checked<QByteArray> writeDraft(const OwnTheme &theme);

// Writes the theme to `path` at once or not at all: the file is written
// beside it and takes its place only when complete, so a failure (a full
// disk, a folder that cannot be written, the program killed) keeps the old
// file. Nothing means saved; else a Dutch sentence why not.
std::optional<QString> saveTheme(const OwnTheme &theme, const QString &path);
std::optional<QString> saveThemeBytes(const QByteArray &bytes, const QString &path);

}  // namespace tobbelwerk
