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

class SessionWatch : public QObject {
    Q_OBJECT
  public:
    explicit SessionWatch(TWindow& mainWindow);
    ~SessionWatch() override;

  private:
    void onSignal();
    void startWatchingWinIni();
    void onDirectoryChanged();

    TWindow& window_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<QFileSystemWatcher> watcher_;
    std::string winIniPath_;
    long long winIniStamp_ = -1;
};

} // namespace mirelo::owl
