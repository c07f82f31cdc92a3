/*
 * Starts real programs through WinExec and checks what they leave on disk. The fixture makes a
 * temporary folder the whole of PATH and fills it with small scripts, which write a report to a
 * path they inherit through the environment; the tests poll for that file. WinExec answers 33 for
 * a start and 2 for a program not found. A command naming this program itself either starts a copy
 * of the test executable, caught before its tests run, or asks for a restart.
 */
#include "TempConfig.h"

#include "platform/kernel/Directory.h"
#include "platform/kernel/Exec.h"
#include "platform/kernel/Restart.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Waits for a started program to leave its report. Generous: a loaded machine may be slow.
bool WaitFor(const std::function<bool()>& done) {
    // Up to 1000 waits of 10 ms, so at least ten seconds before giving up; a condition already met
    // returns at once.
    for (int i = 0; i < 1000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

// Started again by the copy test below, this executable leaves the marker it is given and
// ends before any test runs.
[[maybe_unused]] const bool startedAsCopy = [] {
    // Runs while globals are initialised, before main(). The temporary stream is closed at the end
    // of its statement, so the marker is written before _Exit() ends the process without any
    // clean-up.
    const char* marker = std::getenv("MIRELO_EXEC_MARKER");
    if (!marker) return false;
    std::ofstream(marker) << "started";
    std::_Exit(0);
}();

class Exec : public TempConfig {
  protected:
    void SetUp() override {
        TempConfig::SetUp();
        bin_ = root_ + "/bin";
        fs::create_directories(bin_);
        // Copied into a string before setenv(), which may invalidate the pointer from getenv().
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        setenv("PATH", bin_.c_str(), 1);
        report_ = root_ + "/report";
        setenv("MIRELO_TEST_REPORT", report_.c_str(), 1);
    }
    void TearDown() override {
        // The environment belongs to the whole process, so it is put back for later tests even
        // when this one failed.
        setenv("PATH", oldPath_.c_str(), 1);
        unsetenv("MIRELO_TEST_REPORT");
        unsetenv("MIRELO_EXEC_MARKER");
        TempConfig::TearDown();
    }

    // A program on PATH that reports its pid, session, stdin and arguments.
    void AddProgram(const std::string& name) {
        std::string path = bin_ + "/" + name;
        // The script sets its own PATH because the inherited one holds none of the tools it calls.
        // The session is field 6 of /proc/pid/stat; the program's name comes earlier in that line,
        // so a name with a space would shift the fields. Writing to a temporary name and then
        // moving it means Report() cannot read half a line.
        std::ofstream(path)
            << "#!/bin/sh\nPATH=/usr/bin:/bin\n"
               "sid=$(cut -d' ' -f6 /proc/$$/stat)\n"
               "echo \"$$ $sid $(readlink /proc/$$/fd/0) $*\" > \"$MIRELO_TEST_REPORT.tmp\"\n"
               "mv \"$MIRELO_TEST_REPORT.tmp\" \"$MIRELO_TEST_REPORT\"\n";
        fs::permissions(path, fs::perms::owner_all);
    }

    // Gives an empty string if no report appears in time.
    std::string Report() {
        if (!WaitFor([&] { return fs::exists(report_); })) return "";
        std::ifstream in(report_);
        std::string line;
        std::getline(in, line);
        return line;
    }

    std::string bin_, report_, oldPath_;
};

TEST_F(Exec, StartsAProgramDetachedWithoutAShell) {
    AddProgram("reporter");
    EXPECT_EQ(WinExec("  reporter   one  $HOME;x ", 1), 33u);
    std::istringstream report(Report());
    int pid = 0, session = 0;
    std::string stdinTarget, first, second;
    report >> pid >> session >> stdinTarget >> first >> second;
    ASSERT_GT(pid, 0) << "the program did not run";
    // A process that starts a new session leads it, so the session id equals its pid.
    EXPECT_EQ(session, pid) << "not in a session of its own";
    EXPECT_EQ(stdinTarget, "/dev/null");
    EXPECT_EQ(first, "one");
    EXPECT_EQ(second, "$HOME;x"); // passed as it stands, no shell in between

    // Once it ends it is reaped, not left as a zombie.
    EXPECT_TRUE(WaitFor([&] { return kill(pid, 0) != 0 && errno == ESRCH; }));
}

TEST_F(Exec, SoundRecorderIsTheFirstDesktopRecorderFound) {
    EXPECT_EQ(WinExec("soundrec.exe", 1), 2u);
    AddProgram("audacity");
    AddProgram("gnome-sound-recorder");
    // The report does not name the program that wrote it; the order of preference is checked in
    // the next test.
    EXPECT_EQ(WinExec("SOUNDREC.EXE", 1), 33u);
    EXPECT_NE(Report(), "");
}

TEST_F(Exec, FindSoundRecorderNamesTheFirstInstalledInOrderOfPreference) {
    EXPECT_EQ(mirelo::kernel::FindSoundRecorder(), "");
    AddProgram("audacity");
    EXPECT_EQ(mirelo::kernel::FindSoundRecorder(), "audacity");
    // Installed last but preferred to audacity, so the answer changes: PATH is searched anew on
    // each call.
    AddProgram("krecorder");
    EXPECT_EQ(mirelo::kernel::FindSoundRecorder(), "krecorder");
    EXPECT_EQ(std::string(mirelo::kernel::SoundRecorders().front()), "gnome-sound-recorder");
}

TEST_F(Exec, ProgramsInTheCurrentDirectoryAreNotStartedThroughPath) {
    AddProgram("gnome-sound-recorder");
    fs::copy_file(bin_ + "/gnome-sound-recorder", root_ + "/gnome-sound-recorder");
    std::string cwd = mirelo::kernel::CurrentDirectory();
    ASSERT_TRUE(mirelo::kernel::ChangeDirectory(root_.c_str()));
    // An empty PATH entry traditionally means the current directory, and "bin" is relative to it.
    // Each of these would reach a copy of the recorder if such entries were followed.
    for (const char* path : {":", "/nonexistent:", "bin", "."}) {
        setenv("PATH", path, 1);
        EXPECT_EQ(WinExec("soundrec.exe", 1), 2u) << "PATH=" << path;
        EXPECT_EQ(WinExec("gnome-sound-recorder", 1), 2u) << "PATH=" << path;
    }
    ASSERT_TRUE(mirelo::kernel::ChangeDirectory(cwd.c_str()));
}

TEST_F(Exec, MissingProgramsAreReportedAsNotFound) {
    std::ofstream(bin_ + "/not-executable") << "#!/bin/sh\n";
    fs::create_directories(bin_ + "/a-directory");
    const char* lines[] = {"no-such-program",  "not-executable", "a-directory", "", "   ",
                           "/nonexistent/prog"};
    // In turn: absent, lacking the execute permission, a directory, empty, blank, and an absolute
    // path to nothing.
    for (const char* line : lines)
        EXPECT_EQ(WinExec(line, 1), 2u) << '"' << line << '"';
    EXPECT_EQ(WinExec(nullptr, 1), 2u);
}

TEST_F(Exec, ThisProgramWithArgumentsStartsACopyAfterSavingPendingSettings) {
    EXPECT_TRUE(Put("Options", "NoFrame", "1"));
    std::string marker = root_ + "/marker";
    setenv("MIRELO_EXEC_MARKER", marker.c_str(), 1);
    // No program called mirelo is on this PATH; the name stands for the running executable, and
    // the argument makes it a copy rather than a restart.
    EXPECT_EQ(WinExec("mirelo copy", 1), 33u);
    EXPECT_EQ(ReadFile(), "[Options]\nNoFrame=1\n"); // on disk before the new copy reads it
    // The file exists empty for a moment before the copy writes to it, so its size is checked too.
    EXPECT_TRUE(WaitFor([&] { return fs::exists(marker) && fs::file_size(marker) > 0; }));
    EXPECT_FALSE(mirelo::kernel::RestartAsked());
}

// The frame switch's bare "mirelo": this program again, in place, once its window is gone
// (RestartTest); the settings are on disk at once.
TEST_F(Exec, ThisProgramAloneAsksForARestartAfterSavingPendingSettings) {
    EXPECT_TRUE(Put("Options", "NoFrame", "1"));
    EXPECT_EQ(WinExec("mirelo", 1), 33u);
    EXPECT_EQ(ReadFile(), "[Options]\nNoFrame=1\n");
    EXPECT_TRUE(mirelo::kernel::RestartAsked());
}
