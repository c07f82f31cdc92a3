// The yardstick: the least a Qt window with a one-second timer costs.
//   bare_qt_window [WIDTH HEIGHT [menu]]      (400 x 300; "menu": a main window with a menu bar
//   of four menus, the least a window like the clock's costs)
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int width = args.size() > 2 ? args[1].toInt() : 400;
    const int height = args.size() > 2 ? args[2].toInt() : 300;
    QMainWindow main;
    QWidget plain;
    QWidget* window = &plain;
    if (args.size() > 3 && args[3] == "menu") {
        for (const char* name : {"&File", "&Edit", "&Option", "&Help"})
            main.menuBar()->addMenu(name);
        main.setCentralWidget(new QWidget);
        window = &main;
    }
    window->setWindowTitle("bare");
    window->resize(width > 0 ? width : 400, height > 0 ? height : 300);
    window->show();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { window->update(); });
    timer.start(1000);
    return app.exec();
}
