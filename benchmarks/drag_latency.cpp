// A drag of the face on the real window: the time from a mouse move to the outline shown (the
// X server has drawn it: a round trip after the move), over 200 moves of a 1920 x 1080 client
// with a picture of that size.
//   DISPLAY=... build/benchmarks/drag_latency      (a screen of at least 1920 x 1200)
#include "app/ClockApp.h"
#include "app/ClockWindow.h"
#include "platform/gdi/Dib.h"
#include "platform/owl/GdiObjects.h"
#include "platform/owl/Platform.h"
#include "platform/owl/WindowCore.h"
#include "platform/owl/qt/QtSession.h"
#include "platform/owl/qt/X11.h"
#include "resources/Resources.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int main() {
    RegisterProgramResources();
    mirelo::owl::QtSession session;
    TClockApp app;
    std::vector<double> ms;
    QTimer::singleShot(500, [&] {
        auto* w = static_cast<TClockWindow*>(app.GetMainWindow());
        mirelo::gdi::DibImage image(1920, 1080, 24);
        for (int y = 0; y < 1080; ++y)
            for (int x = 0; x < 1920 * 3; ++x)
                image.scanLine(y)[x] = std::uint8_t(x + y);
        w->SetPicture(std::make_unique<TDib>(std::move(image)));
        w->pictureWidth = 1920, w->pictureHeight = 1080;
        w->maxBmp = 0;
        w->FitWindowToPicture();
        w->ComposeFrame();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        xcb_connection_t* c = mirelo::owl::X11Connection();
        const RECT client = w->GetClientRect();
        const int cx = client.right / 2, cy = client.bottom / 2;
        mirelo::owl::DeliverMessage(*w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cx, cy));
        for (int i = 0; i < 200; ++i) {
            const int x = cx + (i % 40) * 5 - 100, y = cy + (i % 20) * 3 - 30;
            const auto t0 = std::chrono::steady_clock::now();
            mirelo::owl::DeliverMessage(*w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
            if (c) std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
            const auto t1 = std::chrono::steady_clock::now();
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            QCoreApplication::processEvents();
        }
        mirelo::owl::DeliverMessage(*w, WM_LBUTTONUP, 0, MAKELPARAM(cx, cy));
        w->KillTimer(ClockTimerId);
        mirelo::owl::DeliverMessage(*w, WM_CLOSE, 0, 0);
    });
    const int code = app.Run();
    std::sort(ms.begin(), ms.end());
    if (!ms.empty())
        std::printf("drag: %zu moves, median %.3f ms, worst %.3f ms (goal: worst under 4 ms)\n",
                    ms.size(), ms[ms.size() / 2], ms.back());
    return code;
}
