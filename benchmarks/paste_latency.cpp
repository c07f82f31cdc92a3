// Edit ▸ Paste of a picture another program holds on the clipboard, on the real window: the time
// from the command to the picture shown at its natural size (the window fitted to it, the frame
// painted, and the X server done with it: a round trip after the last paint). Each paste starts
// from a window of another size, so that every one goes through the fit.
//   benchmarks/paste_bench.sh [build-dir]   (a display, a 1920 x 1080 PNG and xclip of its own)
//   DISPLAY=... build/benchmarks/paste_latency WIDTH HEIGHT [RUNS]
#include "app/ClockApp.h"
#include "app/ClockWindow.h"
#include "app/Commands.h"
#include "platform/owl/Platform.h"
#include "platform/owl/WindowCore.h"
#include "platform/owl/qt/QtSession.h"
#include "platform/owl/qt/X11.h"
#include "resources/Resources.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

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

void roundTrip() {
    if (xcb_connection_t* c = mirelo::owl::X11Connection())
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// The width of the window as the X server has it now.
int serverWidth(QWindow* window) {
    xcb_connection_t* c = mirelo::owl::X11Connection();
    if (!c || !window) return -1;
    auto* g =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_drawable_t(window->winId())), nullptr);
    const int width = g ? g->width : -1;
    std::free(g);
    return width;
}

// Runs the event loop until the X server has the window at the width and what that uncovered is
// painted and shown, or 5 s passed.
bool shownAt(TClockWindow& w, QWindow* top, int width) {
    const auto t0 = Clock::now();
    while (serverWidth(top) != width) {
        QCoreApplication::processEvents();
        if (msSince(t0) > 5000) return false;
    }
    roundTrip(); // the exposures of the new size are queued by now
    do
        QCoreApplication::processEvents();
    while (w.Core()->paintPending() && msSince(t0) < 5000);
    roundTrip();
    return !w.Core()->paintPending();
}

void report(const char* what, std::vector<double> ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    std::printf("%s: %zu pastes, median %.1f ms, worst %.1f ms\n", what, ms.size(),
                ms[ms.size() / 2], ms.back());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: paste_latency WIDTH HEIGHT [RUNS]\n");
        return 2;
    }
    const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
    const int runs = argc > 3 ? std::atoi(argv[3]) : 20;
    RegisterProgramResources();
    mirelo::owl::QtSession session;
    TClockApp app;
    std::vector<double> command, shown;
    bool failed = false;
    QTimer::singleShot(500, [&] {
        auto* w = static_cast<TClockWindow*>(app.GetMainWindow());
        QWindow* top = nullptr;
        for (QWindow* q : QGuiApplication::topLevelWindows())
            if (q->isVisible() && q->title().startsWith("Clock")) top = q;
        for (int i = 0; i < runs && !failed; ++i) {
            w->MoveWindow(40, 40, 640, 480, true);
            if (!shownAt(*w, top, w->GetClientRect().right)) failed = true;
            const auto t0 = Clock::now();
            mirelo::owl::DeliverMessage(*w, WM_COMMAND, CM_PASTE, 0);
            command.push_back(msSince(t0));
            if (!shownAt(*w, top, width) || w->GetClientRect() != RECT{0, 0, width, height})
                failed = true;
            shown.push_back(msSince(t0));
        }
        w->KillTimer(ClockTimerId);
        mirelo::owl::DeliverMessage(*w, WM_CLOSE, 0, 0);
    });
    const int code = app.Run();
    if (failed) {
        std::fprintf(stderr, "paste_latency: the picture was not shown at %d x %d\n", width,
                     height);
        return 1;
    }
    report("paste, the command itself", command);
    report("paste, command to the picture shown at its size (goal: under 150 ms)", shown);
    return code;
}
