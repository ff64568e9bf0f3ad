// The reference for the start-up and memory benchmarks: the smallest Qt
// Widgets program that shows a main window as large as Tobbelwerk's frame, a
// QMainWindow with a menu bar of one menu and one QLabel, opened maximized
// (and given the screen's free area first, so that it is as large without a
// window manager too). It does nothing else, so its figures are what Qt
// itself costs for a window of that size.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.menuBar()->addMenu(QStringLiteral("Menu"))->addAction(QStringLiteral("Item"));
    window.setCentralWidget(new QLabel(QStringLiteral("Hallo"), &window));
    window.setGeometry(window.screen()->availableGeometry());
    window.showMaximized();
    return QApplication::exec();
}
