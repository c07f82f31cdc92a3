#include "QtSession.h"

#include "QtPlatform.h"
#include "SessionBus.h"
#include "platform/gdi/FontMatch.h"

#include <QApplication>
#include <QFontDatabase>
#include <QImageReader>

#include <xcb/xcb.h>

#include <cstdlib>
#include <future>
#include <string_view>
#include <thread>

namespace mirelo::owl {

namespace {

// The value of the last "-name value" (or "--name value") among the arguments, else null.
const std::string* optionValue(const std::vector<std::string>& arguments, std::string_view name) {
    const std::string* value = nullptr;
    for (std::size_t i = 1; i + 1 < arguments.size(); ++i) {
        std::string_view arg = arguments[i];
        if (arg.substr(0, 2) == "--") arg.remove_prefix(1);
        if (arg.size() == name.size() + 1 && arg[0] == '-' && arg.substr(1) == name)
            value = &arguments[++i];
    }
    return value;
}

bool platformChosen(const std::vector<std::string>& arguments) {
    const char* env = std::getenv("QT_QPA_PLATFORM");
    return optionValue(arguments, "platform") || (env && *env);
}

// The platform Qt will try first: the command line's, QT_QPA_PLATFORM's (a list "a;b" is tried
// in order; "name:options" carries options), or ours.
std::string firstPlatform(const std::vector<std::string>& arguments) {
    std::string name = "xcb";
    if (const std::string* option = optionValue(arguments, "platform")) {
        name = *option;
    } else if (const char* env = std::getenv("QT_QPA_PLATFORM"); env && *env) {
        name = env;
    }
    return name.substr(0, name.find_first_of(";:"));
}

// What the first frame needs and the window would otherwise wait for, loaded by a thread of its
// own: fontconfig's configuration while the toolkit connects to the display, then, once the
// toolkit is up, its list of fonts and its image format plug-ins (the menu bar's text and icons).
// Both are guarded by the toolkit's own locks: the window finds them loaded, or waits for them.
class StartupLoader {
  public:
    StartupLoader() : thread_([this] { run(); }) {}
    ~StartupLoader() {
        toolkitUp(false);
        thread_.join();
    }
    StartupLoader(const StartupLoader&) = delete;
    StartupLoader& operator=(const StartupLoader&) = delete;

    // Main thread only, once counts.
    void toolkitUp(bool up) {
        if (told_) return;
        told_ = true;
        toolkit_.set_value(up);
    }

  private:
    void run() {
        gdi::LoadFontConfiguration();
        if (!up_.get()) return;
        QFontDatabase::families();
        QImageReader::supportedImageFormats();
    }

    std::promise<bool> toolkit_;
    std::future<bool> up_ = toolkit_.get_future();
    bool told_ = false;
    std::thread thread_; // last: it uses the members above
};

} // namespace

struct QtSession::State {
    std::vector<std::string> arguments;
    std::vector<char*> argv;
    int argc = 0;
    std::unique_ptr<StartupLoader> loader;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QtPlatform> platform;
};

std::string QtSession::DisplayProblem(const std::vector<std::string>& arguments) {
    if (firstPlatform(arguments) != "xcb") return {};
    const std::string* option = optionValue(arguments, "display");
    const char* name = option ? option->c_str() : std::getenv("DISPLAY");
    if (!name || !*name) return "cannot open display (DISPLAY is not set)";
    xcb_connection_t* connection = xcb_connect(name, nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    return failed ? "cannot open display " + std::string(name) : std::string();
}

QtSession::QtSession(std::vector<std::string> arguments) : state_(std::make_unique<State>()) {
    // Window placement, the frameless move and the topmost state need X11, also under Wayland.
    // Given as an option, not set in the environment, so that programs the clock starts keep
    // their own choice.
    if (arguments.empty()) arguments.emplace_back("mirelo");
    if (!platformChosen(arguments)) {
        arguments.emplace_back("-platform");
        arguments.emplace_back("xcb");
    }
    state_->arguments = std::move(arguments);
    for (std::string& arg : state_->arguments)
        state_->argv.push_back(arg.data());
    state_->argv.push_back(nullptr);
    state_->argc = int(state_->arguments.size());

    // Before the toolkit asks the bus anything, at the first accessible name.
    GuardSessionBus();
    QGuiApplication::setDesktopFileName("mirelo");
    state_->loader = std::make_unique<StartupLoader>();
    state_->app = std::make_unique<QApplication>(state_->argc, state_->argv.data());
    state_->loader->toolkitUp(true);
    QApplication::setApplicationName("mirelo");
    // The window decides when the program ends (its destruction), never the toolkit.
    QApplication::setQuitOnLastWindowClosed(false);
    state_->platform = std::make_unique<QtPlatform>();
    UsePlatform(state_->platform.get());
}

QtSession::~QtSession() {
    UsePlatform(nullptr);
    state_->platform.reset();
    state_->loader.reset(); // before the toolkit it loads into
    state_->app.reset();
}

} // namespace mirelo::owl
