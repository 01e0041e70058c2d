// An empty Qt main window of the viewer's size: the baseline that
// time-window.sh times the viewer against.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(1200, 760);
    window.show();
    return application.exec();
}
