// The yardstick of the start-up target: the least Qt program that shows a main window. It ends as soon as the
// window is up.
#include <QApplication>
#include <QMainWindow>

#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(1280, 1024);
    window.show();
    QApplication::processEvents();
    std::_Exit(EXIT_SUCCESS);
}
