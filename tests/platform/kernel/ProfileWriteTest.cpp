/*
 * Checks that changes to a settings file wait in memory until a flush, which merges them into the
 * file as it then stands and puts the result in place with a rename. Most tests write a file,
 * queue changes with Put, call Flush and compare the whole file. A flush that fails returns false
 * and leaves the reason in LastProfileError. DiscardProfileCache drops what is held in memory, so
 * that later reads come from the disk. The rename and write hooks stay in force until reset with
 * nullptr, so a test that sets one must clear it.
 */
#include "TempConfig.h"

#include "platform/kernel/AtomicFile.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::string_literals;
using ProfileWrite = TempConfig;

namespace {

// The mask keeps the permission bits and drops the file type. A path that cannot be examined gives
// 0, which matches none of the modes expected below.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Files in the settings directory other than mirelo.ini and its lock: left-over temporary files.
int StrayFiles(const std::string& dir) {
    int n = 0;
    // With an error code the iterator does not throw; a missing directory simply counts as 0
    // files.
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(dir, ignored))
        if (entry.path().filename() != "mirelo.ini" &&
            entry.path().filename() != ".mirelo.ini.lock")
            ++n;
    return n;
}

// Takes the place of rename and sets errno as the real call would, since callers learn the reason
// from there.
int FailRename(const char*, const char*) {
    errno = EIO;
    return -1;
}

// Takes the place of write; not one byte gets through.
ssize_t FullDisk(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}

} // namespace

// The file comes in with CRLF line ends and goes out with LF. A new key is put after the last line
// of its section but before the blank line, as NoFrame is; a new section goes to the end after a
// blank line, as [Font] does. Name3 stays although Count drops to 1, for only keys that were
// written are touched.
TEST_F(ProfileWrite, SaveKeepsUnknownKeysCommentsAndOrder) {
    WriteFile("; my notes\r\n[Options]\r\nDigital=0\r\nMyOwnKey = keep me\r\n\r\n"
              "[Alarms]\r\nCount=3\r\nName3=old\r\n; end\r\n");
    // The key is found without regard to case, and the file's own spelling, Digital, is kept.
    EXPECT_TRUE(Put("Options", "digital", "1"));
    EXPECT_TRUE(Put("Options", "NoFrame", "0"));
    EXPECT_TRUE(Put("Alarms", "Count", "1"));
    EXPECT_TRUE(Put("Font", "Font Name", "Times New Roman"));
    EXPECT_EQ(Get("Options", "Digital"), "1"); // reads see pending writes
    EXPECT_EQ(ReadFile().find("Digital=1"), std::string::npos) << "written before the flush";

    EXPECT_TRUE(Flush());
    EXPECT_EQ(ReadFile(),
              "; my notes\n[Options]\nDigital=1\nMyOwnKey = keep me\nNoFrame=0\n\n"
              "[Alarms]\nCount=1\nName3=old\n; end\n\n[Font]\nFont Name=Times New Roman\n");
    EXPECT_EQ(StrayFiles(Dir()), 0);

    // Without this the reads below could be answered from memory and prove nothing about the saved
    // file.
    mirelo::kernel::DiscardProfileCache();
    EXPECT_EQ(Get("Options", "MyOwnKey"), "keep me");
    EXPECT_EQ(Get("Font", "Font Name"), "Times New Roman");
}

// A line holding control characters or broken UTF-8 is dropped whole at the save, while tabs and
// valid UTF-8 stay.
TEST_F(ProfileWrite, SaveLeavesOnlyTextAndEveryHandWrittenKey) {
    // The s suffix makes a std::string of the full length; a plain literal would end at the zero
    // byte inside the Caption value.
    WriteFile("; hand notes\n[Options]\nDigital=1\n\x01\x02\x03\x1B[0m\x7F\n"
              "MyKey = caf\xC3\xA9\tand tea\n\xFF\xFE=\xC3(\n[Visual]\nCaption=x\0y\n"
              "ShowSec=0\n; \xFF not a comment\n"s);
    EXPECT_TRUE(Put("Options", "NoFrame", "1"));
    EXPECT_TRUE(Flush());
    EXPECT_EQ(ReadFile(), "; hand notes\n[Options]\nDigital=1\nMyKey = caf\xC3\xA9\tand tea\n"
                          "NoFrame=1\n[Visual]\nShowSec=0\n");

    mirelo::kernel::DiscardProfileCache();
    EXPECT_EQ(Get("Options", "Digital"), "1");
    EXPECT_EQ(Get("Options", "MyKey"), "caf\xC3\xA9\tand tea");
    EXPECT_EQ(Get("Options", "NoFrame"), "1");
    EXPECT_EQ(Get("Visual", "ShowSec"), "0");
    EXPECT_EQ(Get("Visual", "Caption"), "<default>");

    // A binary file with a few real keys after it comes out as text holding those keys.
    std::mt19937 random(11);
    // The generator has a fixed seed, so these bytes are the same on every run.
    std::string binary(8192, '\0');
    for (char& c : binary)
        c = char(random());
    // The newline gives the section header a line of its own, whatever the random bytes end with.
    WriteFile(binary + "\n[Options]\nDigital=1\n");
    EXPECT_TRUE(Put("Visual", "Caption", "Clock"));
    EXPECT_TRUE(Flush());
    const std::string saved = ReadFile();
    // As unsigned char, bytes from 0x80 up pass the test as parts of UTF-8 characters; as signed
    // char they would be negative and fail it.
    for (unsigned char c : saved)
        EXPECT_TRUE(c == '\n' || c == '\t' || (c >= 0x20 && c != 0x7F)) << int(c);
    mirelo::kernel::DiscardProfileCache();
    EXPECT_EQ(Get("Options", "Digital"), "1");
    EXPECT_EQ(Get("Visual", "Caption"), "Clock");
}

// The section stands twice, as [Options] and [options]. Removing A must take out both A=1 and A=3,
// or the second would show once the first is gone. The emptied [options] header stays, while a
// null key removes the header of [Window] as well.
TEST_F(ProfileWrite, NullValueRemovesAKeyAndNullKeyASection) {
    WriteFile("[Options]\nA=1\nB=2\n[Window]\nnLeft=1\n[options]\nA=3\n");
    EXPECT_TRUE(Put("Options", "A", nullptr));
    EXPECT_EQ(Get("Options", "A"), "<default>");
    EXPECT_TRUE(Put("Window", nullptr, nullptr));
    EXPECT_TRUE(Flush());
    EXPECT_EQ(ReadFile(), "[Options]\nB=2\n[options]\n");
}

// Refused are control characters, broken UTF-8, empty or null names, and names that would read
// back as something else, such as a key with "=" or one starting with "[" or ";". The third row
// would otherwise plant an [Options] section through a value.
TEST_F(ProfileWrite, RefusesWritesThatWouldBreakTheFile) {
    WriteFile("[Visual]\nCaption=Clock\n");
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"Visual", "Caption", "two\nlines"},
        {"Visual", "Caption", "two\rlines"},
        {"Visual", "Caption", "\r\n[Options]\r\nDigital=1"},
        {"Visual", "Caption", "bell\x07"},
        {"Visual", "Caption", "caf\xE9"},
        {"Visual", "Cap\x01", "x"},
        {"Vis\x7Fual", "Caption", "x"},
        {"Visual", "Cap=tion", "x"},
        {"Visual", "", "x"},
        {"Visual", "[Options]", "x"},
        {"Visual", ";x", "x"},
        {"Vis]ual", "Caption", "x"},
        {"Vis\nual", "Caption", "x"},
        {"", "Caption", "x"},
        {nullptr, "Caption", "x"},
        {nullptr, nullptr, "x"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Put(c.section, c.key, c.value))
            << (c.section ? c.section : "null") << " / " << (c.key ? c.key : "null");
    EXPECT_FALSE(WritePrivateProfileString("Visual", "Caption", "x", nullptr));
    EXPECT_FALSE(WritePrivateProfileString("Visual", "Caption", "x", ""));
    // A value refused is a save that failed, told once; the file keeps what it had.
    EXPECT_FALSE(Flush());
    EXPECT_EQ(mirelo::kernel::LastProfileError().error, EINVAL);
    // The refusal was reported by the flush before, so this one has nothing left to fail on.
    EXPECT_TRUE(Flush());
    EXPECT_EQ(ReadFile(), "[Visual]\nCaption=Clock\n");
    EXPECT_EQ(Get("Visual", "Caption"), "Clock");
}

// A false result from the flush does not mean that nothing was written: Count reaches the file
// although Name1 was refused.
TEST_F(ProfileWrite, ARefusedValueFailsTheSaveAndTheRestIsWritten) {
    EXPECT_TRUE(Put("Alarms", "Count", "1"));
    EXPECT_FALSE(Put("Alarms", "Name1", "a\nb"));
    EXPECT_FALSE(Flush());
    EXPECT_EQ(mirelo::kernel::LastProfileError().error, EINVAL);
    EXPECT_EQ(ReadFile(), "[Alarms]\nCount=1\n");
}

TEST_F(ProfileWrite, FirstSaveCreatesAPrivateDirectoryAndFile) {
    // The modes checked below are those of a new directory and file, so neither may exist yet.
    ASSERT_FALSE(fs::exists(Dir()));
    EXPECT_TRUE(Put("Options", "Digital", "1"));
    EXPECT_FALSE(fs::exists(Dir())) << "created before the flush";
    EXPECT_TRUE(mirelo::kernel::FlushProfiles());
    EXPECT_EQ(ModeOf(Dir()), 0700u);
    EXPECT_EQ(ModeOf(PathOf()), 0600u);
    EXPECT_EQ(ReadFile(), "[Options]\nDigital=1\n");
}

// A rename onto the link's own path would replace the link with a plain file, so the save has to
// work on the file it points to.
TEST_F(ProfileWrite, SaveKeepsTheFileModeAndItsLink) {
    WriteFile("[Options]\nDigital=0\n", "real.ini");
    // 0640 differs from the 0600 a new file gets, so a mode that was not carried over shows.
    ASSERT_EQ(chmod(PathOf("real.ini").c_str(), 0640), 0);
    fs::create_symlink("real.ini", PathOf());
    EXPECT_TRUE(Put("Options", "Digital", "1"));
    EXPECT_TRUE(Flush());
    EXPECT_TRUE(fs::is_symlink(PathOf()));
    EXPECT_EQ(ReadFile("real.ini"), "[Options]\nDigital=1\n");
    EXPECT_EQ(ModeOf(PathOf("real.ini")), 0640u);
}

TEST_F(ProfileWrite, FailedCommitLeavesTheOldFileAndStaysPending) {
    WriteFile("[Options]\nDigital=0\n");
    EXPECT_TRUE(Put("Options", "Digital", "1"));
    mirelo::kernel::SetRenameForTesting(&FailRename);
    EXPECT_FALSE(Flush());
    // The change is still pending after the first failure, so flushing all files must fail too.
    EXPECT_FALSE(mirelo::kernel::FlushProfiles());
    mirelo::kernel::SetRenameForTesting(nullptr);
    EXPECT_EQ(ReadFile(), "[Options]\nDigital=0\n");
    EXPECT_EQ(StrayFiles(Dir()), 0) << "temporary file left behind";

    EXPECT_TRUE(Flush()); // the writes were kept for the next try
    EXPECT_EQ(ReadFile(), "[Options]\nDigital=1\n");
}

TEST_F(ProfileWrite, UnwritableDirectoryFailsTheFlush) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    WriteFile("[Options]\nDigital=0\n");
    // Mode 0500 lets the directory be read and entered, but no file can be created in it.
    ASSERT_EQ(chmod(Dir().c_str(), 0500), 0);
    EXPECT_TRUE(Put("Options", "Digital", "1"));
    EXPECT_FALSE(Flush());
    EXPECT_EQ(ReadFile(), "[Options]\nDigital=0\n");
}

TEST_F(ProfileWrite, SettingsDirectoryThatCannotBeCreatedFailsTheFlush) {
    // A plain file stands where the parent directory should be, so creating a directory below it
    // fails with ENOTDIR.
    std::ofstream(root_ + "/file") << "not a directory";
    setenv("XDG_CONFIG_HOME", (root_ + "/file").c_str(), 1);
    mirelo::kernel::DiscardProfileCache();
    EXPECT_TRUE(Put("Options", "Digital", "1"));
    EXPECT_FALSE(Flush());
    EXPECT_EQ(mirelo::kernel::LastProfileError().error, ENOTDIR);
}

// Taking an unreadable path for an empty file would let the save replace it, so the flush must
// fail and leave it in place.
TEST_F(ProfileWrite, AFileThatCannotBeReadIsNeverReplaced) {
    fs::create_directories(PathOf()); // a directory where the file should be
    EXPECT_TRUE(Put("Options", "Digital", "1"));
    EXPECT_FALSE(Flush());
    EXPECT_EQ(mirelo::kernel::LastProfileError().error, EISDIR);
    EXPECT_TRUE(fs::is_directory(PathOf()));

    fs::remove(PathOf());
    // Opening a FIFO for reading normally blocks until a writer comes, so this also checks that
    // the flush returns at all.
    ASSERT_EQ(mkfifo(PathOf().c_str(), 0600), 0);
    // Forgets the write still pending from the directory case.
    mirelo::kernel::DiscardProfileCache();
    EXPECT_TRUE(Put("Options", "Digital", "1"));
    EXPECT_FALSE(Flush());
    EXPECT_TRUE(fs::is_fifo(PathOf()));
}

// A write counts as a change when it differs from what the run read. Digital was read as 0 and
// written as 1, so it wins over the 7 on disk. A was read as 1 and written as 1, so the 2 on disk
// stays.
TEST_F(ProfileWrite, ASaveWritesOnlyWhatTheRunChangedOverTheFileAsItIsNow) {
    WriteFile("[Options]\nDigital=0\nA=1\n");
    EXPECT_EQ(Get("Options", "Digital"), "0");
    EXPECT_EQ(Get("Options", "A"), "1");
    EXPECT_EQ(Get("Options", "Radius"), "<default>");
    // While the run goes on, the user edits the file by hand (or a second clock saves).
    WriteFile("[Options]\nDigital=7\nA=2\nB=3\n");
    // The save writes every key; only Digital was changed by the run, Radius is not in the file.
    EXPECT_TRUE(Put("Options", "Digital", "1"));
    EXPECT_TRUE(Put("Options", "A", "1"));
    // The value equals the default that was read, but the key is not in the file, so it is still
    // added.
    EXPECT_TRUE(Put("Options", "Radius", "<default>"));
    EXPECT_TRUE(Flush());
    EXPECT_EQ(ReadFile(), "[Options]\nDigital=1\nA=2\nB=3\nRadius=<default>\n");

    // A file written afresh gets the keys in the order they were written.
    fs::remove(PathOf());
    mirelo::kernel::DiscardProfileCache();
    EXPECT_TRUE(Put("Window", "nLeft", "5"));
    EXPECT_TRUE(Put("Options", "MaxBmp", "0"));
    // Written third, yet it joins nLeft in the [Window] section.
    EXPECT_TRUE(Put("Window", "nTop", "6"));
    EXPECT_TRUE(Flush());
    EXPECT_EQ(ReadFile(), "[Window]\nnLeft=5\nnTop=6\n\n[Options]\nMaxBmp=0\n");
}

TEST_F(ProfileWrite, AFailedSaveLeavesTheFileAsItWasAndSaysWhy) {
    const std::string old = "[Options]\nDigital=0\n";
    struct Case {
        const char* name;
        // Runs after the change is queued and just before the flush, so only the save meets the
        // fault.
        std::function<void()> arrange;
        int error;
        bool needsUser; // permissions do not bind root
    };
    // The read-only file must be refused for root too, whom the system would let write it, so the
    // refusal cannot rest on a failed open alone.
    const Case cases[] = {
        {"disk full", [] { mirelo::kernel::SetWriteForTesting(&FullDisk); }, ENOSPC, false},
        {"read-only file", [&] { chmod(PathOf().c_str(), 0444); }, EACCES, false},
        {"read-only folder", [&] { chmod(Dir().c_str(), 0555); }, EACCES, true},
    };
    for (const Case& c : cases) {
        if (c.needsUser && geteuid() == 0) continue;
        WriteFile(old);
        chmod(PathOf().c_str(), 0600);
        // Drops the change that the failed save of the row before left pending.
        mirelo::kernel::DiscardProfileCache();
        EXPECT_TRUE(Put("Options", "Digital", "1"));
        c.arrange();
        EXPECT_FALSE(Flush()) << c.name;
        mirelo::kernel::SetWriteForTesting(nullptr);
        const auto error = mirelo::kernel::LastProfileError();
        EXPECT_EQ(error.error, c.error) << c.name;
        EXPECT_EQ(error.path, PathOf()) << c.name;
        // Makes the folder writable again for the next row and for the removal of the test's
        // files.
        chmod(Dir().c_str(), 0700);
        EXPECT_EQ(ReadFile(), old) << c.name;
        EXPECT_EQ(StrayFiles(Dir()), 0) << c.name;
    }
}

TEST_F(ProfileWrite, ADanglingLinkStaysALinkAndItsTargetIsMade) {
    std::filesystem::create_directories(Dir());
    // A relative link is resolved from the directory that holds it, not from the working
    // directory, so this one leads to root_/dotfiles. That folder is made below, but the file in
    // it is left to the save.
    fs::create_symlink("../dotfiles/mirelo.ini", PathOf());
    std::filesystem::create_directories(root_ + "/dotfiles");
    EXPECT_TRUE(Put("Options", "Digital", "1"));
    EXPECT_TRUE(Flush());
    EXPECT_TRUE(fs::is_symlink(PathOf()));
    EXPECT_EQ(ReadFile(), "[Options]\nDigital=1\n");
    EXPECT_TRUE(fs::is_regular_file(root_ + "/dotfiles/mirelo.ini"));
}

// Leftovers are known by name and age: a dot, the settings file's name, a dot and six characters,
// last written some time ago. The five-minute-old one goes; the fresh one and the one belonging to
// other.ini stay.
TEST_F(ProfileWrite, ASaveRemovesTheLeftoversOfKilledSavesOnly) {
    WriteFile("[Options]\nDigital=0\n");
    WriteFile("half", ".mirelo.ini.AbC123");
    WriteFile("fresh", ".mirelo.ini.XyZ789");
    WriteFile("not ours", ".other.ini.AbC123");
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    fs::last_write_time(PathOf(".mirelo.ini.AbC123"), old);
    fs::last_write_time(PathOf(".other.ini.AbC123"), old);
    EXPECT_TRUE(Put("Options", "Digital", "1"));
    EXPECT_TRUE(Flush());
    EXPECT_FALSE(fs::exists(PathOf(".mirelo.ini.AbC123")));
    EXPECT_TRUE(fs::exists(PathOf(".mirelo.ini.XyZ789"))) << "a save may still be writing it";
    EXPECT_TRUE(fs::exists(PathOf(".other.ini.AbC123")));
}

TEST_F(ProfileWrite, FlushProfilesCommitsEveryFileAndNothingTwice) {
    EXPECT_TRUE(WritePrivateProfileString("intl", "sTime", ".", "win.ini"));
    EXPECT_TRUE(Put("Options", "Digital", "1"));
    EXPECT_TRUE(mirelo::kernel::FlushProfiles());
    EXPECT_EQ(ReadFile("win.ini"), "[intl]\nsTime=.\n");
    EXPECT_EQ(ReadFile(), "[Options]\nDigital=1\n");

    // Writing what is already there leaves the file alone.
    struct stat before {};
    // A commit by rename puts a new file with its own inode in place, so an unchanged inode shows
    // that no commit took place.
    stat(PathOf().c_str(), &before);
    EXPECT_TRUE(Put("Options", "Digital", "1"));
    EXPECT_TRUE(mirelo::kernel::FlushProfiles());
    struct stat after {};
    stat(PathOf().c_str(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino);
}

// EXPECT_EXIT runs the block in a child process. std::exit runs the exit handlers and static
// destructors there, and the parent then reads the file the child left.
TEST_F(ProfileWrite, ExitFlushesPendingWrites) {
    EXPECT_EXIT(
        {
            Put("Options", "Digital", "1");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadFile(), "[Options]\nDigital=1\n");
}

TEST_F(ProfileWrite, FullPathsAreUsedAsTheyStand) {
    std::string path = root_ + "/elsewhere.ini";
    EXPECT_EQ(mirelo::kernel::ProfilePath(path.c_str()), path);
    EXPECT_EQ(mirelo::kernel::ProfilePath("mirelo.ini"), PathOf());
    EXPECT_TRUE(WritePrivateProfileString("A", "k", "v", path.c_str()));
    // Three nulls and a path flush that one file.
    EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, path.c_str()));
    char buf[8];
    mirelo::kernel::DiscardProfileCache();
    // Section and key are asked for in the other case from that in which they were written.
    GetPrivateProfileString("a", "K", "", buf, 8, path.c_str());
    EXPECT_STREQ(buf, "v");
    EXPECT_FALSE(fs::exists(Dir()));
}

// This test does not use the fixture, so it saves and restores both variables itself. A trailing
// slash is not doubled, and an empty or relative XDG_CONFIG_HOME is treated as unset.
TEST(SettingsDirectory, FollowsTheXdgRules) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    std::string savedXdg = oldXdg ? oldXdg : "";
    const char* oldHome = std::getenv("HOME");
    std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", "/home/someone", 1);
    struct Case {
        const char* xdg; // nullptr: unset
        const char* expected;
    } cases[] = {
        {"/cfg", "/cfg/mirelo"},
        {"/cfg/", "/cfg/mirelo"},
        {nullptr, "/home/someone/.config/mirelo"},
        {"", "/home/someone/.config/mirelo"},
        {"relative/dir", "/home/someone/.config/mirelo"},
    };
    for (const Case& c : cases) {
        if (c.xdg)
            setenv("XDG_CONFIG_HOME", c.xdg, 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(mirelo::kernel::SettingsDirectory(), c.expected) << (c.xdg ? c.xdg : "unset");
    }
    // The old pointer serves only to tell whether the variable was set; its text comes from the
    // copy, as setenv may have invalidated the original.
    if (oldXdg)
        setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    if (oldHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}
