/*
 * Calls a function on whole seconds of the wall clock, driven by a one-shot timer descriptor that
 * the Qt event loop watches. Each wake-up arms the next second before it runs the callback.
 */
#include "SecondTimer.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace mirelo::owl {

SecondTimer::SecondTimer(std::function<void()> onTick, QObject* parent)
    : QObject(parent), onTick_(std::move(onTick)) {
    fd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { onReadable(); });
    arm();
}

SecondTimer::~SecondTimer() {
    // The notifier goes first, so it never watches a closed descriptor.
    notifier_.reset();
    if (fd_ >= 0) close(fd_);
}

void SecondTimer::arm() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    itimerspec spec{};
    // At 12.7 s the timer is set for 13.0, so a late wake-up adds no lasting drift.
    spec.it_value.tv_sec = now.tv_sec + 1;
    spec.it_value.tv_nsec = 0;
    timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr);
}

void SecondTimer::onReadable() {
    std::uint64_t expirations = 0;
    // ECANCELED: the clock was set; the new time is shown at once.
    ssize_t n = read(fd_, &expirations, sizeof expirations);
    if (n < 0 && errno == EAGAIN) return;
    arm();
    onTick_();
}

} // namespace mirelo::owl
