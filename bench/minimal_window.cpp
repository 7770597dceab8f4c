// The yardstick for start-up: the least a Qt program with a main window and
// a menu bar does before its window shows. The window has the main form's
// size, so that the comparison is of what the program does beyond the
// toolkit, not of how many pixels the window system draws.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.resize(1100, 779);
    window.show();
    return app.exec();
}
