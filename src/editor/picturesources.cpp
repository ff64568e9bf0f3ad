/*
 * Offers and reads the sources of a word's picture in the theme editor. pictureKinds and
 * pictureFileFilter both ask canReadWebP, so the kinds that are read and the file dialog's filter
 * agree about WebP on this machine. readPictureFile returns a file's bytes or a Dutch refusal that
 * names the file. chooseProgramPicture runs a modal grid of the program's word pictures and
 * redraws the chosen one with its longer side at themefile::kMaxPictureSide.
 */
#include "picturesources.h"

#include "editorprompts.h"
#include "themefile/limits.h"
#include "themefile/themecheck.h"
#include "themes/pictures.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tobbelwerk::editor {

namespace {

// A format that is offered must also be read.
bool canReadWebP()
{
    // Asked on every call, so the list and the filter follow the image plug-ins Qt finds at that
    // moment.
    return QImageReader::supportedImageFormats().contains("webp");
}

// 40 × 1024 × 1024 = 41,943,040 bytes; a file one byte larger is refused before any of it is read.
constexpr qint64 kMaxPictureFileBytes = 40 * 1024 * 1024;

}  // namespace

QList<ImageKind> pictureKinds()
{
    QList<ImageKind> kinds = {ImageKind::Png, ImageKind::Jpeg, ImageKind::Gif, ImageKind::Bmp};
    if (canReadWebP())
        kinds.append(ImageKind::WebP);
    return kinds;
}

QString pictureFileFilter()
{
    return canReadWebP() ? QStringLiteral("Plaatjes (*.png *.jpg *.jpeg *.gif *.bmp *.webp)")
                         : QStringLiteral("Plaatjes (*.png *.jpg *.jpeg *.gif *.bmp)");
}

Checked<QByteArray> readPictureFile(const QString &file)
{
    QFile f(file);
    const QString name = quoted(QFileInfo(file).fileName());
    if (!f.open(QIODevice::ReadOnly))
        return Checked<QByteArray>::refused(QStringLiteral("%1 kan niet worden gelezen.").arg(name));
    // Checked after opening, so a file that cannot be opened gets the reading message even when it
    // is also too large.
    if (f.size() > kMaxPictureFileBytes) {
        return Checked<QByteArray>::refused(QStringLiteral("%1 is te groot voor een plaatje (hoogstens %2).")
                                                .arg(name, shownSize(kMaxPictureFileBytes)));
    }
    // The read is capped at the same limit, so it never returns more than 40 MB.
    return f.read(kMaxPictureFileBytes);
}

std::optional<QImage> chooseProgramPicture(QWidget *parent)
{
    QDialog chooser(parent);
    chooser.setWindowTitle(QStringLiteral("Plaatje van het programma"));
    auto *layout = new QVBoxLayout(&chooser);
    auto *grid = new QListWidget;
    grid->setObjectName(QStringLiteral("plaatjes"));
    grid->setAccessibleName(QStringLiteral("Plaatjes van het programma"));
    grid->setViewMode(QListView::IconMode);
    grid->setIconSize(QSize(96, 96));
    grid->setGridSize(QSize(120, 130));
    grid->setResizeMode(QListView::Adjust);
    grid->setMovement(QListView::Static);
    // Icons are made at the parent's screen ratio so they look sharp there; without a parent the
    // ratio is 1.0.
    const qreal ratio = parent ? parent->devicePixelRatioF() : 1.0;
    for (int i = 0; i < kPictureCount; ++i) {
        const auto id = static_cast<PictureId>(i);
        const PictureInfo &info = pictureInfo(id);
        // Only word pictures are offered, so the item keeps the PictureId's number as data rather
        // than relying on its row.
        if (info.kind != PictureKind::Word)
            continue;
        QString label = QString::fromLatin1(info.name);
        // The label is the name after its first underscore, with the remaining underscores as
        // spaces: a name like a_b_c shows as "b c". With no underscore, indexOf gives -1, mid(0)
        // keeps the whole name.
        label = label.mid(label.indexOf(u'_') + 1).replace(u'_', u' ');
        auto *item = new QListWidgetItem(QIcon(picture(id, ratio)), label);
        item->setData(Qt::UserRole, i);
        grid->addItem(item);
    }
    grid->setCurrentRow(0);
    layout->addWidget(grid);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Kiezen"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuleren"));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &chooser, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &chooser, &QDialog::reject);
    QObject::connect(grid, &QListWidget::itemActivated, &chooser, &QDialog::accept);
    chooser.resize(640, 480);
    // Cancelling, closing the dialog, or a grid with no current item all give nothing.
    if (chooser.exec() != QDialog::Accepted || !grid->currentItem())
        return std::nullopt;
    const auto id = static_cast<PictureId>(grid->currentItem()->data(Qt::UserRole).toInt());
    // Drawn as large as a photo is kept, so that it prints sharp.
    const QSize size = pictureInfo(id).size();
    // The longer side becomes kMaxPictureSide and the shape is kept: a drawing of 200 by 100 gets
    // scale kMaxPictureSide / 200.
    const qreal scale = qreal(themefile::kMaxPictureSide) / std::max(size.width(), size.height());
    QImage image = pictureFromDrawing(id, scale).toImage();
    // The image then counts in plain pixels, whatever ratio the drawn pixmap had.
    image.setDevicePixelRatio(1.0);
    return image;
}

}  // namespace tobbelwerk::editor
