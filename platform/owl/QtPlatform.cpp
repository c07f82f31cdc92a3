#include "QtPlatform.h"

#include "MessageBox.h"
#include "Messages.h"
#include "QtWindowPeer.h"
#include "SessionWatch.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace mirelo::owl {

namespace {
int argcStore = 1;
char argv0[] = "mirelo";
char* argvStore[] = {argv0, nullptr};
} // namespace

QtPlatform::QtPlatform() {
    QGuiApplication::setDesktopFileName("mirelo");
    app_ = std::make_unique<QApplication>(argcStore, argvStore);
    QApplication::setApplicationName("mirelo");
    // The window decides when the program ends (its destruction), never the toolkit.
    QApplication::setQuitOnLastWindowClosed(false);
    // A modal box runs its own loop, in which the clock keeps ticking and painting.
    SetMessageBoxHandler([](HWND owner, const char* text, const char* caption, UINT) {
        QWidget* parent = owner ? QtWindowPeer::WidgetOf(*owner) : nullptr;
        QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(caption), QString::fromUtf8(text),
                        QMessageBox::Ok, parent);
        box.exec();
        return 1; // IDOK
    });
}

QtPlatform::~QtPlatform() {
    SetMessageBoxHandler(nullptr);
    session_.reset();
    app_.reset();
}

std::unique_ptr<WindowPeer> QtPlatform::createWindow(TWindow& window) {
    ++windowCount_;
    return std::make_unique<QtWindowPeer>(*this, window);
}

int QtPlatform::run() {
    return QApplication::exec();
}

void QtPlatform::quit(int code) {
    QApplication::exit(code);
}

int QtPlatform::systemMetric(int index) const {
    QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpr = screen ? screen->devicePixelRatio() : 1.0;
    const QSize size = screen ? screen->geometry().size() * dpr : QSize(1024, 768);
    switch (index) {
    case SM_CXSCREEN:
        return size.width();
    case SM_CYSCREEN:
        return size.height();
    case SM_CXFRAME:
        return frameMargins_.left();
    case SM_CYFRAME:
        return frameMargins_.bottom();
    case SM_CYCAPTION:
        return frameMargins_.top() - frameMargins_.bottom();
    case SM_CYMENU:
        return 0;
    case SM_CXICON:
    case SM_CYICON:
        return QtWindowPeer::kIconSize;
    default:
        return 0;
    }
}

RECT QtPlatform::defaultWindowRect() const {
    // Where a new top-level window opens when nothing was saved: cascaded from the top left,
    // a third of the screen wide.
    const int w = systemMetric(SM_CXSCREEN), h = systemMetric(SM_CYSCREEN);
    const int width = std::max(320, w / 3), height = std::max(240, h / 3);
    const int x = 40 + 24 * (windowCount_ - 1), y = 40 + 24 * (windowCount_ - 1);
    return {x, y, x + width, y + height};
}

void QtPlatform::watchSession(TWindow& mainWindow) {
    session_ = std::make_unique<SessionWatch>(mainWindow);
}

std::unique_ptr<Platform> MakeQtPlatform() {
    return std::make_unique<QtPlatform>();
}

} // namespace mirelo::owl
