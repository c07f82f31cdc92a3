// The yardstick: the least a Qt window with a one-second timer costs.
//   bare_qt_window [WIDTH HEIGHT]      (400 x 300)
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int width = args.size() > 2 ? args[1].toInt() : 400;
    const int height = args.size() > 2 ? args[2].toInt() : 300;
    QWidget window;
    window.setWindowTitle("bare");
    window.resize(width > 0 ? width : 400, height > 0 ? height : 300);
    window.show();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { window.update(); });
    timer.start(1000);
    return app.exec();
}
