// Byte-bounded copies of UTF-8 text that never end inside a multi-byte character.
#pragma once

#include <cstddef>

namespace mirelo::kernel {

// The length of the longest prefix of s, at most maxBytes long, that ends on a whole character.
std::size_t Utf8PrefixLength(const char* s, std::size_t maxBytes);

// Copies src into dst (capacity bytes, terminator included), cut on a whole character.
// Returns the number of bytes copied, terminator excluded. capacity 0 writes nothing.
std::size_t CopyText(char* dst, std::size_t capacity, const char* src);

// Appends src to the text in dst under the same rule.
std::size_t AppendText(char* dst, std::size_t capacity, const char* src);

} // namespace mirelo::kernel
