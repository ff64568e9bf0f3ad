#include "app/mainframe.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {

// A standard icon of the style, read from Qt's built-in images only when it
// is first drawn or measured.
class DeferredStandardIcon : public QIconEngine {
public:
    DeferredStandardIcon(const QStyle *style, QStyle::StandardPixmap which) : m_style(style), m_which(which) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("DeferredStandardIcon"); }
    QIconEngine *clone() const override { return new DeferredStandardIcon(m_style, m_which); }

private:
    const QIcon &icon()
    {
        if (m_icon.isNull())
            m_icon = m_style->standardIcon(m_which);
        return m_icon;
    }

    const QStyle *m_style;
    QStyle::StandardPixmap m_which;
    QIcon m_icon;
};

// The Fusion style, except that the menu bar's overflow button gets its icon
// only when it is shown. Made with the menu bar, that icon would be read at
// start by probing every image format plug-in (each loaded from disk), for a
// button that appears only when the menu does not fit the window.
class ProgramStyle : public QProxyStyle {
public:
    ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton)
            return QIcon(new DeferredStandardIcon(baseStyle(), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

}  // namespace

int main(int argc, char *argv[])
{
    tobbelwerk::readFontConfigurationAhead();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tobbelwerk"));
    // Names the installed desktop entry: on Wayland the window's app id,
    // which the desktop uses to find the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Tobbelwerk"));
    QApplication::setStyle(new ProgramStyle);
    // A steady text cursor: a blinking one would wake the program twice a
    // second while a child sits thinking in front of the answer box.
    QApplication::setCursorFlashTime(0);
    tobbelwerk::registerFonts();

    tobbelwerk::MainFrame frame;
    frame.start();
    return QApplication::exec();
}
