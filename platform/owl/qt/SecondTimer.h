// A timer on whole seconds of the wall clock: a timerfd on CLOCK_REALTIME, which also wakes at
// once when the system clock is set. It either fires at the start of every second or once, at a
// second given; asked for each next second in turn, it lets the kernel repeat it.
//
// Implements: the 1000 ms window timer, periodic on whole seconds, and the one-shot timer at a
// wall-clock second; both re-armed or fired when the clock is set. Does not: other periods (a
// QTimer serves them).
#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace mirelo::owl {

class SecondTimer : public QObject {
    Q_OBJECT
  public:
    explicit SecondTimer(std::function<void()> onTick, QObject* parent = nullptr);
    ~SecondTimer() override;
    bool isValid() const { return fd_ >= 0; }
    void everySecond();
    void expireAt(long long wallSecond);

  private:
    void armPeriodic();
    void disarm();
    void onReadable();

    std::function<void()> onTick_;
    int fd_ = -1;
    bool periodic_ = false;
    long long due_ = -1;     // the second the one-shot timer is armed for
    bool repeating_ = false; // armed at due_, then every second after it
    bool renewed_ = false;   // the owner asked for an expiry since the last one
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace mirelo::owl
