// Restarts itself in place once, as the clock's frame switch does, after leaving behind what the
// next image must not get: a file without close-on-exec, an interval timer, a blocked and an
// ignored signal, a handler, a thread, and a setting not yet written. The second image reports
// what it found on standard output, one "name value" a line.
//
// Usage: restart_probe FOLDER [unexecutable] [more arguments...]. The first image leaves
// FOLDER/first: its process id, then the files it was started with; with "unexecutable" it
// takes away its own execute permission before the restart.
#include "platform/kernel/Exec.h"
#include "platform/kernel/Profile.h"
#include "platform/kernel/Restart.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

namespace {

void OnTerm(int) {}

bool Ignored(int sig) {
    struct sigaction now {};
    sigaction(sig, nullptr, &now);
    return now.sa_handler == SIG_IGN;
}

bool Blocked(int sig) {
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    return sigismember(&mask, sig) == 1;
}

// The entries of a folder of /proc, the listing's own descriptor left out.
std::string Entries(const char* folder) {
    std::string names;
    DIR* dir = opendir(folder);
    if (!dir) return "?";
    const std::string own = std::to_string(dirfd(dir));
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == ".." ||
            (std::strcmp(folder, "/proc/self/fd") == 0 && name == own))
            continue;
        names += (names.empty() ? "" : ",") + name;
    }
    closedir(dir);
    return names;
}

std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

int Report(int argc, char** argv) {
    std::printf("pid %d\nparent %d\n", int(getpid()), int(getppid()));
    std::printf("name %s\n", FirstLine("/proc/self/comm").c_str());
    std::printf("files %s\n", Entries("/proc/self/fd").c_str());
    std::printf("threads %s\n",
                Entries("/proc/self/task") == std::to_string(getpid()) ? "one" : "more");
    itimerval timer{};
    getitimer(ITIMER_REAL, &timer);
    std::printf("timer %ld\n", long(timer.it_value.tv_sec));
    std::printf("usr1 %s\n", Ignored(SIGUSR1) ? "ignored" : "default");
    std::printf("hup %s\n", Ignored(SIGHUP) ? "ignored" : "default");
    std::printf("usr2 %s\n", Blocked(SIGUSR2) ? "blocked" : "open");
    std::printf("winch %s\n", Blocked(SIGWINCH) ? "blocked" : "open");
    const char* env = std::getenv("MIRELO_PROBE");
    std::printf("env %s\n", env ? env : "(none)");
    char setting[32];
    GetPrivateProfileString("Options", "NoFrame", "(none)", setting, sizeof setting, "mirelo.ini");
    std::printf("setting %s\n", setting);
    std::string args;
    for (int i = 2; i < argc; ++i)
        args += std::string(i > 2 ? " " : "") + argv[i];
    std::printf("arguments %s\n", args.c_str());
    std::fprintf(stderr, "second image\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const mirelo::kernel::StartState start;
    if (argc < 2) return 2;
    const std::string marker = std::string(argv[1]) + "/first";
    if (access(marker.c_str(), F_OK) == 0) return Report(argc, argv);
    const std::string startFiles = Entries("/proc/self/fd");
    std::ofstream(marker) << getpid() << "\n" << startFiles << "\n";

    // What a run of the clock leaves: the toolkit's and the sound device's files, timers,
    // signal handling and threads.
    [[maybe_unused]] const int leaked = open("/dev/null", O_RDONLY);
    const itimerval timer{{0, 0}, {1000, 0}};
    setitimer(ITIMER_REAL, &timer, nullptr);
    signal(SIGUSR1, SIG_IGN);
    signal(SIGTERM, OnTerm);
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &mask, nullptr);
    sigemptyset(&mask);
    sigaddset(&mask, SIGWINCH);
    pthread_sigmask(SIG_UNBLOCK, &mask, nullptr);
    std::thread([] {
        while (true)
            pause();
    }).detach();
    WritePrivateProfileString("Options", "NoFrame", "1", "mirelo.ini");

    if (argc > 2 && std::strcmp(argv[2], "unexecutable") == 0) chmod("/proc/self/exe", 0600);
    std::fprintf(stderr, "first image\n");
    WinExec("mirelo", 5);
    if (mirelo::kernel::RestartAsked()) mirelo::kernel::RestartInPlace(argv, start);
    return 3;
}
