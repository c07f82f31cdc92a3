/*
 * Checks how a sound name is turned into a file, by building small trees in a temporary directory
 * and asking FindSoundFile for a name. The fixture points the current directory, HOME and
 * XDG_DATA_HOME into that tree, so the search meets only files the test wrote, until it reaches
 * the program's own folders. The table test tells by file size which candidate won and clears the
 * tree between cases. The last test compares the opened file's identity with the one reached by
 * walking SoundSearchPath by hand.
 */
#include "platform/audio/SoundPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace mirelo::audio {
namespace {

namespace fs = std::filesystem;

// Changes the current directory and the environment, both shared by the whole process, so tests
// using this fixture must not run at the same time in one process.
class SoundPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/mirelo-path-XXXXXX";
        root = mkdtemp(pattern);
        fs::create_directories(root / "cwd");
        // Must be read before the change below, or TearDown would return to a directory it is
        // about to delete.
        saved = fs::current_path();
        fs::current_path(root / "cwd");
        // Only variables that are set are recorded, so that one which was unset is not later
        // restored as an empty string.
        for (const char* name : {"XDG_DATA_HOME", "HOME"})
            if (const char* value = std::getenv(name)) env.emplace_back(name, value);
        setenv("HOME", (root / "home").c_str(), 1);
        unsetenv("XDG_DATA_HOME");
    }
    void TearDown() override {
        // Leaves the temporary tree before it is removed, since the current directory lies inside
        // it.
        fs::current_path(saved);
        // A test may have set this when it was unset at the start; env then has no entry for it,
        // and the loop below would leave the test's value behind.
        unsetenv("XDG_DATA_HOME");
        for (const auto& [name, value] : env)
            setenv(name.c_str(), value.c_str(), 1);
        fs::remove_all(root);
    }

    fs::path root;
    fs::path saved;
    std::vector<std::pair<std::string, std::string>> env;
};

// A file is told by its size; size 0 makes a directory of that name instead.
struct Entry {
    const char* path; // under the test's root
    std::size_t size;
};

// Each case builds its own tree, looks up one name and checks which file answered. In the byte
// order case, "Bell.wav" wins over "bell.WAV" because 'B' (0x42) sorts before 'b' (0x62), hence
// size 9. In the ASCII case the accented letters differ in their second byte, 0xA9 against 0x89,
// which case folding must leave alone.
TEST_F(SoundPathTest, BareNamesFollowTheSearchPath) {
    struct Case {
        const char* label;
        std::vector<Entry> entries;
        const char* xdgDataHome; // under the root when it starts with no '/'; null leaves it unset
        const char* name;
        FileStatus status;
        // Compared only when status is Ok; the zeros in the other cases are not checked.
        std::size_t size;
    } cases[] = {
        {"the current directory first",
         {{"cwd/s.wav", 1}, {"data/mirelo/sounds/s.wav", 2}},
         "/data",
         "s.wav",
         FileStatus::Ok,
         1},
        {"then XDG_DATA_HOME",
         {{"data/mirelo/sounds/s.wav", 2}},
         "/data",
         "s.wav",
         FileStatus::Ok,
         2},
        {"HOME's data folder when XDG_DATA_HOME is unset",
         {{"home/.local/share/mirelo/sounds/s.wav", 4}},
         nullptr,
         "s.wav",
         FileStatus::Ok,
         4},
        {"a relative XDG_DATA_HOME is ignored",
         {{"cwd/rel/mirelo/sounds/s.wav", 5}, {"home/.local/share/mirelo/sounds/s.wav", 4}},
         "rel",
         "s.wav",
         FileStatus::Ok,
         4},
        {"what is found first decides, even a directory",
         {{"cwd/s.wav", 0}, {"data/mirelo/sounds/s.wav", 2}},
         "/data",
         "s.wav",
         FileStatus::Refused,
         0},
        {"a name with a slash is not searched",
         {{"data/mirelo/sounds/sub/s.wav", 2}},
         "/data",
         "sub/s.wav",
         FileStatus::Missing,
         0},
        {"a name with a slash is taken from the current directory",
         {{"cwd/sub/s.wav", 3}},
         "/data",
         "sub/s.wav",
         FileStatus::Ok,
         3},
        {"a name saved in another case finds the file",
         {{"cwd/bell.wav", 7}},
         "/data",
         "BELL.WAV",
         FileStatus::Ok,
         7},
        {"the exact name comes before one in another case",
         {{"cwd/bell.wav", 7}, {"cwd/BELL.WAV", 8}},
         "/data",
         "BELL.WAV",
         FileStatus::Ok,
         8},
        {"of several in other cases, the first in byte order",
         {{"cwd/bell.WAV", 7}, {"cwd/Bell.wav", 9}},
         "/data",
         "BELL.WAV",
         FileStatus::Ok,
         9},
        {"another case in a folder before the exact name in the next",
         {{"cwd/bell.wav", 7}, {"data/mirelo/sounds/BELL.WAV", 2}},
         "/data",
         "BELL.WAV",
         FileStatus::Ok,
         7},
        {"another case in a later folder",
         {{"data/mirelo/sounds/bell.wav", 2}},
         "/data",
         "Bell.Wav",
         FileStatus::Ok,
         2},
        {"a path's file name in another case",
         {{"cwd/sub/bell.wav", 3}},
         "/data",
         "sub/BELL.WAV",
         FileStatus::Ok,
         3},
        {"but not its folder's",
         {{"cwd/sub/bell.wav", 3}},
         "/data",
         "SUB/bell.wav",
         FileStatus::Missing,
         0},
        {"only ASCII letters differ in case",
         {{"cwd/\xc3\xa9t\xc3\xa9.wav", 4}},
         "/data",
         "\xc3\x89T\xc3\x89.WAV",
         FileStatus::Missing,
         0},
        {"<none> is never a file", {{"cwd/<none>", 6}}, "/data", "<none>", FileStatus::Missing, 0},
        {"nor is an empty name", {}, "/data", "", FileStatus::Missing, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (const Entry& e : c.entries) {
            const fs::path path = root / e.path;
            if (e.size == 0) {
                fs::create_directories(path);
            } else {
                fs::create_directories(path.parent_path());
                std::ofstream(path) << std::string(e.size, 'x');
            }
        }
        // A value such as "/data" becomes a folder under root, while "rel" is passed on unchanged
        // and so stays relative. That case puts a file of size 5 where "rel" would lead from the
        // current directory, so honouring it would show up as 5 instead of 4.
        if (!c.xdgDataHome)
            unsetenv("XDG_DATA_HOME");
        else if (c.xdgDataHome[0] == '/')
            setenv("XDG_DATA_HOME", (root.string() + c.xdgDataHome).c_str(), 1);
        else
            setenv("XDG_DATA_HOME", c.xdgDataHome, 1);

        SoundFile file;
        EXPECT_EQ(FindSoundFile(c.name, file), c.status);
        if (c.status == FileStatus::Ok) {
            EXPECT_EQ(file.Identity().size, std::int64_t(c.size));
        }

        // Empties cwd but keeps the directory itself, as it is the process's current directory and
        // the next case looks there again.
        for (const fs::directory_entry& entry : fs::directory_iterator(root / "cwd"))
            fs::remove_all(entry.path());
        for (const char* dir : {"data", "home"})
            fs::remove_all(root / dir);
    }
}

// Found when neither the current directory nor the user's folder has it.
TEST_F(SoundPathTest, TheProgramsOwnSoundsComeLast) {
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    const std::vector<std::string> path = SoundSearchPath();
    // Stops the test here if the list is short, because the lines below index into it.
    ASSERT_GE(path.size(), 3u);
    EXPECT_EQ(path[0], "");
    EXPECT_EQ(path[1], (root / "data/mirelo/sounds").string());
    EXPECT_EQ(path.back(), MIRELO_SOUNDS_BUILD_DIR);

    SoundFile file;
    // This test writes no files under root, so the first two folders cannot supply the name.
    ASSERT_EQ(FindSoundFile("tick.wav", file), FileStatus::Ok);
    SoundFile own;
    // Starts after the two entries checked above and stops at the first that opens, as the search
    // itself should.
    for (std::size_t i = 2; i < path.size(); ++i)
        if (own.Open(path[i] + "/tick.wav") == FileStatus::Ok) break;
    EXPECT_EQ(file.Identity(), own.Identity());
}

} // namespace
} // namespace mirelo::audio
