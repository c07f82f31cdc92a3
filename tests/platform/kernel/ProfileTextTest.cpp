/*
 * Tests the INI text model in memory, with no file involved: Parse turns text into a ProfileText,
 * Find looks values up, Set, RemoveKey and RemoveSection edit it, and Serialize turns it back into
 * text. Most tests are tables whose rows start from fresh text, so rows do not affect each other.
 * Together they fix two promises: lines that are text and were not edited come back as they were,
 * apart from their line ends, and lines that are not valid text are neither read nor written back.
 */
#include "platform/kernel/ProfileText.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using mirelo::kernel::ProfileText;
using namespace std::string_literals;

// Names match without regard to case, and blocks with the same section name are searched in file
// order until the key turns up. So in "[O] A=1 [X] [o] B=4" the key B is found in the second
// block, while a repeated A gives the first value. A header without ']' still ends the section
// before it, so its keys belong to no section; a header holding a control byte is ignored as a
// line, so the keys after it stay in the section above.
TEST(ProfileText, ReadsWhatTheFileSays) {
    struct Case {
        const char* name;
        // A std::string rather than a char pointer, so that rows written with the s suffix can
        // carry a NUL byte in the middle.
        std::string text;
        const char* section;
        const char* key;
        // std::nullopt means that the key is not found, which differs from "", a key that is there
        // with an empty value.
        std::optional<std::string> expected;
    } cases[] = {
        {"plain", "[Options]\nDigital=1\n", "Options", "Digital", "1"},
        {"names ignore case", "[Options]\nDigital=1\n", "oPTIONS", "DIGITAL", "1"},
        {"CRLF", "[Options]\r\nDigital=1\r\nNoFrame=0\r\n", "Options", "Digital", "1"},
        {"doubled CR", "[Options]\r\r\nDigital=1\r\r\n", "Options", "Digital", "1"},
        {"blanks trimmed", "  [ Options ]  \n \t Digital \t= \t1 \t\n", "Options", "Digital", "1"},
        {"blanks inside kept", "[Font]\nFont Name = Times New Roman \n", "Font", "Font Name",
         "Times New Roman"},
        {"empty value", "[Visual]\nCaption=\n", "Visual", "Caption", ""},
        {"'=' inside the value", "[Visual]\nCaption=a=b\n", "Visual", "Caption", "a=b"},
        {"no final newline", "[Options]\nDigital=7", "Options", "Digital", "7"},
        {"text after the header", "[Options] ; main\nDigital=1\n", "Options", "Digital", "1"},
        {"comment", "[Options]\n;Digital=1\n", "Options", "Digital", std::nullopt},
        {"indented comment", "[Options]\n  ; Digital=1\n", "Options", "Digital", std::nullopt},
        {"line without '='", "[Options]\nDigital\n", "Options", "Digital", std::nullopt},
        {"empty key", "[Options]\n=1\n", "Options", "", std::nullopt},
        {"before any section", "Digital=1\n[Options]\n", "Options", "Digital", std::nullopt},
        {"other section", "[Window]\nDigital=1\n", "Options", "Digital", std::nullopt},
        {"broken header hides its keys", "[Options]\nA=1\n[Window\nB=2\n", "Options", "B",
         std::nullopt},
        {"broken header names nothing", "[Window\nB=2\n", "Window", "B", std::nullopt},
        {"first duplicate key wins", "[Options]\nA=1\nA=2\n", "Options", "A", "1"},
        {"first duplicate section wins", "[O]\nA=1\n[X]\nA=9\n[o]\nA=3\n", "O", "A", "1"},
        {"duplicate sections read as one", "[O]\nA=1\n[X]\n[o]\nB=4\n", "O", "B", "4"},
        {"NUL byte: the line is not read", "[O]\nA=x\0y\nA=2\n"s, "O", "A", "2"},
        {"control byte: not read", "[O]\nA=x\x1By\nA=2\n", "O", "A", "2"},
        {"DEL: not read", "[O]\nA=x\x7F\nA=2\n", "O", "A", "2"},
        {"invalid UTF-8: not read", "[O]\nA=\xFF\xC3\nA=2\n", "O", "A", "2"},
        {"cut UTF-8 character: not read", "[O]\nA=\xE2\x82\n", "O", "A", std::nullopt},
        {"overlong UTF-8: not read", "[O]\nA=\xC0\xBD\n", "O", "A", std::nullopt},
        {"UTF-16 surrogate: not read", "[O]\nA=\xED\xA0\x80\n", "O", "A", std::nullopt},
        {"beyond U+10FFFF: not read", "[O]\nA=\xF4\x90\x80\x80\n", "O", "A", std::nullopt},
        {"tab inside a value", "[O]\nA=a\tb\n", "O", "A", "a\tb"},
        {"four-byte character", "[O]\nA=\xF0\x9F\x95\x90\n", "O", "A", "\xF0\x9F\x95\x90"},
        {"header with a NUL is no header", "[O\0]\nA=1\n"s, "O", "A", std::nullopt},
        {"header with a control byte is no header", "[O]\n[W\x01]\nA=1\n", "O", "A", "1"},
        {"empty file", "", "O", "A", std::nullopt},
    };
    for (const Case& c : cases) {
        ProfileText text = ProfileText::Parse(c.text);
        auto found = text.Find(c.section, c.key);
        // Stops the test on a mismatch, because the comparison below dereferences both optionals.
        ASSERT_EQ(found.has_value(), c.expected.has_value()) << c.name;
        if (found) {
            EXPECT_EQ(std::string(*found), *c.expected) << c.name;
        }
    }
}

// Blanks around '=', empty lines, comments and even broken headers with the keys below them must
// survive a round trip, or a save would change lines the user laid out by hand.
TEST(ProfileText, UnchangedFileWritesBackAsRead) {
    const char* files[] = {
        "",
        "; settings\n\n[Options]\nDigital = 1\n  \n[Broken\nx=1\n\n[Window]\nnLeft=-1\n",
        "[A]\nk=v\t\xC3\xA9\n;\t\xE2\x82\xAC\n[\n",
    };
    for (const char* file : files)
        EXPECT_EQ(ProfileText::Parse(file).Serialize(), file);
}

// A line with a NUL, control byte, DEL or invalid UTF-8 is dropped whole, not repaired: "A=1"
// followed by \x08 vanishes instead of becoming A=1. Dropping the header [W\x01] leaves B=2 under
// [O], the section where Find would look for it too. Carriage returns at the end of a line are
// stripped, but one inside a line makes the whole line go.
TEST(ProfileText, WritingDropsLinesThatAreNotText) {
    struct Case {
        const char* name;
        std::string before;
        const char* after;
    } cases[] = {
        {"NUL", "[O]\nA=1\nB=x\0y\n"s, "[O]\nA=1\n"},
        {"control bytes", "[O]\n\x01\x02\x1B[0m\nA=1\x08\nB=2\n", "[O]\nB=2\n"},
        {"DEL", "[O]\nA=\x7F\n", "[O]\n"},
        {"invalid UTF-8", "[O]\nA=caf\xE9\n\xFF\xFE\nB=2\n", "[O]\nB=2\n"},
        {"comment that is not text", "; ok\n;\xFF\n; \x01\n", "; ok\n"},
        {"header that is not text", "[O]\nA=1\n[W\x01]\nB=2\n", "[O]\nA=1\nB=2\n"},
        {"text that is no entry", "[O]\nodd line\n=1\nA=1\n", "[O]\nA=1\n"},
        {"a lone CR inside a line", "[O]\nA=1\rB=2\nC=3\n", "[O]\nC=3\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProfileText::Parse(c.before).Serialize(), c.after) << c.name;
}

// Set first looks for the key in every block of the section and changes it where it stands. If no
// block has it, the key goes after the last entry of the first block, ahead of any blank lines and
// comments that follow. A missing section is added at the end, with one blank line before it
// unless the file is empty or already ends in one. A changed line is written anew, so "B = 2"
// becomes "B=3".
TEST(ProfileText, EditsKeepEverythingElse) {
    using Edit = std::function<void(ProfileText&)>;
    struct Case {
        const char* name;
        const char* before;
        // A function rather than one name and value, so that a row can make several edits in
        // order.
        Edit edit;
        const char* after;
    } cases[] = {
        {"update in place", "; top\n[Options]\nA=1\n; note\nB = 2\n\n[Window]\nX=1\n",
         [](ProfileText& t) { t.Set("options", "b", "3"); },
         "; top\n[Options]\nA=1\n; note\nB=3\n\n[Window]\nX=1\n"},
        {"new key after the section's last entry", "[Options]\nA=1\n\n; window\n[Window]\nX=1\n",
         [](ProfileText& t) { t.Set("Options", "C", "9"); },
         "[Options]\nA=1\nC=9\n\n; window\n[Window]\nX=1\n"},
        {"new key in an empty section", "[Options]\n[Window]\n",
         [](ProfileText& t) { t.Set("Options", "C", "9"); }, "[Options]\nC=9\n[Window]\n"},
        {"new section at the end", "[Options]\nA=1\n",
         [](ProfileText& t) { t.Set("Alarms", "Count", "0"); },
         "[Options]\nA=1\n\n[Alarms]\nCount=0\n"},
        {"no second blank line", "[Options]\nA=1\n\n",
         [](ProfileText& t) { t.Set("Alarms", "Count", "0"); },
         "[Options]\nA=1\n\n[Alarms]\nCount=0\n"},
        {"first section of an empty file", "",
         [](ProfileText& t) {
             // The first call creates the section; the second must find it in memory and not add
             // another.
             t.Set("Alarms", "Count", "0");
             t.Set("Alarms", "Name1", "Wake");
         },
         "[Alarms]\nCount=0\nName1=Wake\n"},
        {"first duplicate key updated", "[O]\nA=1\nA=2\n",
         [](ProfileText& t) { t.Set("O", "A", "5"); }, "[O]\nA=5\nA=2\n"},
        {"new key into the first duplicate section", "[O]\nA=1\n[X]\n[O]\nB=2\n",
         [](ProfileText& t) { t.Set("O", "C", "3"); }, "[O]\nA=1\nC=3\n[X]\n[O]\nB=2\n"},
        {"key of a later duplicate updated there", "[O]\nA=1\n[O]\nB=2\n",
         [](ProfileText& t) { t.Set("O", "B", "3"); }, "[O]\nA=1\n[O]\nB=3\n"},
        {"broken header: a real section is added", "[O\nA=1\n",
         [](ProfileText& t) { t.Set("O", "A", "2"); }, "[O\nA=1\n\n[O]\nA=2\n"},
        {"CRLF file comes back as LF", "[O]\r\nA=1\r\r\n",
         [](ProfileText& t) { t.Set("O", "B", "2"); }, "[O]\nA=1\nB=2\n"},
        {"value blanks dropped", "[O]\n", [](ProfileText& t) { t.Set("O", "A", "  x y  "); },
         "[O]\nA=x y\n"},
        {"remove every copy of a key", "[O]\nA=1\nB=2\n[O]\nA=3\n",
         [](ProfileText& t) { t.RemoveKey("o", "a"); }, "[O]\nB=2\n[O]\n"},
        {"remove every block of a section", "[O]\nA=1\n[W]\nB=2\n[o]\nC=3\n",
         [](ProfileText& t) { t.RemoveSection("O"); }, "[W]\nB=2\n"},
        {"write after a removal", "[O]\nA=1\n[W]\nB=2\n[O]\nC=3\n",
         [](ProfileText& t) {
             // The first [O] is left empty but keeps its header. C still exists in the later [O],
             // so it is updated there and not added to the empty block.
             t.RemoveKey("O", "A");
             t.Set("O", "C", "4");
             t.Set("W", "D", "5");
         },
         "[O]\n[W]\nB=2\nD=5\n[O]\nC=4\n"},
    };
    for (const Case& c : cases) {
        ProfileText text = ProfileText::Parse(c.before);
        c.edit(text);
        EXPECT_EQ(text.Serialize(), c.after) << c.name;
    }
}

// The result tells a caller whether there is anything to save. Set compares with the trimmed
// value, so writing "1" over "A = 1" counts as no change.
TEST(ProfileText, ReportsWhetherAnythingChanged) {
    ProfileText text = ProfileText::Parse("[O]\nA = 1\n");
    EXPECT_FALSE(text.Set("O", "A", "1"));
    EXPECT_EQ(text.Serialize(), "[O]\nA = 1\n"); // same value: the line keeps its layout
    EXPECT_TRUE(text.Set("O", "A", "2"));
    EXPECT_EQ(text.Find("O", "A"), "2");
    EXPECT_TRUE(text.Set("O", "B", "3"));
    EXPECT_EQ(text.Find("O", "B"), "3");
    EXPECT_FALSE(text.RemoveKey("O", "missing"));
    EXPECT_FALSE(text.RemoveKey("missing", "A"));
    EXPECT_FALSE(text.RemoveSection("missing"));
    EXPECT_TRUE(text.RemoveKey("O", "A"));
    EXPECT_EQ(text.Find("O", "A"), std::nullopt);
}

// A name is refused when the line built from it would be read back differently. A key with '='
// would be split too early, one starting with '[' or ';' would look like a header or a comment,
// and a ']' would end a section name early. Blanks are trimmed, so "   " is no name but is allowed
// as a value. Line breaks, control bytes other than tab, and invalid UTF-8 are refused everywhere.
TEST(ProfileText, RefusesNamesAndValuesThatWouldBreakLines) {
    struct Case {
        const char* text;
        bool section;
        bool key;
        bool value;
    } cases[] = {
        {"Options", true, true, true},    {"Font Name", true, true, true},
        {"a\nb", false, false, false},    {"a\rb", false, false, false},
        {"a=b", true, false, true},       {"a]b", false, true, true},
        {"[a", true, false, true},        {";a", true, false, true},
        {"", false, false, true},         {"   ", false, false, true},
        {"a\tb", true, true, true},       {"caf\xC3\xA9", true, true, true},
        {"a\x01z", false, false, false},  {"a\x7F", false, false, false},
        {"caf\xE9", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProfileText::IsWritableSection(c.text), c.section) << c.text;
        EXPECT_EQ(ProfileText::IsWritableKey(c.text), c.key) << c.text;
        EXPECT_EQ(ProfileText::IsWritableValue(c.text), c.value) << c.text;
    }
}
