// The reference for the start-up and memory benchmarks: the smallest Qt
// Widgets program that shows a main window, a QMainWindow holding one
// QLabel. It does nothing else, so its figures are what Qt itself costs.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.setCentralWidget(new QLabel(QStringLiteral("Hallo"), &window));
    window.resize(662, 475);
    window.show();
    return QApplication::exec();
}
