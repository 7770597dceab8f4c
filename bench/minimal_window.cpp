// The yardstick for start-up: the least a Qt program with a main window and
// a menu bar does before its window shows.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.resize(960, 760);
    window.show();
    return app.exec();
}
