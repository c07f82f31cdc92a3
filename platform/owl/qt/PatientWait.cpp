/*
 * Tests the end conditions once at the start and then at each tick of a timer inside a nested
 * event loop.
 */
#include "PatientWait.h"

#include "platform/owl/Session.h"

#include <QEventLoop>
#include <QTimer>

#include <optional>

namespace mirelo::owl {

WaitEnd WaitPatiently(const std::function<bool()>& done, WaitClock::time_point deadline,
                      int& modalDepth) {
    auto end = [&]() -> std::optional<WaitEnd> {
        // The order settles ties: work found done counts as done even when the deadline has passed
        // too.
        if (done()) return WaitEnd::Done;
        if (SessionEnding()) return WaitEnd::SessionEnded;
        if (WaitClock::now() >= deadline) return WaitEnd::TimedOut;
        return std::nullopt;
    };
    if (auto now = end()) return *now;
    QEventLoop loop;
    std::optional<WaitEnd> result;
    // What ends the wait comes from sockets, child processes and signals alike: look often.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if ((result = end())) loop.quit();
    });
    poll.start();
    ++modalDepth;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    --modalDepth;
    // An empty result means something other than the poll ended the loop; that counts as a
    // timeout.
    return result ? *result : WaitEnd::TimedOut;
}

} // namespace mirelo::owl
