#include "app/mainframe.h"
#include "platform/fonts.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tobbelwerk"));
    // Names the installed desktop entry: on Wayland the window's app id,
    // which the desktop uses to find the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Tobbelwerk"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    // A steady text cursor: a blinking one would wake the program twice a
    // second while a child sits thinking in front of the answer box.
    QApplication::setCursorFlashTime(0);
    tobbelwerk::registerFonts();

    tobbelwerk::MainFrame frame;
    frame.start();
    return QApplication::exec();
}
