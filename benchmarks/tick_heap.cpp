// Heap in use over an hour of the running clock's ticks, without waiting an hour: the real
// window on the real Qt backend, with a clock that moves one second at each WM_TIMER, 3600
// ticks delivered as the timer delivers them, the event loop run between them.
//   DISPLAY=... build/benchmarks/tick_heap [ticks]
// Prints the heap in use (malloc's uordblks) after the first minute and at the end.
#include "app/ClockApp.h"
#include "app/ClockWindow.h"
#include "platform/kernel/Clock.h"
#include "platform/owl/Platform.h"
#include "platform/owl/WindowCore.h"
#include "platform/owl/qt/QtSession.h"
#include "resources/Resources.h"
#include "resources/WindowIcon.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>

namespace {

long seconds = 0;

mirelo::kernel::LocalClock fakeClock() {
    const long s = 8 * 3600 + seconds;
    return {2026, 12, 22, int(s / 3600 % 24), int(s / 60 % 60), int(s % 60), 0};
}

std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

} // namespace

int main(int argc, char** argv) {
    const long ticks = argc > 1 ? std::atol(argv[1]) : 3600;
    RegisterProgramResources();
    mirelo::owl::SetProgramIcon(mirelo::resources::WindowIconImages);
    mirelo::kernel::SetClockSource(fakeClock);
    mirelo::owl::QtSession session;
    TClockApp app;
    std::size_t afterMinute = 0, atEnd = 0;
    QTimer::singleShot(300, [&] {
        auto* window = static_cast<TClockWindow*>(app.GetMainWindow());
        for (long i = 1; i <= ticks; ++i) {
            ++seconds;
            mirelo::owl::DeliverMessage(*window, WM_TIMER, ClockTimerId, 0);
            QCoreApplication::processEvents();
            if (i == 60) afterMinute = heapInUse();
        }
        atEnd = heapInUse();
        window->KillTimer(ClockTimerId);
        mirelo::owl::DeliverMessage(*window, WM_CLOSE, 0, 0);
    });
    const int code = app.Run();
    std::printf("heap in use after 60 ticks: %zu bytes; after %ld ticks: %zu bytes; growth %+ld "
                "bytes (%.1f bytes a tick)\n",
                afterMinute, ticks, atEnd, long(atEnd) - long(afterMinute),
                ticks > 60 ? double(long(atEnd) - long(afterMinute)) / double(ticks - 60) : 0.0);
    return code;
}
