// The end of the desktop session (SIGTERM, SIGHUP, SIGINT) closes the main window as its
// system menu would; so does the loss of the display, as far as it can: the settings are saved.
// A change of win.ini arrives as WM_WININICHANGE "intl".
//
// Implements: the signals through a self-pipe, the X11 connection's loss at exit, the watch on
// the settings folder. Does not: the session manager protocol (XSMP), or a lost Wayland display.
#pragma once

#include <QObject>

#include <memory>
#include <string>

class QFileSystemWatcher;
class QSocketNotifier;
class TWindow;

namespace mirelo::owl {

class QtPlatform;

class SessionWatch : public QObject {
    Q_OBJECT
  public:
    // Takes the signals from now on, before anything can show a box or wait.
    explicit SessionWatch(QtPlatform& platform);
    ~SessionWatch() override;
    // The main window, which a session end closes; its settings folder is watched from now on.
    void watch(TWindow& mainWindow);

  private:
    void onSignal();
    void closeWhenAtTopLevel();
    void startWatchingWinIni();
    void onDirectoryChanged();

    QtPlatform& platform_;
    TWindow* window_ = nullptr;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<QFileSystemWatcher> watcher_;
    std::string winIniPath_;
    long long winIniStamp_ = -1;
};

} // namespace mirelo::owl
