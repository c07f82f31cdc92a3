#include "Restart.h"

#include "Exec.h"
#include "Profile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr const char* kSelf = "/proc/self/exe";

bool& Asked() {
    static bool asked = false;
    return asked;
}

bool Settable(int sig) {
    return sig != SIGKILL && sig != SIGSTOP;
}

// The running executable by its path, so that the new image keeps the program's name (through
// the link it would be called "exe"); the link itself when the path now names another file, as
// after an upgrade, so that the same program reads the settings it wrote.
std::string RunningProgram() {
    char target[PATH_MAX];
    const ssize_t n = ::readlink(kSelf, target, sizeof target - 1);
    struct stat self {};
    struct stat named {};
    if (n <= 0 || ::stat(kSelf, &self) != 0) return kSelf;
    std::string path(target, std::size_t(n));
    if (::stat(path.c_str(), &named) != 0 || named.st_dev != self.st_dev ||
        named.st_ino != self.st_ino)
        return kSelf;
    return path;
}

// The open descriptors past the standard three, the listing's own left out.
template <typename Visit> void EachFile(Visit visit) {
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) return;
    const int own = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (*end == '\0' && end != entry->d_name && fd >= 3 && fd != own) visit(int(fd));
    }
    ::closedir(dir);
}

bool SameFile(int fd, dev_t device, ino_t inode) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && st.st_dev == device && st.st_ino == inode;
}

void SetCloseOnExec(int fd, bool close) {
    const int flags = ::fcntl(fd, F_GETFD);
    if (flags >= 0) ::fcntl(fd, F_SETFD, close ? flags | FD_CLOEXEC : flags & ~FD_CLOEXEC);
}

// Interval timers outlive an exec; this run's would signal the next one.
void StopIntervalTimers() {
    const itimerval none{};
    for (int timer : {ITIMER_REAL, ITIMER_VIRTUAL, ITIMER_PROF})
        ::setitimer(timer, &none, nullptr);
}

} // namespace

mirelo::kernel::StartState::StartState() {
    ::pthread_sigmask(SIG_SETMASK, nullptr, &mask_);
    sigemptyset(&ignored_);
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction now {};
        if (Settable(sig) && ::sigaction(sig, nullptr, &now) == 0 && now.sa_handler == SIG_IGN)
            sigaddset(&ignored_, sig);
    }
    // Those that an exec would pass on: a parent may wait on them (a pipe's end, for one).
    EachFile([this](int fd) {
        struct stat st {};
        const int flags = ::fcntl(fd, F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC) && ::fstat(fd, &st) == 0)
            inherited_.push_back({fd, st.st_dev, st.st_ino});
    });
}

// Marked rather than closed: a thread still running may be using one until the exec.
void mirelo::kernel::StartState::CloseOwnFilesOnExec() const {
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0)
        EachFile([](int fd) { SetCloseOnExec(fd, true); });
    for (const File& f : inherited_)
        if (SameFile(f.fd, f.device, f.inode)) SetCloseOnExec(f.fd, false);
}

void mirelo::kernel::StartState::RestoreSignals() const {
    for (int sig = 1; sig < NSIG; ++sig) {
        if (!Settable(sig)) continue;
        struct sigaction wanted {};
        wanted.sa_handler = sigismember(&ignored_, sig) == 1 ? SIG_IGN : SIG_DFL;
        sigemptyset(&wanted.sa_mask);
        // The C library keeps a few signals for itself and refuses them: they are left alone.
        ::sigaction(sig, &wanted, nullptr);
    }
    ::pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
}

void mirelo::kernel::AskForRestart() {
    Asked() = true;
}

bool mirelo::kernel::RestartAsked() {
    return Asked();
}

void mirelo::kernel::RestartInPlace(char* const argv[], const StartState& start) {
    FlushProfiles();
    std::fflush(nullptr);
    const std::string program = RunningProgram();
    start.CloseOwnFilesOnExec();
    StopIntervalTimers();
    start.RestoreSignals();
    ::execve(program.c_str(), argv, environ);
    const int error = errno;
    if (StartDetached(program.c_str(), argv))
        std::fprintf(stderr, "mirelo: cannot start again in place (%s): started a new copy\n",
                     std::strerror(error));
    else
        std::fprintf(stderr, "mirelo: cannot start again (%s)\n", std::strerror(error));
}
