#include "QtSession.h"

#include "QtPlatform.h"

#include <QApplication>

namespace mirelo::owl {

struct QtSession::State {
    int argc = 1;
    char name[7] = "mirelo";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QtPlatform> platform;
};

QtSession::QtSession() : state_(std::make_unique<State>()) {
    QGuiApplication::setDesktopFileName("mirelo");
    state_->app = std::make_unique<QApplication>(state_->argc, state_->argv);
    QApplication::setApplicationName("mirelo");
    // The window decides when the program ends (its destruction), never the toolkit.
    QApplication::setQuitOnLastWindowClosed(false);
    state_->platform = std::make_unique<QtPlatform>();
    UsePlatform(state_->platform.get());
}

QtSession::~QtSession() {
    UsePlatform(nullptr);
    state_->platform.reset();
    state_->app.reset();
}

} // namespace mirelo::owl
