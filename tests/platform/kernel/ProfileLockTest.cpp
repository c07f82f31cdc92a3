// Two programs saving one settings file at the same moment, as two clocks do at a session's end.
#include "TempConfig.h"

#include "platform/kernel/AtomicFile.h"
#include "platform/kernel/FileLock.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using ProfileLock = TempConfig;

namespace {

// A rename that takes its time, as on a busy disk: the window in which two unlocked saves
// overwrite each other's merge.
int SlowRename(const char* from, const char* to) {
    usleep(2000);
    return ::rename(from, to);
}

// A second program: reads the settings, says so, changes key, and saves once the gate opens.
pid_t StartSaver(const int gate[2], const int ready[2], const char* key) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    close(gate[1]);
    close(ready[0]);
    mirelo::kernel::DiscardProfileCache();
    char buf[8];
    GetPrivateProfileString("Options", "A", "", buf, sizeof buf, "mirelo.ini");
    GetPrivateProfileString("Options", "B", "", buf, sizeof buf, "mirelo.ini");
    // Every key is written back, the other's unchanged, as SaveSettings does.
    WritePrivateProfileString("Options", "A", key[0] == 'A' ? "1" : "0", "mirelo.ini");
    WritePrivateProfileString("Options", "B", key[0] == 'B' ? "1" : "0", "mirelo.ini");
    // Both programs have read the file before either saves, as two clocks started long ago.
    while (write(ready[1], "r", 1) < 0 && errno == EINTR) {
    }
    close(ready[1]);
    char byte;
    while (read(gate[0], &byte, 1) < 0 && errno == EINTR) {
    }
    const BOOL saved = WritePrivateProfileString(nullptr, nullptr, nullptr, "mirelo.ini");
    _exit(saved ? 0 : 1);
}

bool ExitedCleanly(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TEST_F(ProfileLock, TwoSavesAtOnceKeepBothChanges) {
    mirelo::kernel::SetRenameForTesting(&SlowRename);
    int lost = 0;
    constexpr int kRounds = 100;
    for (int round = 0; round < kRounds; ++round) {
        WriteFile("[Options]\nA=0\nB=0\n");
        int gate[2];
        int ready[2];
        ASSERT_EQ(pipe(gate), 0);
        ASSERT_EQ(pipe(ready), 0);
        const pid_t a = StartSaver(gate, ready, "A");
        const pid_t b = StartSaver(gate, ready, "B");
        close(gate[0]);
        close(ready[1]);
        char marks[2];
        std::size_t got = 0;
        while (got < sizeof marks) {
            const ssize_t n = read(ready[0], marks + got, sizeof marks - got);
            if (n > 0)
                got += std::size_t(n);
            else if (n == 0 || errno != EINTR)
                break;
        }
        close(ready[0]);
        EXPECT_EQ(got, sizeof marks);
        close(gate[1]); // both saves start now
        EXPECT_TRUE(ExitedCleanly(a));
        EXPECT_TRUE(ExitedCleanly(b));
        if (ReadFile() != "[Options]\nA=1\nB=1\n") ++lost;
    }
    mirelo::kernel::SetRenameForTesting(nullptr);
    EXPECT_EQ(lost, 0) << "a change was lost in " << lost << " of " << kRounds << " rounds";
}

TEST_F(ProfileLock, ASaveThatCannotHaveTheLockFailsWithinASecondAndKeepsItsWrites) {
    WriteFile("[Options]\nDigital=0\n");
    // Another program's lock on the settings file itself is no lock of ours: the rename replaces
    // that file.
    const int settings = open(PathOf().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(settings, LOCK_EX), 0);
    EXPECT_TRUE(Put("Options", "Digital", "1"));
    EXPECT_TRUE(Flush());
    close(settings);
    EXPECT_EQ(ReadFile(), "[Options]\nDigital=1\n");

    const std::string lockPath = mirelo::kernel::FileLock::PathFor(PathOf());
    EXPECT_EQ(lockPath, PathOf(".mirelo.ini.lock"));
    const int held = open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0) << "the save made the lock file beside the settings";
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    EXPECT_TRUE(Put("Options", "Digital", "2"));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Flush());
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_LT(waited, std::chrono::seconds(20)); // bounded, not for ever
    EXPECT_EQ(mirelo::kernel::LastProfileError().error, EWOULDBLOCK);
    EXPECT_EQ(mirelo::kernel::LastProfileError().path, PathOf());
    EXPECT_EQ(ReadFile(), "[Options]\nDigital=1\n");

    close(held);
    EXPECT_TRUE(Flush());
    EXPECT_EQ(ReadFile(), "[Options]\nDigital=2\n");
}
