// The wall-clock second timer asked for one second after another, as the clock's tick asks: it
// fires at each, lets the kernel repeat it meanwhile, and stops when no next second is asked for.
#include "platform/owl/qt/SecondTimer.h"
#include "OffscreenApp.h"

#include <QDeadlineTimer>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

class SecondTimerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { mirelo::owl::testing::StartOffscreenApplication(); }
    // The clock the timer keeps to (time() may read a coarser one, a few ms behind).
    static long long Now() {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        return now.tv_sec;
    }
    // Runs the event loop until `done` holds or the seconds pass.
    template <typename Done> static void RunUntil(Done done, int seconds) {
        QDeadlineTimer deadline(seconds * 1000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    // The interval the kernel repeats this process's timerfd with, in seconds ("-1": none).
    static std::string RepeatInterval() {
        DIR* fds = opendir("/proc/self/fd");
        std::string interval = "-1";
        while (dirent* e = readdir(fds)) {
            char target[64] = {};
            const std::string path = std::string("/proc/self/fd/") + e->d_name;
            if (readlink(path.c_str(), target, sizeof target - 1) <= 0 ||
                std::string(target) != "anon_inode:[timerfd]")
                continue;
            std::ifstream info(std::string("/proc/self/fdinfo/") + e->d_name);
            for (std::string line; std::getline(info, line);)
                if (line.rfind("it_interval:", 0) == 0)
                    interval = line.substr(line.find('(') + 1, line.find(',') - line.find('(') - 1);
        }
        closedir(fds);
        return interval;
    }
};

TEST_F(SecondTimerTest, EachNextSecondAskedForFiresOnItsSecond) {
    std::vector<long long> fired;
    mirelo::owl::SecondTimer* self = nullptr;
    mirelo::owl::SecondTimer timer([&] {
        fired.push_back(Now());
        if (fired.size() < 3) self->expireAt(Now() + 1);
    });
    self = &timer;
    ASSERT_TRUE(timer.isValid());
    const long long start = Now();
    timer.expireAt(start + 1);
    EXPECT_EQ(RepeatInterval(), "1") << "the kernel repeats a timer due within the second";
    RunUntil([&] { return fired.size() >= 3; }, 20);
    ASSERT_EQ(fired.size(), 3u);
    for (std::size_t i = 1; i < fired.size(); ++i)
        EXPECT_GT(fired[i], fired[i - 1]) << "never two ticks in one second";
    // The last tick asked for nothing: no tick comes for a while, and the kernel has nothing.
    RunUntil([&] { return fired.size() > 3; }, 3);
    EXPECT_EQ(fired.size(), 3u);
    EXPECT_EQ(RepeatInterval(), "0");
}

TEST_F(SecondTimerTest, ASecondFurtherOffFiresOnce) {
    int fired = 0;
    mirelo::owl::SecondTimer timer([&] { ++fired; });
    ASSERT_TRUE(timer.isValid());
    timer.expireAt(Now() + 2);
    EXPECT_EQ(RepeatInterval(), "0");
    RunUntil([&] { return fired > 0; }, 20);
    EXPECT_EQ(fired, 1);
    RunUntil([&] { return fired > 1; }, 2);
    EXPECT_EQ(fired, 1);
}

} // namespace
