#include "SessionWatch.h"

#include "X11.h"

#include "QtPlatform.h"
#include "platform/kernel/Profile.h"
#include "platform/owl/Messages.h"
#include "platform/owl/Session.h"
#include "platform/owl/Window.h"
#include "platform/owl/WindowCore.h"

#include <QApplication>
#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirelo::owl {

namespace {

int signalPipe[2] = {-1, -1};

// The main window while the session runs, for the end of the program that Qt calls when its
// display goes away: exit(1) from inside the event loop.
TWindow* watchedWindow = nullptr;

bool displayLost() {
    xcb_connection_t* c = X11Connection();
    return c && xcb_connection_has_error(c);
}

void OnExit() {
    if (!watchedWindow || !displayLost()) return;
    TWindow* window = watchedWindow;
    watchedWindow = nullptr;
    // As at a session end: CanClose saves. Nothing of the toolkit is touched any more, and its
    // static objects are not destroyed: the connection they would use is gone.
    SetSessionEnding(true);
    window->CanClose();
    std::_Exit(SessionLeftQuestions() ? 1 : 0);
}

void OnSessionSignal(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = write(signalPipe[1], &byte, 1);
}

long long Stamp(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return 0;
    return (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec + st.st_size +
           (long long)st.st_ino * 7;
}

} // namespace

SessionWatch::SessionWatch(QtPlatform& platform) : platform_(platform) {
    if (signalPipe[0] < 0 && pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { onSignal(); });
    struct sigaction sa {};
    sa.sa_handler = OnSessionSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGHUP, SIGINT})
        sigaction(sig, &sa, nullptr);
}

void SessionWatch::watch(TWindow& mainWindow) {
    window_ = &mainWindow;
    // Registered now, after everything the settings need was made, so it runs before that goes.
    static const bool registered = std::atexit(OnExit) == 0;
    (void)registered;
    watchedWindow = &mainWindow;
    // Watching the settings folder can wait until the window is up.
    QTimer::singleShot(0, this, [this] { startWatchingWinIni(); });
}

SessionWatch::~SessionWatch() {
    watchedWindow = nullptr;
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    for (int sig : {SIGTERM, SIGHUP, SIGINT})
        sigaction(sig, &sa, nullptr);
}

void SessionWatch::onSignal() {
    char buf[16];
    while (read(signalPipe[0], buf, sizeof buf) > 0) {
    }
    SetSessionEnding(true);
    // A box or dialog waiting for an answer closes; the window closes once its loop is done.
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    closeWhenAtTopLevel();
}

void SessionWatch::closeWhenAtTopLevel() {
    if (window_ && platform_.atTopLevel()) {
        DeliverMessage(*window_, WM_CLOSE, 0, 0);
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    QTimer::singleShot(10, this, [this] { closeWhenAtTopLevel(); });
}

void SessionWatch::startWatchingWinIni() {
    const std::string dir = kernel::SettingsDirectory();
    winIniPath_ = kernel::ProfilePath("win.ini");
    winIniStamp_ = Stamp(winIniPath_);
    watcher_ = std::make_unique<QFileSystemWatcher>();
    // Editors replace the file, so the folder is watched (or its parent until it exists).
    std::string watched = dir;
    struct stat st {};
    if (stat(dir.c_str(), &st) != 0) watched = dir.substr(0, dir.rfind('/'));
    watcher_->addPath(QString::fromStdString(watched));
    if (stat(winIniPath_.c_str(), &st) == 0) watcher_->addPath(QString::fromStdString(winIniPath_));
    connect(watcher_.get(), &QFileSystemWatcher::directoryChanged, this,
            [this] { onDirectoryChanged(); });
    connect(watcher_.get(), &QFileSystemWatcher::fileChanged, this,
            [this] { onDirectoryChanged(); });
}

void SessionWatch::onDirectoryChanged() {
    const std::string dir = kernel::SettingsDirectory();
    struct stat st {};
    if (stat(dir.c_str(), &st) == 0 &&
        !watcher_->directories().contains(QString::fromStdString(dir)))
        watcher_->addPath(QString::fromStdString(dir));
    if (stat(winIniPath_.c_str(), &st) == 0 &&
        !watcher_->files().contains(QString::fromStdString(winIniPath_)))
        watcher_->addPath(QString::fromStdString(winIniPath_));
    long long stamp = Stamp(winIniPath_);
    if (stamp == winIniStamp_) return;
    winIniStamp_ = stamp;
    static const char intl[] = "intl";
    if (window_) DeliverMessage(*window_, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>(intl));
}

} // namespace mirelo::owl
