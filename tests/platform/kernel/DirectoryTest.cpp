/*
 * Checks that the current directory can be changed and read back even when its path is very long,
 * and that a refused change leaves it as it was.
 */
#include "platform/kernel/Directory.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;
using mirelo::kernel::ChangeDirectory;
using mirelo::kernel::CurrentDirectory;

TEST(Directory, ChangesAndReportsTheCurrentDirectoryOfAnyLength) {
    std::string start = CurrentDirectory();
    ASSERT_FALSE(start.empty());
    char pattern[] = "/tmp/mirelo-dir-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // Resolves symbolic links, since the reported directory is compared as text.
    std::string root = fs::canonical(pattern).string();
    std::string deep = root;
    // Twelve components of 61 characters, slash included, add 732 to the root.
    for (int i = 0; i < 12; ++i)
        deep += "/" + std::string(60, char('a' + i)); // far past 256
    fs::create_directories(deep);

    EXPECT_TRUE(ChangeDirectory(deep.c_str()));
    EXPECT_EQ(CurrentDirectory(), deep);
    EXPECT_TRUE(ChangeDirectory(".."));
    EXPECT_EQ(CurrentDirectory(), fs::path(deep).parent_path().string());

    EXPECT_FALSE(ChangeDirectory((root + "/missing").c_str()));
    EXPECT_FALSE(ChangeDirectory(""));
    EXPECT_FALSE(ChangeDirectory(nullptr));
    EXPECT_EQ(CurrentDirectory(), fs::path(deep).parent_path().string());

    // Leaves the tree before deleting it, and restores the directory for later tests.
    EXPECT_TRUE(ChangeDirectory(start.c_str()));
    fs::remove_all(root);
}
