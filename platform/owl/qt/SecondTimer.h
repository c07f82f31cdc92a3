// A timer that fires at the start of every wall-clock second: a timerfd on CLOCK_REALTIME armed
// for the next whole second, which also wakes at once when the system clock is set.
//
// Implements: the 1000 ms window timer, periodic on whole seconds, re-armed when the clock is
// set or a tick comes late. Does not: other periods (a QTimer serves them).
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

  private:
    void arm();
    void onReadable();

    std::function<void()> onTick_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace mirelo::owl
