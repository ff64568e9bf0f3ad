#include "screen.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

namespace tobbelwerk {

namespace {
QPointer<Screen> g_active;
}  // namespace

// Inner screens share the frame's client area like documents in a frame: a
// click or a focus change into a screen that is not the active one makes it
// the active screen (raised, and its activate handler runs).
class ScreenActivation : public QObject
{
public:
    static void ensureInstalled()
    {
        static ScreenActivation *instance = nullptr;
        if (!instance && qApp) {
            instance = new ScreenActivation(qApp);
            qApp->installEventFilter(instance);
        }
    }

protected:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::FocusIn)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        for (QWidget *w = widget; w; w = w->parentWidget()) {
            if (auto *screen = qobject_cast<Screen *>(w)) {
                if (screen->kind() == Screen::Kind::Inner && screen->isVisible() && screen->isEnabled()
                    && g_active != screen) {
                    screen->raise();
                    screen->makeActive();
                }
                break;
            }
        }
        return false;
    }
};

// What screen readers are told a screen is: a top-level screen is a dialog
// window titled with its caption, an inner screen a pane inside the frame.
QAccessibleInterface *screenAccessible(const QString &className, QObject *object)
{
    if (className != QLatin1String(Screen::staticMetaObject.className()))
        return nullptr;
    auto *screen = qobject_cast<Screen *>(object);
    if (!screen)
        return nullptr;
    return new QAccessibleWidget(screen,
                                 screen->kind() == Screen::Kind::TopLevel ? QAccessible::Dialog : QAccessible::Pane);
}

Screen::Screen(Kind kind, int clientWidth, int clientHeight, QWidget *parent)
    : QWidget(parent, kind == Kind::TopLevel ? Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint : Qt::Widget),
      m_kind(kind), m_client(new QWidget(this)), m_clientWidth(clientWidth), m_clientHeight(clientHeight)
{
    ScreenActivation::ensureInstalled();
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(screenAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    m_client->setAutoFillBackground(true);
    setClientSize(clientWidth, clientHeight);
    setVisible(false);
}

void Screen::setClientSize(int clientWidth, int clientHeight)
{
    m_clientWidth = clientWidth;
    m_clientHeight = clientHeight;
    const int border = m_kind == Kind::Inner ? kInnerBorder : 0;
    const QSize client(toPixels(clientWidth), toPixels(clientHeight));
    m_client->setGeometry(QRect(QPoint(border, border), client));
    setFixedSize(client + QSize(2 * border, 2 * border));
}

Screen::~Screen()
{
    if (g_active == this)
        g_active = nullptr;
}

double Screen::outerWidth() const
{
    if (m_kind == Kind::Inner)
        return m_clientWidth + 2.0 * toTwips(kInnerBorder);
    return m_clientWidth + 2.0 * 45;
}

double Screen::outerHeight() const
{
    if (m_kind == Kind::Inner)
        return m_clientHeight + 2.0 * toTwips(kInnerBorder);
    return m_clientHeight + 330.0 + 45.0;
}

void Screen::setLeftTop(double left, double top)
{
    m_left = left;
    m_top = top;
    if (m_kind == Kind::Inner) {
        move(toPixels(left), toPixels(top));
    } else {
        // Qt places a top-level window by its client area; the outer frame
        // begins 3 pixels left of it and 22 pixels above it.
        setGeometry(QRect(QPoint(toPixels(left + 45), toPixels(top + 330)), size()));
    }
}

void Screen::Show()
{
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
        emit loaded();
    }
    setVisible(true);
    raise();
    // Showing a screen gives it the keyboard: a top-level screen becomes the
    // active window, an inner one makes the frame around it active (after an
    // exercise screen closes, nothing else would give the frame the keyboard
    // back on every window system).
    if (m_kind == Kind::TopLevel || !window()->isActiveWindow())
        window()->activateWindow();
    makeActive();
}

void Screen::Hide()
{
    setVisible(false);
    if (g_active == this)
        g_active = nullptr;
}

void Screen::makeActive()
{
    if (g_active == this)
        return;
    g_active = this;
    Form_Activate();
    emit activated();
}

Screen *Screen::activeScreen()
{
    return g_active.data();
}

void Screen::paintEvent(QPaintEvent *)
{
    if (m_kind != Kind::Inner)
        return;
    // The fixed border: a raised 3-pixel window edge. Its lines are
    // one-pixel rectangles, which cover whole device pixels at any scale.
    QPainter p(this);
    const QRect r = rect();
    const QPalette pal = palette();
    p.fillRect(r, pal.color(QPalette::Button));
    const QColor light = pal.color(QPalette::Light);
    const QColor shadow = pal.color(QPalette::Shadow);
    const QColor dark = pal.color(QPalette::Dark);
    p.fillRect(QRect(r.topLeft(), r.topRight()), light);
    p.fillRect(QRect(r.topLeft(), r.bottomLeft()), light);
    p.fillRect(QRect(r.bottomLeft(), r.bottomRight()), shadow);
    p.fillRect(QRect(r.topRight(), r.bottomRight()), shadow);
    p.fillRect(QRect(QPoint(r.left() + 1, r.bottom() - 1), QPoint(r.right() - 1, r.bottom() - 1)), dark);
    p.fillRect(QRect(QPoint(r.right() - 1, r.top() + 1), QPoint(r.right() - 1, r.bottom() - 1)), dark);
}

bool Screen::event(QEvent *event)
{
    // Screens cannot be closed by the user: the program's own controls are
    // the only way from one screen to another.
    if (event->type() == QEvent::Close) {
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

void Screen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Some window managers offer a minimise button whatever the window asks
    // for. A minimised screen would leave nothing to click (the frame is
    // disabled while an exercise screen is open), so it comes straight back.
    if (event->type() == QEvent::WindowStateChange && m_kind == Kind::TopLevel
        && (windowState() & Qt::WindowMinimized)) {
        QTimer::singleShot(0, this, [this] {
            if (!(windowState() & Qt::WindowMinimized))
                return;
            setWindowState(windowState() & ~Qt::WindowMinimized);
            // A screen that its exit button hid in the meantime stays hidden
            // (the chooser is back and the frame enabled); it opens normal,
            // not minimised, when it is shown again.
            if (isVisible()) {
                show();
                raise();
                activateWindow();
            }
        });
    }
}

QSizeF displaySizeTwips(const QWidget *widget)
{
    const QScreen *screen = widget->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize(800, 600);
    return {toTwips(size.width()), toTwips(size.height())};
}

void CentreOnScreen(Screen &screen)
{
    const QSizeF display = displaySizeTwips(&screen);
    const float left = (static_cast<float>(display.width()) - static_cast<float>(screen.outerWidth())) / 2.0f;
    const float top = (static_cast<float>(display.height()) - static_cast<float>(screen.outerHeight())) / 2.0f;
    screen.setLeftTop(left, top);
}

}  // namespace tobbelwerk
