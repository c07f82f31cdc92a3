/*
 * Puts raw INI bytes on disk and reads them back through GetPrivateProfileInt and
 * GetPrivateProfileString, to pin down what a caller gets for odd numbers, missing names, short
 * buffers, damaged files and files changed from outside. The read calls name the file simply as
 * mirelo.ini, which is looked up in the test's settings folder. A parsed file may be kept between
 * calls, so tests that swap the file call DiscardProfileCache, except where noticing the swap is
 * the point.
 */
#include "TempConfig.h"

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using ProfileRead = TempConfig;
using namespace std::string_literals;

// Digits are taken up to the first character that does not fit, then the number is clamped to
// -32768..32767 rather than cut to its low 16 bits. 65636 tells the two apart: its low 16 bits are
// 100, but 32767 is expected. Likewise -65535 must give -32768, where wrapping would give 1.
TEST_F(ProfileRead, IntegersReadLikeStrtolAndSaturateToSixteenBits) {
    struct Case {
        const char* value;
        int expected;
    } cases[] = {
        {"1", 1},
        {"-1", -1},
        {"+7", 7},
        {"0042", 42},
        {"12abc", 12},
        {"3 4", 3},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"- 5", 0},
        {"0x10", 0},
        {"32767", 32767},
        {"32768", 32767},
        {"65536", 32767},
        {"65636", 32767},
        {"99999999", 32767},
        {"2147483648", 32767},
        {"99999999999999999999999", 32767},
        {"-32768", -32768},
        {"-32769", -32768},
        {"-65535", -32768},
        {"-70000", -32768},
        {"-99999999999999999999999", -32768},
    };
    std::string file = "[Options]\n";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        file += "K" + std::to_string(i) + "=" + cases[i].value + "\n";
    WriteFile(file);
    // No case expects 99, so a 0 for "abc" or for an empty value means that the key was found
    // without a number in it, not that the default was used.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(
            GetPrivateProfileInt("Options", ("K" + std::to_string(i)).c_str(), 99, "mirelo.ini"),
            cases[i].expected)
            << '"' << cases[i].value << '"';
}

TEST_F(ProfileRead, MissingThingsGiveTheDefault) {
    EXPECT_EQ(GetPrivateProfileInt("Options", "CenterX", -1, "mirelo.ini"), -1); // no file
    EXPECT_EQ(Get("Chimes", "Hour", "<none>"), "<none>");
    WriteFile("[Options]\nDigital=1\n");
    EXPECT_EQ(GetPrivateProfileInt("Options", "CenterX", -1, "mirelo.ini"), -1);
    EXPECT_EQ(GetPrivateProfileInt("Window", "Digital", 5, "mirelo.ini"), 5);
    EXPECT_EQ(Get("Options", "FileTitle", nullptr), "");
    EXPECT_EQ(GetPrivateProfileInt("Options", "Digital", 0, "other.ini"), 0);
    // A null section, key or file name gives the default as well, although the file does hold
    // Digital=1.
    EXPECT_EQ(GetPrivateProfileInt(nullptr, "Digital", 3, "mirelo.ini"), 3);
    EXPECT_EQ(GetPrivateProfileInt("Options", nullptr, 3, "mirelo.ini"), 3);
    EXPECT_EQ(GetPrivateProfileInt("Options", "Digital", 3, nullptr), 3);
}

TEST_F(ProfileRead, TextIsBoundedByTheBufferAndCutOnWholeCharacters) {
    WriteFile("[Visual]\r\nCaption=Horloge \xE2\x82\xAC\xC3\xA9t\xC3\xA9\r\n");
    // "Horloge " is 8 bytes, then € (3), é (2), t, é (2).
    struct Case {
        // The size includes the closing NUL. Size 12 leaves 11 bytes, just enough for "Horloge "
        // and €; size 13 leaves 12, but é would end at byte 13, so the text still stops after €.
        int size;
        const char* expected;
    } cases[] = {
        {1, ""},
        {2, "H"},
        {9, "Horloge "},
        {10, "Horloge "},
        {11, "Horloge "},
        {12, "Horloge \xE2\x82\xAC"},
        {13, "Horloge \xE2\x82\xAC"},
        {14, "Horloge \xE2\x82\xAC\xC3\xA9"},
        {64, "Horloge \xE2\x82\xAC\xC3\xA9t\xC3\xA9"},
    };
    for (const Case& c : cases) {
        char buf[80];
        // The marker shows whether the byte right after the allowed size was touched; 80 bytes
        // leave room for that check at size 64.
        std::memset(buf, '#', sizeof buf);
        int n = GetPrivateProfileString("visual", "CAPTION", "", buf, c.size, "mirelo.ini");
        EXPECT_STREQ(buf, c.expected) << "size " << c.size;
        EXPECT_EQ(n, int(std::strlen(c.expected))) << "size " << c.size;
        EXPECT_EQ(buf[c.size], '#') << "wrote past a buffer of " << c.size;
    }
    // With size 0 there is no room even for a NUL, so the buffer must stay as it was.
    char untouched[4] = "abc";
    EXPECT_EQ(GetPrivateProfileString("Visual", "Caption", "", untouched, 0, "mirelo.ini"), 0);
    EXPECT_STREQ(untouched, "abc");
    EXPECT_EQ(GetPrivateProfileString("Visual", "Caption", "", nullptr, 10, "mirelo.ini"), 0);

    char small[6];
    // A default is cut by the same rule as a stored value: five letters and the NUL fill the six
    // bytes.
    EXPECT_EQ(
        GetPrivateProfileString("Visual", "Missing", "Times New Roman", small, 6, "mirelo.ini"), 5);
    EXPECT_STREQ(small, "Times");
}

TEST_F(ProfileRead, BadFilesReadAsWhatTheyHoldOrAsDefaults) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string binary(4096, '\0');
    for (char& c : binary)
        c = char(random());
    std::string hugeValue(4 << 20, 'x');
    std::string manyLines;
    for (int i = 0; i < 200000; ++i)
        manyLines += "Key" + std::to_string(i) + "=" + "v\n";

    struct Case {
        const char* name;
        std::string file;
        std::string caption; // Visual Caption read into 20 bytes
        int digital;         // Options Digital, default 5
    } cases[] = {
        {"empty", "", "<default>", 5},
        {"binary", binary + "\n[Visual]\nCaption=ok\n[Options]\nDigital=2\n", "ok", 2},
        {"truncated in a header", "[Options]\nDigital=1\n[Vis", "<default>", 1},
        {"truncated in a key", "[Visual]\nCapt", "<default>", 5},
        {"huge value", "[Visual]\nCaption=" + hugeValue + "\n[Options]\nDigital=3\n",
         std::string(19, 'x'), 3},
        {"huge line without a newline", "[Options]\nDigital=4\n" + hugeValue, "<default>", 4},
        {"many lines", "[Options]\n" + manyLines + "Digital=6\n[Visual]\nCaption=c\n", "c", 6},
        {"out of range", "[Options]\nDigital=123456789012345678901234567890\n", "<default>", 32767},
        {"section line without ']'", "[Options\nDigital=1\n[Visual]\nCaption=v\n", "v", 5},
    };
    for (const Case& c : cases) {
        // Without this a case could be answered from the copy parsed for the case before it.
        mirelo::kernel::DiscardProfileCache();
        WriteFile(c.file);
        char buf[20];
        GetPrivateProfileString("Visual", "Caption", "<default>", buf, 20, "mirelo.ini");
        EXPECT_EQ(std::string(buf), c.caption) << c.name;
        EXPECT_EQ(GetPrivateProfileInt("Options", "Digital", 5, "mirelo.ini"), c.digital) << c.name;
    }
}

TEST_F(ProfileRead, SomethingOtherThanAFileReadsAsDefaults) {
    std::filesystem::create_directories(Dir());
    ASSERT_EQ(mkfifo(PathOf().c_str(), 0600), 0); // opening it for reading would block
    EXPECT_EQ(GetPrivateProfileInt("Options", "Digital", 5, "mirelo.ini"), 5);
    std::filesystem::remove(PathOf());
    std::filesystem::create_directories(PathOf());
    mirelo::kernel::DiscardProfileCache();
    EXPECT_EQ(GetPrivateProfileInt("Options", "Digital", 5, "mirelo.ini"), 5);
}

TEST_F(ProfileRead, OutsideChangesAreSeenWhileNothingIsPending) {
    WriteFile("[Options]\nDigital=1\n");
    EXPECT_EQ(GetPrivateProfileInt("Options", "Digital", 0, "mirelo.ini"), 1);

    // Replaced the way editors save: a new file renamed into place.
    std::ofstream(PathOf("new"), std::ios::binary) << "[Options]\nDigital=2\n";
    std::filesystem::rename(PathOf("new"), PathOf());
    EXPECT_EQ(GetPrivateProfileInt("Options", "Digital", 0, "mirelo.ini"), 2);

    // Rewritten in place with the same size: the modification time tells.
    WriteFile("[Options]\nDigital=3\n");
    // Leaves the access time alone and sets a modification time far in the past. The cache must
    // therefore react to a different time, not just to a later one.
    timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, PathOf().c_str(), times, 0), 0);
    EXPECT_EQ(GetPrivateProfileInt("Options", "Digital", 0, "mirelo.ini"), 3);

    std::filesystem::remove(PathOf());
    EXPECT_EQ(GetPrivateProfileInt("Options", "Digital", 0, "mirelo.ini"), 0);
}
