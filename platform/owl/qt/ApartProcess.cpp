#include "ApartProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mirelo::owl {

namespace {

// The private memory this process has now (VmData), which the child starts with.
std::size_t dataBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmData:", 0) == 0) return std::size_t(std::stoull(line.substr(7))) * 1024;
    return 0;
}

[[noreturn]] void runChild(const std::function<bool()>& work, std::size_t extraBytes) {
    // The child is no part of the session: a signal meant for the clock must not reach the clock's
    // handlers through it, and it ends with the clock.
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGPIPE})
        std::signal(sig, SIG_DFL);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (const std::size_t now = dataBytes(); now > 0) {
        const rlimit data{now + extraBytes, now + extraBytes};
        setrlimit(RLIMIT_DATA, &data);
    }
    bool ok = false;
    try {
        ok = work();
    } catch (...) {
    }
    // No exit handlers, no flushes: they belong to the clock.
    _exit(ok ? 0 : 1);
}

} // namespace

SharedMemory::SharedMemory(std::size_t bytes) : bytes_(bytes ? bytes : 1) {
    void* p = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    data_ = p == MAP_FAILED ? nullptr : p;
}

SharedMemory::~SharedMemory() {
    if (data_) munmap(data_, bytes_);
}

bool RunApart(const std::function<bool()>& work, std::size_t extraBytes,
              WaitClock::time_point deadline, int& modalDepth) {
    std::fflush(nullptr); // nothing buffered is written twice
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) runChild(work, extraBytes);
    int status = 0;
    bool reaped = false, lost = false;
    const WaitEnd end = WaitPatiently(
        [&] {
            const pid_t r = waitpid(pid, &status, WNOHANG);
            reaped = r == pid;
            lost = r < 0 && errno != EINTR;
            return reaped || lost;
        },
        deadline, modalDepth);
    if (end != WaitEnd::Done || lost) {
        kill(pid, SIGKILL);
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return false;
    }
    return reaped && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace mirelo::owl
