#include "Application.h"

#include "Platform.h"
#include "Session.h"
#include "platform/kernel/Verify.h"

#include <clocale>

namespace {
TApplication* current = nullptr;
}

TApplication::TApplication(const char* name) : name_(name ? name : "") {
    MIRELO_VERIFY(!current);
    current = this;
    // Times and dates follow the user's locale; numbers in files stay in the C form.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
}

TApplication::~TApplication() {
    mainWindow_.reset();
    current = nullptr;
}

TApplication* TApplication::Current() {
    return current;
}

void TApplication::SetMainWindow(TFrameWindow* window) {
    mainWindow_.reset(window);
}

int TApplication::Run() {
    auto* platform = mirelo::owl::CurrentPlatform();
    if (!platform) return 1;
    InitMainWindow();
    if (!mainWindow_ || !mainWindow_->Create()) return 1;
    mainWindow_->Show(nCmdShow);
    platform->watchSession(*mainWindow_);
    const int code = platform->run();
    // A question no one could answer at the session's end: the run did not end as it should.
    return code == 0 && mirelo::owl::SessionLeftQuestions() ? 1 : code;
}

void TApplication::MainWindowDestroyed(int code) {
    if (auto* platform = mirelo::owl::CurrentPlatform()) platform->quit(code);
}
