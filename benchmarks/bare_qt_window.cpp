// The yardstick: the least a Qt window with a one-second timer costs.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("bare");
    window.resize(400, 300);
    window.show();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { window.update(); });
    timer.start(1000);
    return app.exec();
}
