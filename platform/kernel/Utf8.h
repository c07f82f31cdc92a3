// Byte-bounded copies of UTF-8 text that never end inside a multi-byte character, and
// character counts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mirelo::kernel {

// Room for a text of that many characters of any script, terminator included.
constexpr std::size_t Utf8TextSize(std::size_t characters) {
    return 4 * characters + 1;
}

// Cuts the text after its first maxCharacters characters.
void CutToCharacters(char* text, std::size_t maxCharacters);

// The length of the longest prefix of s, at most maxBytes long, that ends on a whole character.
std::size_t Utf8PrefixLength(const char* s, std::size_t maxBytes);

// The length in bytes of the first maxCharacters characters (code points) of s, or of all of s
// when it has fewer. A byte that starts no whole character counts as one.
std::size_t Utf8CharacterPrefix(const char* s, std::size_t maxCharacters);

// The number of characters in the first `bytes` bytes of s, counted as Utf8CharacterPrefix
// counts them.
std::size_t Utf8CharacterCount(const char* s, std::size_t bytes);

// True when the text holds a letter written right to left (Hebrew, Arabic, ...) or a mark
// that asks for that direction.
bool HoldsRightToLeft(const char* text);

// The text without the bytes that start no valid character (overlong forms, surrogates and code
// points past U+10FFFF included).
std::string DropInvalidUtf8(std::string_view text);

// Copies src into dst (capacity bytes, terminator included), cut on a whole character.
// Returns the number of bytes copied, terminator excluded. capacity 0 writes nothing.
std::size_t CopyText(char* dst, std::size_t capacity, const char* src);

// Appends src to the text in dst under the same rule.
std::size_t AppendText(char* dst, std::size_t capacity, const char* src);

} // namespace mirelo::kernel
