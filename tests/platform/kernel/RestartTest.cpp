// The frame switch's restart in place, through a probe program that restarts itself once and
// reports what its second image found.
#include "TempConfig.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct ProbeRun {
    pid_t pid = 0;
    int status = -1;
    std::map<std::string, std::string> report; // "name value" lines of standard output
    std::string errors;                        // standard error
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Restart : public TempConfig {
  protected:
    // Runs the probe with SIGHUP ignored, SIGWINCH blocked and a file open as descriptor 7, as
    // a parent may start a program, and waits for it: only the parent of the process can.
    ProbeRun Probe(const std::string& program, std::vector<std::string> extra = {}) {
        std::vector<std::string> words{program, root_};
        words.insert(words.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        const std::string out = root_ + "/out", err = root_ + "/err";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 7, (root_ + "/given").c_str(),
                                         O_WRONLY | O_CREAT, 0600);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t mask;
        sigemptyset(&mask);
        sigaddset(&mask, SIGWINCH);
        posix_spawnattr_setsigmask(&attr, &mask);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
        setenv("MIRELO_PROBE", "kept", 1);
        auto* hup = signal(SIGHUP, SIG_IGN);
        ProbeRun run;
        const int spawned =
            posix_spawn(&run.pid, program.c_str(), &actions, &attr, argv.data(), environ);
        signal(SIGHUP, hup);
        unsetenv("MIRELO_PROBE");
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0);
        if (spawned != 0) return run;
        EXPECT_EQ(waitpid(run.pid, &run.status, 0), run.pid);
        std::istringstream lines(Slurp(out));
        std::string line;
        while (std::getline(lines, line)) {
            const auto space = line.find(' ');
            run.report[line.substr(0, space)] =
                space == std::string::npos ? "" : line.substr(space + 1);
        }
        run.errors = Slurp(err);
        return run;
    }
};

} // namespace

TEST_F(Restart, TheSecondImageIsTheSameProcessWithNothingOfTheFirstRunsState) {
    const ProbeRun run = Probe(RESTART_PROBE, {"-display", ":5"});
    ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.errors;
    const auto& r = run.report;
    ASSERT_FALSE(r.empty()) << "no second image: " << run.errors;
    // Same process, parent and streams, environment and arguments, the program's own name.
    std::istringstream first(Slurp(root_ + "/first"));
    std::string firstPid, startFiles;
    first >> firstPid >> startFiles;
    EXPECT_EQ(r.at("pid"), std::to_string(run.pid));
    EXPECT_EQ(firstPid, std::to_string(run.pid));
    EXPECT_EQ(r.at("parent"), std::to_string(getpid()));
    EXPECT_EQ(run.errors, "first image\nsecond image\n");
    EXPECT_EQ(r.at("env"), "kept");
    EXPECT_EQ(r.at("arguments"), "-display :5");
    EXPECT_EQ(r.at("name"), fs::path(RESTART_PROBE).filename().string().substr(0, 15));
    // The setting written just before is on disk for the second image.
    EXPECT_EQ(r.at("setting"), "1");
    // Nothing of the first run: the files it was started with (the parent's descriptor 7
    // among them), one thread, no timer; each signal as the program was started with it.
    EXPECT_NE(startFiles.find(",7"), std::string::npos) << startFiles;
    EXPECT_EQ(r.at("files"), startFiles);
    EXPECT_EQ(r.at("threads"), "one");
    EXPECT_EQ(r.at("timer"), "0");
    EXPECT_EQ(r.at("usr1"), "default");
    EXPECT_EQ(r.at("usr2"), "open");
    EXPECT_EQ(r.at("hup"), "ignored");
    EXPECT_EQ(r.at("winch"), "blocked");
}

TEST_F(Restart, AFailedRestartIsToldOnStandardError) {
    const std::string copy = root_ + "/restart_probe";
    fs::copy_file(RESTART_PROBE, copy);
    const ProbeRun run = Probe(copy, {"unexecutable"});
    ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
    EXPECT_EQ(WEXITSTATUS(run.status), 3);
    EXPECT_TRUE(run.report.empty());
    // Started as other programs are, it cannot start either: the reason is told.
    EXPECT_EQ(run.errors, "first image\nmirelo: cannot start again (Permission denied)\n");
}
