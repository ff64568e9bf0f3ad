#include "app/mainframe.h"
#include "platform/fonts.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tobbelwerk"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    tobbelwerk::registerFonts();

    tobbelwerk::MainFrame frame;
    frame.start();
    return QApplication::exec();
}
