/*
 * Shows the current word's picture with its star and lets the teacher replace the picture from a
 * file, the clipboard or the program's own pictures. Every route ends in setPicture, which hands a
 * read picture to ThemeDocument for the row currentWord() gives; a failed read goes to tell
 * instead. Moving the star goes straight to the document as well. refresh reads the picture and
 * star back from the document and disables the three buttons while no word is current.
 */
#include "picturepanel.h"

#include "editorprompts.h"
#include "picturesources.h"
#include "starpicture.h"
#include "themedocument.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tobbelwerk {

using editor::makeButton;

PicturePanel::PicturePanel(ThemeDocument &document, QWidget *parent)
    : QGroupBox(QStringLiteral("Plaatje en ster"), parent), m_document(document)
{
    auto *layout = new QVBoxLayout(this);
    m_star = new StarPicture;
    m_star->setObjectName(QStringLiteral("plaatje"));
    layout->addWidget(m_star, 1);
    // The star widget reports its new place as a fraction, which setStar writes into the document
    // for the current word.
    connect(m_star, &StarPicture::starMoved, this, [this](QPointF f) { setStar(f); });
    auto *buttons = new QHBoxLayout;
    QPushButton *fromFile = makeButton(QStringLiteral("Uit &bestand…"), "uitBestand");
    QPushButton *paste = makeButton(QStringLiteral("&Plakken"), "plakken");
    QPushButton *own = makeButton(QStringLiteral("Plaatje van het progra&mma…"), "eigenPlaatje");
    buttons->addWidget(fromFile);
    buttons->addWidget(paste);
    buttons->addWidget(own);
    layout->addLayout(buttons);
    connect(fromFile, &QPushButton::clicked, this, &PicturePanel::choosePicture);
    connect(paste, &QPushButton::clicked, this, &PicturePanel::pastePicture);
    connect(own, &QPushButton::clicked, this, &PicturePanel::chooseOwnPicture);
}

void PicturePanel::refresh()
{
    const int row = currentWord();
    if (row < 0) {
        m_star->setPicture(QImage(), {});
    } else {
        const OwnWord &w = m_document.theme().words[row];
        m_star->setPicture(w.picture.image, w.star);
    }
    // The buttons are found by the object names makeButton gave them in the constructor.
    for (const char *name : {"uitBestand", "plakken", "eigenPlaatje"})
        findChild<QPushButton *>(QLatin1StringView(name))->setEnabled(row >= 0);
}

bool PicturePanel::setPictureFromFile(const QString &file)
{
    Checked<QByteArray> bytes = editor::readPictureFile(file);
    if (!bytes) {
        tell(bytes.reason());
        return false;
    }
    // The file's name, quoted, is woven into any message about reading the picture.
    return setPictureFromBytes(bytes.value(), editor::quoted(QFileInfo(file).fileName()));
}

bool PicturePanel::setPicture(Checked<OwnPicture> picture)
{
    const int row = currentWord();
    if (row < 0)
        return false;
    if (!picture) {
        tell(picture.reason());
        return false;
    }
    // The document's own result is returned, so false can also come from the document refusing the
    // picture.
    return m_document.setPicture(row, std::move(picture).value());
}

bool PicturePanel::setPictureFromBytes(const QByteArray &bytes, const QString &what)
{
    if (currentWord() < 0)
        return false;
    return setPicture(readPicture(bytes, editor::pictureKinds(), QStringLiteral("Het plaatje %1").arg(what)));
}

bool PicturePanel::setPictureFromImage(const QImage &image)
{
    // A null image, for instance from a clipboard whose image could not be converted, gives false
    // without a message.
    if (currentWord() < 0 || image.isNull())
        return false;
    return setPicture(makePicture(image));
}

bool PicturePanel::setStar(QPointF fraction)
{
    // The row is passed on even when it is -1; the document's answer decides.
    return m_document.setStar(currentWord(), fraction);
}

void PicturePanel::choosePicture()
{
    const QString file = chooseFile(editor::pictureFileFilter());
    if (!file.isEmpty())
        setPictureFromFile(file);
}

void PicturePanel::pastePicture()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    // An image on the clipboard is taken before a file link; of the links only the first is tried,
    // and only when it names a local file.
    if (data && data->hasImage()) {
        setPictureFromImage(qvariant_cast<QImage>(data->imageData()));
    } else if (data && data->hasUrls() && data->urls().first().isLocalFile()) {
        setPictureFromFile(data->urls().first().toLocalFile());
    } else {
        tell(QStringLiteral("Er staat geen plaatje op het klembord."));
    }
}

void PicturePanel::chooseOwnPicture()
{
    if (const std::optional<QImage> image = editor::chooseProgramPicture(this))
        setPictureFromImage(*image);
}

}  // namespace tobbelwerk
