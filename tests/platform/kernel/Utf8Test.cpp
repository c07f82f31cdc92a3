/*
 * Checks that text is cut, filtered, copied and appended by whole UTF-8 characters, with limits
 * given in bytes or in characters. The first three tests run tables of byte strings, mixing
 * well-formed text of one to four bytes a character with broken sequences, and name the failing
 * row by its length. The last test drives one small buffer through a chain of copies and appends,
 * so each of its steps depends on what the step before left there.
 */
#include "platform/kernel/Utf8.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

using mirelo::kernel::AppendText;
using mirelo::kernel::CopyText;
using mirelo::kernel::DropInvalidUtf8;
using mirelo::kernel::Utf8CharacterPrefix;
using mirelo::kernel::Utf8PrefixLength;

TEST(Utf8, PrefixEndsOnWholeCharacters) {
    // é = C3 A9, € = E2 82 AC, 😀 = F0 9F 98 80
    struct Case {
        // The row "\xC3" "b" is written in two pieces because a hex escape takes every hex digit
        // after it, and b is one.
        const char* text;
        std::size_t maxBytes;
        // For "a€", four bytes long, limits 2 and 3 both fall inside the euro sign and give 1,
        // while limit 4 takes it whole.
        std::size_t expected;
    } cases[] = {
        {"abc", 10, 3},
        {"abc", 2, 2},
        {"abc", 0, 0},
        {"a\xC3\xA9", 2, 1},
        {"a\xC3\xA9", 3, 3},
        {"a\xE2\x82\xAC", 2, 1},
        {"a\xE2\x82\xAC", 3, 1},
        {"a\xE2\x82\xAC", 4, 4},
        {"a\xF0\x9F\x98\x80", 4, 1},
        {"a\xF0\x9F\x98\x80", 5, 5},
        {"\xE2\x82\xAC\xE2\x82\xAC", 5, 3},
        // Broken text: nothing valid to protect, so the cut stays at the limit.
        {"a\x80\x80\x80\x80\x80", 4, 4},
        {"\xC3"
         "b",
         1, 1},
        {"a\x80\x80", 2, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8PrefixLength(c.text, c.maxBytes), c.expected)
            << "text of " << std::strlen(c.text) << " bytes, limit " << c.maxBytes;
}

TEST(Utf8, CharacterPrefixCountsCodePoints) {
    struct Case {
        const char* text;
        std::size_t maxCharacters;
        // The limit counts characters but the result counts bytes: two of three euro signs give 6.
        std::size_t expected; // bytes
    } cases[] = {
        {"abcdefghijk", 9, 9},
        {"abc", 9, 3},
        {"abc", 0, 0},
        {"\xC3\xA9\xC3\xA9", 1, 2},
        {"\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", 2, 6},
        {"a\xF0\x9F\x98\x80z", 2, 5},
        // Broken text: each stray byte is a character of its own, a cut sequence too.
        {"\x80\x80z", 2, 2},
        {"\xE2\x82z", 1, 1},
        {"\xE2\x82", 9, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8CharacterPrefix(c.text, c.maxCharacters), c.expected)
            << "text of " << std::strlen(c.text) << " bytes, " << c.maxCharacters << " characters";
}

TEST(Utf8, InvalidBytesAreDropped) {
    struct Case {
        // These are std::string and not char pointers so that the row with a NUL in the middle
        // keeps its full three bytes.
        std::string text;
        std::string kept;
    } cases[] = {
        {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"a\x80z", "az"},                   // a stray continuation byte
        {"\xC3", ""},                       // cut at the end
        {"\xC0\xAFz", "z"},                 // overlong
        {"\xED\xA0\x80z", "z"},             // a surrogate
        {"\xF4\x90\x80\x80z", "z"},         // past U+10FFFF
        {"\xFC\x8C\x8D\x8D\x8F\x8Dz", "z"}, // a six-byte form
        {std::string("a\0z", 3), std::string("a\0z", 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DropInvalidUtf8(c.text), c.kept) << c.text.size() << " bytes";
}

TEST(Utf8, CopyAndAppendStayInsideTheBuffer) {
    char buf[8];
    std::memset(buf, 'x', sizeof buf);
    // With a capacity of 0 not even the terminator may be written, so the fill byte has to
    // survive.
    EXPECT_EQ(CopyText(buf, 0, "abc"), 0u);
    EXPECT_EQ(buf[0], 'x');
    EXPECT_EQ(CopyText(buf, 1, "abc"), 0u);
    EXPECT_STREQ(buf, "");
    // A capacity of 4 leaves 3 bytes for text. The letter takes 1 and the euro sign needs 3, so
    // only the letter is copied.
    EXPECT_EQ(CopyText(buf, 4, "a\xE2\x82\xAC"), 1u);
    EXPECT_STREQ(buf, "a");
    // The buffer holds 1 byte and needs 1 for the terminator, which leaves 2: é fits and z does
    // not. The result counts the bytes added, not the new length.
    EXPECT_EQ(AppendText(buf, 4, "\xC3\xA9z"), 2u);
    EXPECT_STREQ(buf, "a\xC3\xA9");
    EXPECT_EQ(AppendText(buf, 4, "more"), 0u); // full
    EXPECT_STREQ(buf, "a\xC3\xA9");
    // This is the first byte past the capacity of 4 that the calls were given, so it still holds
    // the fill.
    EXPECT_EQ(buf[4], 'x');
}
