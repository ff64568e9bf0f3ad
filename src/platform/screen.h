#pragma once
// A screen of the program: a window with named controls whose behaviour
// lives in its load and activate handlers and in the handlers of its
// controls.
//
// Life of a screen: its owner creates the object the first time the screen
// is to be shown; Show() then runs Form_Load once, makes the screen visible
// and, whenever it was not the active screen yet, runs Form_Activate. Hide()
// only hides it: fields, controls and created array elements keep their
// state, and nothing is closed before the program ends.
//
// Two kinds exist. An inner screen lies inside the main frame's client area
// (it is a child widget there, clipped by it and disabled with it) and has a
// 3-pixel fixed border but no title bar. A top-level screen is a window of
// its own with a title bar and a fixed size; its position is that of its
// outer frame, whose border and title bar take 45 and 330 twips.

#include "twips.h"

#include <QWidget>

namespace tobbelwerk {

class Screen : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { Inner, TopLevel };

    // clientWidth/clientHeight in twips. An inner screen needs the frame's
    // client area as parent; a top-level screen has no parent widget.
    Screen(Kind kind, int clientWidth, int clientHeight, QWidget *parent = nullptr);
    ~Screen() override;

    Kind kind() const { return m_kind; }

    // A screen that grows with what it shows (the chooser with a teacher's
    // themes) sets its client area anew, in twips; the border stays.
    void setClientSize(int clientWidth, int clientHeight);
    int clientWidth() const { return m_clientWidth; }
    int clientHeight() const { return m_clientHeight; }

    // The client area: controls are children of this widget and their
    // positions are measured from its top-left corner.
    QWidget *client() const { return m_client; }

    void Show();
    void Hide();

    bool isLoaded() const { return m_loaded; }

    // Outer size in twips: the client area plus border (and title bar).
    double outerWidth() const;
    double outerHeight() const;

    // Position of the outer frame in twips. For an inner screen it is
    // measured from the top-left corner of the frame's client area and may be
    // negative (the screen is then clipped); for a top-level screen it is
    // measured from the top-left corner of the display.
    double left() const { return m_left; }
    double top() const { return m_top; }
    void setLeftTop(double left, double top);

    // The screen that the program last activated, or nullptr.
    static Screen *activeScreen();

    // The border of an inner screen, in pixels.
    static constexpr int kInnerBorder = 3;

signals:
    void loaded();
    void activated();

protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}

    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class ScreenActivation;
    void makeActive();

    Kind m_kind;
    QWidget *m_client;
    int m_clientWidth;
    int m_clientHeight;
    double m_left = 0;
    double m_top = 0;
    bool m_loaded = false;
};

// Places a screen at Left = (display width - outer width) / 2 and
// Top = (display height - outer height) / 2, in twips, computed in single
// precision. For an inner screen these values are taken from the top-left
// corner of the frame's client area, so on a small frame the screen can be
// placed partly outside it.
void CentreOnScreen(Screen &screen);

// The size of the display that shows the widget, in twips.
QSizeF displaySizeTwips(const QWidget *widget);

}  // namespace tobbelwerk
