// Waiting for another program (a clipboard's owner, a picture drawn apart) without holding up
// the window: timers tick and windows paint meanwhile, and a session's end is taken at once;
// what the user types or clicks waits until the wait is over.
#pragma once

#include <chrono>
#include <functional>

namespace mirelo::owl {

using WaitClock = std::chrono::steady_clock;

enum class WaitEnd { Done, TimedOut, SessionEnded };

// Runs the event loop until done() holds, the deadline passes or the session ends. modalDepth
// counts the loops running inside the main one, so that a session end closes the window only
// once this wait is over.
WaitEnd WaitPatiently(const std::function<bool()>& done, WaitClock::time_point deadline,
                      int& modalDepth);

} // namespace mirelo::owl
