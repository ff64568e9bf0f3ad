/*
 * Builds the screens' controls on Qt widgets and keeps each one's place as a floating twips
 * rectangle in a dynamic property, beside the rounded pixel geometry. The twips setters write
 * both, and the readers prefer the property, converting the pixel geometry back only when it was
 * never set. Colours arrive as BGR integers, go through bgr() and are written into palette roles
 * that the readers look up again. The picture box and picture button paint either a catalogue
 * picture from picture() or a caller's QImage, and the button draws its clipped content before its
 * bevel and focus frame.
 */
#include "controls.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <limits>

namespace tobbelwerk {

namespace {
// Name of the dynamic property holding the twips rectangle, written by setTwipsGeometry and read
// back by twipsGeometry.
constexpr char kTwipsProperty[] = "twipsGeometry";

void drawBevel(QPainter &p, const QRect &r, bool sunken)
{
    // A classic 2-pixel 3D edge: white and black outside, light grey and
    // dark grey inside, swapped when the button is held down.
    const QColor white(255, 255, 255), black(0, 0, 0), light(223, 223, 223), dark(128, 128, 128);
    // Raised: white top and left, black bottom and right on the outside; sunken swaps each pair.
    const QColor outerTL = sunken ? black : white;
    const QColor outerBR = sunken ? white : black;
    const QColor innerTL = sunken ? dark : light;
    const QColor innerBR = sunken ? light : dark;
    // Each edge is a one-pixel-wide rectangle rather than a line, so that
    // at 200 % it covers both device pixels of its logical pixel (a line
    // would straddle the pixel edge and cover half of each neighbour).
    auto frame = [&p](const QRect &q, const QColor &tl, const QColor &br) {
        // A QRect built from two corner points includes both, so each of these is exactly one
        // pixel thick.
        p.fillRect(QRect(q.topLeft(), q.topRight()), tl);
        p.fillRect(QRect(q.topLeft(), q.bottomLeft()), tl);
        p.fillRect(QRect(q.bottomLeft(), q.bottomRight()), br);
        p.fillRect(QRect(q.topRight(), q.bottomRight()), br);
    };
    // Outer ring first, then the inner ring one pixel further in on every side, so the two rings
    // never overlap.
    frame(r.adjusted(0, 0, -1, -1), outerTL, outerBR);
    frame(r.adjusted(1, 1, -2, -2), innerTL, innerBR);
}
}  // namespace

void setTwipsGeometry(QWidget *control, const QRectF &twips)
{
    // The exact twips rectangle is stored first; each of the four values is then converted to
    // pixels on its own, so rounding one never shifts another.
    control->setProperty(kTwipsProperty, twips);
    control->setGeometry(toPixels(twips.left()), toPixels(twips.top()), toPixels(twips.width()),
                         toPixels(twips.height()));
}

void setTwipsGeometry(QWidget *control, const TwipsRect &r)
{
    // The rectangle's values are converted to floating point here.
    setTwipsGeometry(control, QRectF(r.left, r.top, r.width, r.height));
}

QRectF twipsGeometry(const QWidget *control)
{
    const QVariant v = control->property(kTwipsProperty);
    // Widgets never placed through setTwipsGeometry have no property, so their pixel geometry is
    // converted instead.
    if (v.isValid())
        return v.toRectF();
    const QRect g = control->geometry();
    return {toTwips(g.x()), toTwips(g.y()), toTwips(g.width()), toTwips(g.height())};
}

void setLeft(QWidget *control, double twips)
{
    // moveLeft keeps the width, so only the position changes.
    QRectF g = twipsGeometry(control);
    g.moveLeft(twips);
    setTwipsGeometry(control, g);
}

double twipsLeft(const QWidget *control)
{
    return twipsGeometry(control).left();
}
double twipsWidth(const QWidget *control)
{
    return twipsGeometry(control).width();
}

void setBackColour(QWidget *control, unsigned int value)
{
    QPalette pal = control->palette();
    // bgr() turns the 0x00BBGGRR value into a QColor.
    const QColor c = bgr(value);
    // Window for panels and labels, Base for text boxes. Buttons keep the
    // system's colours unless they set a face of their own, so the colour
    // must not reach them through the palette they inherit.
    const bool textBox = qobject_cast<QLineEdit *>(control) != nullptr;
    // All three groups get the colour, so it stays the same when the window loses focus or the
    // control is disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, textBox ? QPalette::Base : QPalette::Window, c);
    }
    control->setPalette(pal);
    control->update();
}

void setForeColour(QWidget *control, unsigned int value)
{
    QPalette pal = control->palette();
    const QColor c = bgr(value);
    // Text, WindowText and ButtonText all get the colour, so text boxes, labels and buttons each
    // pick it up from whichever role they paint with.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Text, c);
        pal.setColor(group, QPalette::WindowText, c);
        pal.setColor(group, QPalette::ButtonText, c);
    }
    control->setPalette(pal);
    control->update();
}

QColor backColour(const QWidget *control)
{
    const bool textBox = qobject_cast<const QLineEdit *>(control) != nullptr;
    // Only the Active group is read; the setters write the same colour into every group.
    return control->palette().color(QPalette::Active, textBox ? QPalette::Base : QPalette::Window);
}
QColor foreColour(const QWidget *control)
{
    // Text is one of the roles setForeColour writes, so it reads back the value set there.
    return control->palette().color(QPalette::Active, QPalette::Text);
}

// --- PictureBox -------------------------------------------------------------

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    // Mouse events pass through to whatever lies beneath the box.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PictureBox::setPicture(PictureId id, bool stretch)
{
    m_id = id;
    m_hasPicture = true;
    m_stretch = stretch;
    update();
}

void PictureBox::setImage(const QImage &image)
{
    m_image = image;
    // Drops the cached scaled copy so the next paint scales the new image.
    m_scaled = QPixmap();
    m_hasPicture = false;
    m_stretch = true;
    update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    // A caller's image takes precedence over a catalogue picture whenever one is held.
    if (!m_image.isNull()) {
        // Scaled once for the control's size and the screen's pixel ratio.
        const qreal ratio = devicePixelRatioF();
        // For example, a 100 by 50 control at ratio 2 gives 200 by 100 device pixels.
        const QSize device = (QSizeF(size()) * ratio).toSize();
        // Scaling again only on the first paint or after the size or the pixel ratio has changed.
        if (m_scaled.isNull() || m_scaled.size() != device) {
            m_scaled = QPixmap::fromImage(m_image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            m_scaled.setDevicePixelRatio(ratio);
        }
        QPainter p(this);
        p.drawPixmap(0, 0, m_scaled);
        return;
    }
    if (!m_hasPicture)
        return;
    QPainter p(this);
    // When stretching, picture() is asked for the ratio times the larger of the two scale factors.
    // For example, a 32 by 32 picture in a 64 by 48 control at ratio 1 asks for max(2, 1.5) = 2.
    const QPixmap pm = m_stretch ? picture(m_id, devicePixelRatioF()
                                                     * std::max(qreal(width()) / pictureInfo(m_id).width,
                                                                qreal(height()) / pictureInfo(m_id).height))
                                 : picture(m_id, devicePixelRatioF());
    if (m_stretch) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Drawing into rect() stretches to the control's shape, ignoring the picture's own aspect
        // ratio.
        p.drawPixmap(rect(), pm);
    } else {
        p.drawPixmap(0, 0, pm);
    }
}

PictureBox *makePictureBox(QWidget *parent, const char *name, PictureId id, int left, int top)
{
    const PictureInfo &info = pictureInfo(id);
    auto *box = new PictureBox(parent);
    box->setObjectName(QLatin1StringView(name));
    box->setPicture(id);
    setTwipsGeometry(box, TwipsRect{left, top, info.width * kTwipsPerPixel, info.height * kTwipsPerPixel});
    return box;
}

// --- PictureButton ----------------------------------------------------------

PictureButton *makePictureButton(QWidget *parent, const char *name, const TwipsRect &geometry, unsigned int face,
                                 PictureId icon, const QString &accessibleName)
{
    auto *button = new PictureButton(parent);
    button->setObjectName(QLatin1StringView(name));
    button->setFaceColour(face);
    // Catalogue icons on these buttons are asked for at size 32.
    button->setPicture(icon, 32);
    button->setAccessibleName(accessibleName);
    setTwipsGeometry(button, geometry);
    return button;
}

PictureButton::PictureButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void PictureButton::setPicture(PictureId id, int iconSize)
{
    m_id = id;
    m_iconSize = iconSize;
    m_hasPicture = true;
    update();
}

void PictureButton::setImage(const QImage &image)
{
    m_image = image;
    m_hasPicture = false;
    update();
}

void PictureButton::setFaceColour(unsigned int value)
{
    m_face = value;
    update();
}

QSize PictureButton::sizeHint() const
{
    // The hint is whatever size the geometry setters gave the button.
    return size();
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    // A checked button is drawn pressed as well as a held one.
    const bool sunken = isDown() || isChecked();
    p.fillRect(r, bgr(m_face));

    // The face lies inside the two-pixel bevel.
    const QRect face = r.adjusted(2, 2, -2, -2);
    const int shift = sunken ? 1 : 0;
    p.save();
    // Clipping keeps the picture and caption off the bevel; restore() removes the clip again
    // before the bevel is drawn.
    p.setClipRect(face);
    const QString caption = text();
    const QFontMetrics fm(font());
    const int captionHeight = caption.isEmpty() ? 0 : fm.height();
    if (!m_image.isNull()) {
        const QRectF target(face.left() + shift, face.top() + shift, face.width(), face.height() - captionHeight);
        // The largest part of the picture with the target's shape, around
        // its middle.
        const qreal aspect = target.width() / std::max<qreal>(1.0, target.height());
        QSizeF cut(m_image.width(), m_image.height());
        // Crop example: a 400 by 200 image for a 100 by 100 target has aspect 2 > 1, so the cut is
        // 200 wide, starting at x = (400 - 200) / 2 = 100.
        if (cut.width() / cut.height() > aspect)
            cut.setWidth(cut.height() * aspect);
        else
            cut.setHeight(cut.width() / aspect);
        const QRectF from((m_image.width() - cut.width()) / 2.0, (m_image.height() - cut.height()) / 2.0, cut.width(),
                          cut.height());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, isEnabled() ? m_image : m_image.convertToFormat(QImage::Format_Grayscale8), from);
    } else if (m_hasPicture) {
        QPixmap pm = picture(m_id, devicePixelRatioF(), m_iconSize);
        // The device-independent size is used for centring, because the pixmap's pixel size
        // includes the screen ratio.
        const QSizeF logical = pm.deviceIndependentSize();
        if (!isEnabled()) {
            QStyleOption opt;
            opt.initFrom(this);
            pm = style()->generatedIconPixmap(QIcon::Disabled, pm, &opt);
        }
        const qreal blockHeight = logical.height() + captionHeight;
        const qreal x = face.left() + (face.width() - logical.width()) / 2.0;
        // With a caption, the picture and the caption are centred as one block. For example, a
        // face 60 high, a picture 32 and a caption 16 give y = top + (60 - 48) / 2 = top + 6.
        const qreal y = caption.isEmpty() ? face.top() + (face.height() - logical.height()) / 2.0
                                          : face.top() + (face.height() - blockHeight) / 2.0;
        // Rounding puts the picture on whole logical pixels; the pressed shift is added
        // afterwards.
        p.drawPixmap(QPointF(std::round(x) + shift, std::round(y) + shift), pm);
    }
    if (!caption.isEmpty()) {
        p.setFont(font());
        p.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : QColor(128, 128, 128));
        // The caption's box ends one pixel above the face's bottom edge.
        const QRect textRect(face.left() + shift, face.bottom() - captionHeight - 1 + shift, face.width(),
                             captionHeight);
        // A caption too long for the button (a teacher's theme name) loses
        // its middle; the built-in captions always fit.
        p.drawText(textRect, Qt::AlignHCenter | Qt::AlignVCenter,
                   fm.elidedText(caption, Qt::ElideMiddle, textRect.width() - 2));
    }
    p.restore();

    // The bevel is drawn after restore(), unclipped over the full rectangle and on top of the
    // fill.
    drawBevel(p, r, sunken);
    if (hasFocus()) {
        QStyleOptionFocusRect opt;
        opt.initFrom(this);
        // The focus frame sits four pixels in, clear of the bevel.
        opt.rect = r.adjusted(4, 4, -4, -4);
        opt.backgroundColor = bgr(m_face);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
    }
}

void PictureButton::keyPressEvent(QKeyEvent *event)
{
    // Auto-repeat is ignored, so a held key gives a single click; animateClick shows the press
    // briefly before clicked is emitted.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PushButton::keyPressEvent(QKeyEvent *event)
{
    // Same Enter and Return handling as PictureButton, here for a QPushButton.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        animateClick();
        return;
    }
    QPushButton::keyPressEvent(event);
}

// --- ShapeBox ---------------------------------------------------------------

ShapeBox::ShapeBox(unsigned int fill, unsigned int border, int borderPixels, QWidget *parent)
    : QWidget(parent), m_fill(bgr(fill)), m_border(bgr(border)), m_borderPixels(borderPixels)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_border);
    // The border comes from filling the whole rectangle first and the inset interior over it; with
    // zero border pixels the fill covers everything.
    p.fillRect(rect().adjusted(m_borderPixels, m_borderPixels, -m_borderPixels, -m_borderPixels), m_fill);
}

// --- TextBox ----------------------------------------------------------------

TextBox::TextBox(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignCenter);
    // No length limit of its own: a limit would cut a pasted text in the
    // middle of a character and make letter keys silently do nothing.
    setMaxLength(std::numeric_limits<int>::max());
    // White background and black text unless a screen sets other colours later.
    setBackColour(this, 0x00FFFFFF);
    setForeColour(this, 0x00000000);
}

void TextBox::mousePressEvent(QMouseEvent *event)
{
    // The base class runs first, so cursor placement and selection behave as usual.
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
}

void TextBox::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // A click needs a left press seen earlier and a release inside the box.
    const bool click = m_leftPressed && rect().contains(event->position().toPoint());
    // Cleared on every left release, so a later release without a new press is no click.
    m_leftPressed = false;
    if (click)
        emit clicked();
}

// --- labels and copies ------------------------------------------------------

QLabel *makeLabel(QWidget *parent, const QString &text, const TwipsRect &geometry, const QFont &font,
                  Qt::Alignment alignment, unsigned int back, unsigned int fore)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->setAlignment(alignment);
    // Without auto-fill the label would not paint its Window colour.
    label->setAutoFillBackground(true);
    setBackColour(label, back);
    setForeColour(label, fore);
    setTwipsGeometry(label, geometry);
    return label;
}

PictureButton *cloneControl(const PictureButton &element0)
{
    auto *copy = new PictureButton(element0.parentWidget());
    copy->setVisible(false);
    // The catalogue picture is copied only when the original has one.
    if (element0.hasPicture())
        copy->setPicture(element0.pictureId(), element0.iconSize());
    copy->setFaceColour(element0.faceColour());
    copy->setFont(element0.font());
    copy->setPalette(element0.palette());
    copy->setText(element0.text());
    copy->setFocusPolicy(element0.focusPolicy());
    copy->setCursor(element0.cursor());
    // Copying the twips rectangle rather than the pixel geometry carries the exact position over.
    setTwipsGeometry(copy, twipsGeometry(&element0));
    return copy;
}

PushButton *cloneControl(const PushButton &element0)
{
    auto *copy = new PushButton(element0.parentWidget());
    copy->setVisible(false);
    copy->setFont(element0.font());
    copy->setPalette(element0.palette());
    copy->setText(element0.text());
    copy->setFocusPolicy(element0.focusPolicy());
    // With autoDefault off, the copy does not become a default button when it takes the focus.
    copy->setAutoDefault(false);
    setTwipsGeometry(copy, twipsGeometry(&element0));
    return copy;
}

}  // namespace tobbelwerk
