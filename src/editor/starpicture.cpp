/*
 * Draws the chosen word's picture, scaled to fit with its shape kept and centred, and the star
 * over it at a fraction of the picture's width and height. Clicks and arrow keys only emit
 * starMoved with a new fraction. m_star changes only through setPicture, so the star moves once
 * the owner passes the new position back.
 */
#include "starpicture.h"

#include "themes/pictures.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace tobbelwerk {

StarPicture::StarPicture(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(240, 180);
    setAccessibleName(QStringLiteral("Plaatje met ster"));
    setAccessibleDescription(QStringLiteral("Klik op het plaatje of gebruik de pijltjestoetsen om de ster te zetten"));
}

void StarPicture::setPicture(const QImage &image, QPointF star)
{
    m_image = image;
    m_star = star;
    update();
}

QRectF StarPicture::pictureRect() const
{
    if (m_image.isNull())
        return {};
    // 4 px are left free on each side: in a 408 by 308 widget, an 800 by 400 image shows as 400 by
    // 200 at (4, 54).
    const QSizeF area = QSizeF(size()) - QSizeF(8, 8);
    QSizeF shown = QSizeF(m_image.size()).scaled(area, Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
}

void StarPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QPen(QColor(0x00, 0x6c, 0x36), 2));
    p.drawRect(rect().adjusted(1, 1, -1, -1));
    if (m_image.isNull()) {
        p.setPen(Qt::darkGray);
        p.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("Nog geen plaatje.\nKies een bestand, sleep een plaatje hierheen,\n"
                                  "plak er een of kies een plaatje van het programma."));
        return;
    }
    const QRectF r = pictureRect();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(r, m_image);
    const QPixmap star = picture(PictureId::Star, devicePixelRatioF());
    const QPointF centre(r.left() + m_star.x() * r.width(), r.top() + m_star.y() * r.height());
    // The star keeps its own logical size whatever the picture's scale; the pixmap is made at the
    // screen's ratio so it stays sharp.
    const QSizeF starSize = QSizeF(pictureInfo(PictureId::Star).size());
    p.drawPixmap(QRectF(centre - QPointF(starSize.width() / 2, starSize.height() / 2), starSize), star,
                 QRectF(star.rect()));
    if (hasFocus()) {
        p.setPen(QPen(palette().highlight().color(), 1, Qt::DashLine));
        p.drawRect(rect().adjusted(4, 4, -5, -5));
    }
}

void StarPicture::mousePressEvent(QMouseEvent *event)
{
    // Focus is taken even for a click outside the picture, so the arrow keys work after any click.
    setFocus(Qt::MouseFocusReason);
    const QRectF r = pictureRect();
    if (r.isEmpty() || !r.contains(event->position()))
        return;
    // Inside the rectangle the fraction lies in 0..1: with the rectangle above, a click at (204,
    // 104) gives (0.5, 0.25).
    const QPointF fraction((event->position().x() - r.left()) / r.width(),
                           (event->position().y() - r.top()) / r.height());
    emit starMoved(fraction);
}

void StarPicture::keyPressEvent(QKeyEvent *event)
{
    // Each key press moves the star a fiftieth of the picture.
    constexpr double step = 0.02;
    QPointF d;
    switch (event->key()) {
    case Qt::Key_Left:
        d = {-step, 0};
        break;
    case Qt::Key_Right:
        d = {step, 0};
        break;
    case Qt::Key_Up:
        d = {0, -step};
        break;
    case Qt::Key_Down:
        d = {0, step};
        break;
    default:
        // Other keys are passed on to QWidget, unhandled here.
        QWidget::keyPressEvent(event);
        return;
    }
    if (m_image.isNull())
        return;
    // Clamped to the picture's edges: Left at x 0.01 gives x 0, not -0.01.
    const QPointF moved(std::clamp(m_star.x() + d.x(), 0.0, 1.0), std::clamp(m_star.y() + d.y(), 0.0, 1.0));
    emit starMoved(moved);
}

}  // namespace tobbelwerk
