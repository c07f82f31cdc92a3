#include "Exec.h"

#include "Ascii.h"
#include "Profile.h"
#include "Restart.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using mirelo::kernel::EqualsIgnoringCase;

constexpr UINT kStarted = 33;
constexpr UINT kFileNotFound = 2;

// Desktop sound recorders, in order of preference.
constexpr const char* const kSoundRecorders[] = {"gnome-sound-recorder", "krecorder",
                                                 "audio-recorder", "audacity"};

std::vector<std::string> SplitOnBlanks(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

std::string FindOnPath(const std::string& name) {
    if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : "";
    const char* env = std::getenv("PATH");
    std::string_view path = env && *env ? env : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        std::size_t colon = path.find(':');
        std::string dir(path.substr(0, colon));
        // Empty and relative entries name the current directory, which the Sound Settings
        // dialog moves around the user's files: a program found there is not started.
        if (!dir.empty() && dir[0] == '/') {
            std::string candidate = dir + "/" + name;
            if (IsExecutableFile(candidate)) return candidate;
        }
        if (colon == std::string_view::npos) return "";
        path.remove_prefix(colon + 1);
    }
}

std::string ThisProgram() {
    char target[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", target, sizeof target - 1);
    if (n <= 0) return "/proc/self/exe";
    std::string path(target, std::size_t(n));
    // A program replaced on disk while running still starts through the link.
    return IsExecutableFile(path) ? path : "/proc/self/exe";
}

// The first sound recorder on PATH and its path; null when none is.
const char* FirstRecorder(std::string& path) {
    for (const char* recorder : kSoundRecorders) {
        path = FindOnPath(recorder);
        if (!path.empty()) return recorder;
    }
    return nullptr;
}

bool IsThisProgram(const std::string& word) {
    return EqualsIgnoringCase(word, "mirelo") || EqualsIgnoringCase(word, "mirelo.exe");
}

// The program that the first word names, or empty when there is none.
std::string ResolveProgram(std::string& word) {
    if (IsThisProgram(word)) return ThisProgram();
    if (EqualsIgnoringCase(word, "soundrec.exe") || EqualsIgnoringCase(word, "soundrec")) {
        std::string found;
        if (const char* recorder = FirstRecorder(found)) word = recorder;
        return found;
    }
    return FindOnPath(word);
}

// Owns the spawn attributes and file actions for one start.
struct SpawnSetup {
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    SpawnSetup() {
        posix_spawnattr_init(&attr);
        posix_spawn_file_actions_init(&actions);
        // Its own session, so that closing this program's terminal or group leaves it alone;
        // default signal handling and an empty mask whatever this process blocks or ignores.
        sigset_t none, all;
        sigemptyset(&none);
        sigemptyset(&all);
        for (int s = 1; s < NSIG; ++s)
            if (s != SIGKILL && s != SIGSTOP) sigaddset(&all, s);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &all);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK |
                                            POSIX_SPAWN_SETSIGDEF);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

} // namespace

std::span<const char* const> mirelo::kernel::SoundRecorders() {
    return kSoundRecorders;
}

std::string mirelo::kernel::FindSoundRecorder() {
    std::string path;
    const char* recorder = FirstRecorder(path);
    return recorder ? recorder : "";
}

namespace {
mirelo::kernel::ProgramStarter& Starter() {
    static mirelo::kernel::ProgramStarter starter;
    return starter;
}
} // namespace

void mirelo::kernel::SetProgramStarter(ProgramStarter starter) {
    Starter() = std::move(starter);
}

bool mirelo::kernel::StartDetached(const char* path, char* const argv[]) {
    SpawnSetup setup;
    pid_t pid = 0;
    if (posix_spawn(&pid, path, &setup.actions, &setup.attr, argv, environ) != 0) return false;
    // Reap the child when it ends, so that a long-running clock collects no zombies.
    try {
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (...) {
        // No thread to spare: the program runs all the same.
    }
    return true;
}

UINT WinExec(const char* cmdLine, UINT showCmd) {
    if (!cmdLine) return kFileNotFound;
    if (Starter()) {
        mirelo::kernel::FlushProfiles();
        return Starter()(cmdLine, showCmd);
    }
    try {
        std::vector<std::string> words = SplitOnBlanks(cmdLine);
        if (words.empty()) return kFileNotFound;
        if (words.size() == 1 && IsThisProgram(words[0])) {
            // The frame switch: the same program again, in this process, once its window is gone.
            mirelo::kernel::FlushProfiles();
            mirelo::kernel::AskForRestart();
            return kStarted;
        }
        std::string program = ResolveProgram(words[0]);
        if (program.empty()) return kFileNotFound;

        // A started copy of this program reads the settings at once: pending writes go first.
        mirelo::kernel::FlushProfiles();

        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        return mirelo::kernel::StartDetached(program.c_str(), argv.data()) ? kStarted
                                                                           : kFileNotFound;
    } catch (...) {
        return kFileNotFound;
    }
}
