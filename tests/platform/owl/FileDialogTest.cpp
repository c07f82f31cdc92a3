// The file-open dialog on the null platform, its filters in the Windows form, and GetFileTitle.
#include "platform/owl/FileDialog.h"
#include "platform/kernel/Directory.h"
#include "platform/owl/MessageBox.h"
#include "platform/owl/Session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fnmatch.h>

using mirelo::owl::FileFilter;

namespace {

class FileDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // OK moves the whole process to the chosen file's folder, so the starting directory is
        // kept here for TearDown to go back to.
        start_ = mirelo::kernel::CurrentDirectory();
        // mkdtemp writes the unique name over the six X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/mirelo-dialog-XXXXXX";
        dir_ = mkdtemp(pattern);
        std::filesystem::create_directory(dir_ + "/pictures");
    }
    void TearDown() override {
        // The process leaves the temporary tree before remove_all deletes it. The steps after it
        // reset state that all tests of the process share: the recorded dialogs and the
        // session-ending flag.
        mirelo::kernel::ChangeDirectory(start_.c_str());
        mirelo::owl::ClearShownFileDialogs();
        mirelo::owl::SetSessionEnding(false);
        std::filesystem::remove_all(dir_);
    }
    std::string start_, dir_;
};

} // namespace

// Bars separate descriptions and patterns in turn, and semicolons split one pattern field.
// "Pictures|*.bmp;*.dib|All|*.*|" thus gives two filters, the first with two patterns. The last
// bar is optional, blanks around a pattern are dropped, and a description with no pattern after it
// gives no filter.
TEST(FileFilterText, WindowsFormGivesDescriptionsAndPatterns) {
    const struct {
        const char* text;
        std::vector<FileFilter> expected;
    } cases[] = {
        {"Bitmap Files (*.BMP)|*.bmp|", {{"Bitmap Files (*.BMP)", {"*.bmp"}}}},
        {"Pictures|*.bmp;*.dib|All|*.*|", {{"Pictures", {"*.bmp", "*.dib"}}, {"All", {"*.*"}}}},
        {"No trailing bar|*.bmp", {{"No trailing bar", {"*.bmp"}}}},
        {"Blanks| *.bmp ; *.rle |", {{"Blanks", {"*.bmp", "*.rle"}}}},
        {"Description only|", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(mirelo::owl::ParseFileFilter(c.text), c.expected);
    }
}

// fnmatch with flags 0 tells upper from lower case, so each letter outside a set is turned into a
// set of both its cases.
TEST(FileFilterText, PatternsMatchWithoutRegardToCase) {
    const std::string pattern = mirelo::owl::CaseInsensitivePattern("*.bmp");
    EXPECT_EQ(pattern, "*.[bB][mM][pP]");
    for (const char* name : {"sky.bmp", "SKY.BMP", "Sky.BmP"})
        EXPECT_EQ(fnmatch(pattern.c_str(), name, 0), 0) << name;
    for (const char* name : {"sky.bmx", "sky.png", "bmp"})
        EXPECT_NE(fnmatch(pattern.c_str(), name, 0), 0) << name;
    // Sets and digits are left as they are.
    EXPECT_EQ(mirelo::owl::CaseInsensitivePattern("a[xY]?1"), "[aA][xY]?1");
}

// The result is 0 on success, -1 when the path has no file name, and otherwise the size needed
// with the terminating null. "sky.bmp" has 7 characters: a size of 8 just fits, while 7 returns 8.
TEST(GetFileTitle, NameWithoutItsFolder) {
    const struct {
        const char* path;
        WORD size;
        short result;
        const char* title; // what the buffer holds after the call
    } cases[] = {
        {"/home/ann/pictures/sky.bmp", 50, 0, "sky.bmp"},
        {"sky.bmp", 50, 0, "sky.bmp"},
        {"/sky.bmp", 8, 0, "sky.bmp"},
        {"/home/sky.bmp", 7, 8, "(kept)"}, // too small: says what it needs
        {"/home/ann/", 50, -1, "(kept)"},
        {"", 50, -1, "(kept)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Filled anew for each case, so finding "(kept)" afterwards shows that a failing call
        // wrote nothing.
        char title[50] = "(kept)";
        EXPECT_EQ(GetFileTitle(c.path, title, c.size), c.result);
        EXPECT_STREQ(title, c.title);
    }
}

TEST_F(FileDialogTest, RequestCarriesTheData) {
    TOpenSaveDialog::TData data(OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "Bitmap Files (*.BMP)|*.bmp|",
                                nullptr, "", "BMP");
    // A dialog without a queued answer ends as Cancel but is still recorded, which is what the
    // checks below read.
    EXPECT_EQ(TFileOpenDialog(nullptr, data).Execute(), IDCANCEL) << "Cancel when unanswered";
    const auto& shown = mirelo::owl::ShownFileDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].flags, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
    EXPECT_EQ(shown[0].filters, (std::vector<FileFilter>{{"Bitmap Files (*.BMP)", {"*.bmp"}}}));
    // Filter indexes count from 1, and the data starts on the first filter without being told so.
    EXPECT_EQ(shown[0].filterIndex, 1);
    EXPECT_EQ(shown[0].defExt, "BMP");
    EXPECT_EQ(shown[0].initialDir, "");
    EXPECT_EQ(shown[0].fileName, "");
    EXPECT_EQ(shown[0].title, "");
}

TEST_F(FileDialogTest, OkKeepsThePathAndMovesToItsFolder) {
    TOpenSaveDialog::TData data(OFN_FILEMUSTEXIST, "Bitmap Files (*.BMP)|*.bmp|");
    const std::string chosen = dir_ + "/pictures/sky.bmp";
    mirelo::owl::QueueFileDialogAnswer(chosen);
    EXPECT_EQ(TFileOpenDialog(nullptr, data).Execute(), IDOK);
    EXPECT_EQ(data.FileName, chosen);
    // canonical resolves symbolic links, as the reported current directory does; a plain
    // comparison would fail where /tmp is a link.
    EXPECT_EQ(mirelo::kernel::CurrentDirectory(),
              std::filesystem::canonical(dir_ + "/pictures").string());

    // The next run opens at the file chosen last; Cancel then changes nothing.
    mirelo::kernel::ChangeDirectory(dir_.c_str());
    // An empty optional stands for the user's Cancel, where a path stands for OK.
    mirelo::owl::QueueFileDialogAnswer(std::nullopt);
    EXPECT_EQ(TFileOpenDialog(nullptr, data).Execute(), IDCANCEL);
    // Both runs are in the record, so the second request is the last entry.
    EXPECT_EQ(mirelo::owl::ShownFileDialogs().back().fileName, chosen);
    EXPECT_EQ(data.FileName, chosen);
    EXPECT_EQ(mirelo::kernel::CurrentDirectory(), std::filesystem::canonical(dir_).string());
}

TEST_F(FileDialogTest, NoChangeDirKeepsTheCurrentDirectory) {
    TOpenSaveDialog::TData data(OFN_NOCHANGEDIR);
    // Starting in dir_ and choosing a file in its subfolder makes staying and moving give
    // different directories.
    mirelo::kernel::ChangeDirectory(dir_.c_str());
    mirelo::owl::QueueFileDialogAnswer(dir_ + "/pictures/sky.bmp");
    EXPECT_EQ(TFileOpenDialog(nullptr, data).Execute(), IDOK);
    EXPECT_EQ(mirelo::kernel::CurrentDirectory(), std::filesystem::canonical(dir_).string());
}

TEST_F(FileDialogTest, NoDialogOnceTheSessionEnds) {
    TOpenSaveDialog::TData data;
    mirelo::owl::SetSessionEnding(true);
    // This answer would give IDOK if a dialog ran, so IDCANCEL and the empty record together show
    // that none was opened.
    mirelo::owl::QueueFileDialogAnswer(dir_ + "/pictures/sky.bmp");
    EXPECT_EQ(TFileOpenDialog(nullptr, data).Execute(), IDCANCEL);
    EXPECT_TRUE(mirelo::owl::ShownFileDialogs().empty());
    EXPECT_EQ(data.FileName, "");
}
