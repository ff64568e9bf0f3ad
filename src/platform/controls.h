#pragma once
// The controls the screens are built from, on top of Qt widgets: picture
// boxes, picture buttons, filled rectangles, text boxes with a click event,
// and the twips geometry that every control keeps.

#include "twips.h"
#include "themes/pictures.h"

#include <QAbstractButton>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRectF>

namespace tobbelwerk {

// Every control remembers its place in twips (floating point), so that a
// position computed from other controls' Left and Width stays exact; the
// widget itself is placed at the nearest pixel.
void setTwipsGeometry(QWidget *control, const TwipsRect &r);
void setTwipsGeometry(QWidget *control, const QRectF &twips);
QRectF twipsGeometry(const QWidget *control);
void setLeft(QWidget *control, double twips);
double twipsLeft(const QWidget *control);
double twipsWidth(const QWidget *control);

// Sets background (BackColor) and text colour (ForeColor) of a control,
// 0x00BBGGRR.
void setBackColour(QWidget *control, unsigned int bgr);
void setForeColour(QWidget *control, unsigned int bgr);
QColor backColour(const QWidget *control);
QColor foreColour(const QWidget *control);

// An image control: shows one picture at its own pixel size (or stretched
// to the control when asked), over whatever lies behind it where the picture
// is transparent. The picture is drawn the first time the control is painted.
class PictureBox : public QWidget
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);
    void setPicture(PictureId id, bool stretch = false);
    // A picture that is not in the catalogue (a teacher's own), drawn
    // smoothly scaled to the whole control.
    void setImage(const QImage &image);
    PictureId pictureId() const { return m_id; }
    bool isStretched() const { return m_stretch; }
    const QImage &image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PictureId m_id = PictureId::Star;
    bool m_hasPicture = false;
    bool m_stretch = false;
    QImage m_image;
    QPixmap m_scaled;  // m_image at the control's size in device pixels
};

// An image control named `name` at (left, top) twips, exactly as large as
// its picture (the picture's pixel size x 15).
PictureBox *makePictureBox(QWidget *parent, const char *name, PictureId id, int left, int top);

class PictureButton;
// The exercise screens' command buttons: a picture button named `name` at
// `geometry` twips, with `face` (BGR) and the picture `icon` at 32 pixels.
PictureButton *makePictureButton(QWidget *parent, const char *name, const TwipsRect &geometry, unsigned int face,
                                 PictureId icon, const QString &accessibleName);

// A push button whose face shows a picture at its own pixel size, centred
// across the face and above the caption when there is one, cut off at the
// face's edges. Space, Enter and Return press it when it has the focus.
class PictureButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit PictureButton(QWidget *parent = nullptr);
    void setPicture(PictureId id, int iconSize = 0);
    // A picture that is not one of the program's own (a teacher's photo):
    // it fills the button above the caption, cut to the button's shape from
    // its middle, as the built-in pictures show their middle.
    void setImage(const QImage &image);
    const QImage &image() const { return m_image; }
    PictureId pictureId() const { return m_id; }
    bool hasPicture() const { return m_hasPicture; }
    int iconSize() const { return m_iconSize; }
    void setFaceColour(unsigned int bgr);
    unsigned int faceColour() const { return m_face; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    PictureId m_id = PictureId::Star;
    QImage m_image;
    bool m_hasPicture = false;
    int m_iconSize = 0;
    unsigned int m_face = 0x00C0C0C0;
};

// A plain push button (the letter keys); Enter and Return press it too.
class PushButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// A filled rectangle with a border; never takes input.
class ShapeBox : public QWidget
{
    Q_OBJECT
public:
    ShapeBox(unsigned int fill, unsigned int border, int borderPixels, QWidget *parent = nullptr);
    QColor fillColour() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_border;
    int m_borderPixels;
};

// A text box. Qt's QLineEdit already raises textChanged inside setText for
// every real change and not at all for the same text, which is exactly the
// change rule the screens rely on; this adds the click event and keeps its
// text readable (in its text colour) while disabled. A click is a press and
// a release of the left button, both inside the box: a press dragged out of
// the box before its release is no click.
class TextBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_leftPressed = false;
};

// A label with the design's colours, font and alignment.
QLabel *makeLabel(QWidget *parent, const QString &text, const TwipsRect &geometry, const QFont &font,
                  Qt::Alignment alignment, unsigned int back, unsigned int fore);

// The Windows desktop colour, used by the keyboard band.
constexpr unsigned int kDesktopColour = 0x00A56E3A;

// Copies of array element 0 (size, position, caption, font, colours,
// picture, style); the copy starts hidden.
PictureButton *cloneControl(const PictureButton &element0);
PushButton *cloneControl(const PushButton &element0);

}  // namespace tobbelwerk
