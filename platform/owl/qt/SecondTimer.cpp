#include "SecondTimer.h"

#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sys/syscall.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace mirelo::owl {

namespace {

constexpr long kLateNanoseconds = 50'000'000;

// Whether the wall clock this process reads is the kernel's. A clock faked in the process
// (faketime) moves without the kernel knowing, so a set of it cancels no timer: the only way to
// see it is to look every second.
bool ClockIsTheKernels() {
    timespec ours{}, kernels{};
    clock_gettime(CLOCK_REALTIME, &ours);
    syscall(SYS_clock_gettime, CLOCK_REALTIME, &kernels);
    const long long apart =
        (ours.tv_sec - kernels.tv_sec) * 1'000'000'000LL + (ours.tv_nsec - kernels.tv_nsec);
    return apart > -500'000'000 && apart < 500'000'000;
}

} // namespace

SecondTimer::SecondTimer(std::function<void()> onTick, QObject* parent)
    : QObject(parent), onTick_(std::move(onTick)) {
    fd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { onReadable(); });
}

SecondTimer::~SecondTimer() {
    notifier_.reset();
    if (fd_ >= 0) close(fd_);
}

void SecondTimer::everySecond() {
    periodic_ = true;
    due_ = -1;
    repeating_ = false;
    armPeriodic();
}

void SecondTimer::armPeriodic() {
    // Periodic from the next whole second: the kernel keeps the expiries on whole seconds of
    // the wall clock, so a tick costs one wake-up and one read.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    itimerspec spec{};
    spec.it_value.tv_sec = now.tv_sec + 1;
    spec.it_value.tv_nsec = 0;
    spec.it_interval.tv_sec = 1;
    timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr);
}

void SecondTimer::expireAt(long long wallSecond) {
    periodic_ = false;
    // Asked for every second in turn: the timer armed to repeat is due then already, and a
    // tick costs no call to arm it.
    if (repeating_ && wallSecond == due_) {
        renewed_ = true;
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const bool kernels = ClockIsTheKernels();
    if (!kernels && wallSecond > now.tv_sec + 1) wallSecond = now.tv_sec + 1;
    renewed_ = true;
    // The same expiry again changes nothing; not asking spares a call a tick.
    if (wallSecond == due_ && !repeating_) return;
    due_ = wallSecond;
    // Due within a second, the next expiry is likely a second later: the kernel repeats it.
    // A faked clock moves without the kernel, so its seconds are asked for one at a time.
    repeating_ = kernels && wallSecond <= now.tv_sec + 1;
    itimerspec spec{};
    spec.it_value.tv_sec = time_t(wallSecond);
    spec.it_interval.tv_sec = repeating_ ? 1 : 0;
    timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr);
}

void SecondTimer::disarm() {
    due_ = -1;
    repeating_ = false;
    itimerspec spec{};
    timerfd_settime(fd_, 0, &spec, nullptr);
}

void SecondTimer::onReadable() {
    std::uint64_t expirations = 0;
    const ssize_t n = read(fd_, &expirations, sizeof expirations);
    if (n < 0 && errno == EAGAIN) return;
    if (!periodic_) {
        // Expired, or the clock was set (ECANCELED): either way the owner decides what is due
        // next, from the clock as it reads now. A repeating timer is due a second later
        // unless the clock was set.
        const bool repeated = repeating_;
        if (repeating_ && n == sizeof expirations) {
            due_ += static_cast<long long>(expirations);
        } else {
            due_ = -1;
            repeating_ = false;
        }
        renewed_ = false;
        QPointer<SecondTimer> alive(this);
        onTick_();
        // An owner that asks for no next expiry gets none, as from a timer that fires once.
        if (alive && !periodic_ && repeated && !renewed_) disarm();
        return;
    }
    // ECANCELED: the clock was set. Re-arm on the new seconds and show the new time at once.
    // A tick well past its second (the clock moved in a way the kernel did not see) re-arms
    // too, so the phase comes back by the next second.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (n < 0 || now.tv_nsec > kLateNanoseconds) armPeriodic();
    onTick_();
}

} // namespace mirelo::owl
