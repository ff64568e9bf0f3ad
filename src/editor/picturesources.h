#pragma once
// Where a word's picture in the theme editor comes from: a picture file the
// teacher picks (only formats this machine can really decode are offered,
// and the content decides, not the name), or one of the program's own word
// pictures, drawn as large as a photo is kept.

#include "themefile/checked.h"
#include "themefile/picture.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace tobbelwerk::editor {

// The kinds of picture file that are read: WebP only where its image
// plug-in is installed.
QList<ImageKind> pictureKinds();
// The file dialog's filter for those kinds.
QString pictureFileFilter();

// The bytes of a picture file, read up to 40 MB (a large phone photo fits);
// else why not, in Dutch.
Checked<QByteArray> readPictureFile(const QString &file);

// The grid of the program's own word pictures; the chosen one drawn at the
// largest size a theme keeps, nothing when the teacher cancelled.
std::optional<QImage> chooseProgramPicture(QWidget *parent);

}  // namespace tobbelwerk::editor
