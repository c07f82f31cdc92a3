// Option ▸ Alarm... on the real window, in a folder of many WAV files: the time from the command
// to the Sound Settings dialog shown by the X server with its file list filled. Each run opens
// the dialog afresh and cancels it.
//   benchmarks/alarm_dialog_bench.sh [build-dir]   (a display and the folders of its own)
//   DISPLAY=... build/benchmarks/alarm_dialog_latency FOLDER [RUNS]
#include "app/ClockApp.h"
#include "app/ClockWindow.h"
#include "app/Commands.h"
#include "platform/kernel/Directory.h"
#include "platform/owl/Platform.h"
#include "platform/owl/qt/QtSession.h"
#include "platform/owl/qt/X11.h"
#include "resources/Resources.h"
#include "sound/AlarmDialog.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Whether the X server shows the window now.
bool viewable(QWidget* widget) {
    xcb_connection_t* c = mirelo::owl::X11Connection();
    if (!c || !widget) return false;
    auto* a = xcb_get_window_attributes_reply(
        c, xcb_get_window_attributes(c, xcb_window_t(widget->winId())), nullptr);
    const bool shown = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    return shown;
}

QWidget* soundSettings() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == "Sound Settings") return w;
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: alarm_dialog_latency FOLDER [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 20;
    if (!mirelo::kernel::ChangeDirectory(argv[1])) {
        std::fprintf(stderr, "alarm_dialog_latency: cannot enter %s\n", argv[1]);
        return 2;
    }
    RegisterProgramResources();
    mirelo::owl::QtSession session;
    TClockApp app;
    std::vector<double> shown;
    int listed = 0;
    bool failed = false;
    QTimer::singleShot(500, [&] {
        auto* w = static_cast<TClockWindow*>(app.GetMainWindow());
        for (int i = 0; i < runs && !failed; ++i) {
            Clock::time_point t0;
            // Runs inside the dialog's own loop: waits for it on the screen, then cancels it.
            QTimer::singleShot(0, [&] {
                QWidget* box = nullptr;
                while (!(box = soundSettings()) || !viewable(box)) {
                    QCoreApplication::processEvents();
                    if (msSince(t0) > 10000) {
                        failed = true;
                        break;
                    }
                }
                QCoreApplication::processEvents(); // its first exposure painted
                shown.push_back(msSince(t0));
                if (!mirelo::owl::OpenDialogs().empty()) {
                    auto* dialog = dynamic_cast<TAlarm*>(mirelo::owl::OpenDialogs().back());
                    if (dialog) listed = dialog->fileList->GetCount();
                    mirelo::owl::OpenDialogs().back()->EndDialog(IDCANCEL);
                }
            });
            t0 = Clock::now();
            mirelo::owl::DeliverMessage(*w, WM_COMMAND, CM_ALARM, 0);
        }
        w->KillTimer(ClockTimerId);
        mirelo::owl::DeliverMessage(*w, WM_CLOSE, 0, 0);
    });
    const int code = app.Run();
    if (failed || shown.empty()) {
        std::fprintf(stderr, "alarm_dialog_latency: the dialog was not shown\n");
        return 1;
    }
    std::sort(shown.begin(), shown.end());
    std::printf("%d entries listed: %zu openings, median %.1f ms, worst %.1f ms\n", listed,
                shown.size(), shown[shown.size() / 2], shown.back());
    return code;
}
