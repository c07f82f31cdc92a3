// A timer that fires at the start of every wall-clock second: a timerfd on CLOCK_REALTIME armed
// for the next whole second, which also wakes at once when the system clock is set.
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
