/*
 * Checks what SessionBusAnswers returns, and how soon, against Unix sockets that the test listens
 * on itself. A Listener either sends a line to a client from its own thread or leaves the
 * connection without a word, and its path goes into the bus address. SecondsOf times the calls
 * that are expected to give up. The time bounds are far above the limits asked for, so a slow
 * machine does not fail them.
 */
#include "platform/owl/qt/SessionBus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using mirelo::owl::SessionBusAnswers;

namespace {

// A listening socket in a folder of its own; with `answer`, each connection gets one line.
class Listener {
  public:
    // The socket is bound and listening before the thread starts, so a client can connect as soon
    // as the constructor returns. Without a thread, connecting still succeeds, since the kernel
    // queues the connection, but no reply follows.
    explicit Listener(bool answer) {
        char pattern[] = "/tmp/mirelo-bus-XXXXXX";
        dir_ = mkdtemp(pattern);
        path_ = dir_ + "/bus";
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        // copy adds no terminator. The structure was zeroed and its last byte is left alone, so
        // the path ends in a zero.
        path_.copy(a.sun_path, sizeof a.sun_path - 1);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(::listen(fd_, 8), 0);
        if (answer)
            thread_ = std::thread([this] {
                // There is one accept, so the first connection gets the line and the thread ends;
                // a test needs a new Listener for each answer it expects.
                const int c = ::accept(fd_, nullptr, nullptr);
                if (c < 0) return;
                char buffer[64];
                (void)::recv(c, buffer, sizeof buffer, 0);
                (void)::send(c, "REJECTED EXTERNAL\r\n", 19, MSG_NOSIGNAL);
                ::close(c);
            });
    }
    ~Listener() {
        ::shutdown(fd_, SHUT_RDWR);
        // The shutdown before this wakes an accept that is still waiting; without it the join
        // would hang if no client had come.
        if (thread_.joinable()) thread_.join();
        ::close(fd_);
        ::unlink(path_.c_str());
        ::rmdir(dir_.c_str());
    }
    const std::string& path() const { return path_; }

  private:
    std::string dir_, path_;
    int fd_ = -1;
    std::thread thread_;
};

double SecondsOf(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

TEST(SessionBus, ABusThatAnswersIsUsedOneThatNeverAnswersIsGivenUpInTime) {
    Listener answering(true);
    EXPECT_TRUE(SessionBusAnswers("unix:path=" + answering.path(), 5000));

    Listener silent(false);
    // Starts true, so that false must come from the call.
    bool answered = true;
    const double waited =
        SecondsOf([&] { answered = SessionBusAnswers("unix:path=" + silent.path(), 300); });
    EXPECT_FALSE(answered);
    EXPECT_LT(waited, 5.0); // the limit holds, not a speed goal

    // Entries are tried in order; one that is gone is passed over.
    Listener next(true);
    EXPECT_TRUE(SessionBusAnswers("unix:path=/nonexistent/bus;unix:path=" + next.path(), 5000));
    EXPECT_FALSE(SessionBusAnswers("unix:path=/nonexistent/bus", 5000));
    EXPECT_FALSE(SessionBusAnswers("", 5000));
    EXPECT_FALSE(SessionBusAnswers("disabled:", 5000));
}

TEST(SessionBus, AStopEndsTheWaitAtOnce) {
    Listener silent(false);
    int stop[2];
    ASSERT_EQ(::pipe(stop), 0);
    // Writes one byte, the literal's terminating zero. The read end is therefore ready before the
    // wait begins, and the call has to notice it well before its 60000 ms are over.
    ASSERT_EQ(::write(stop[1], "", 1), 1);
    bool answered = true;
    const double waited = SecondsOf(
        [&] { answered = SessionBusAnswers("unix:path=" + silent.path(), 60000, stop[0]); });
    EXPECT_FALSE(answered);
    EXPECT_LT(waited, 30.0); // not the minute asked for
    ::close(stop[0]);
    ::close(stop[1]);
}

TEST(SessionBus, ATransportThatCannotBeAskedCountsAsAnswering) {
    EXPECT_TRUE(SessionBusAnswers("tcp:host=localhost,port=1", 100));
}
