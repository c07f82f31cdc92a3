#include "Utf8.h"

#include <cstring>

namespace mirelo::kernel {

namespace {
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
} // namespace

std::size_t Utf8PrefixLength(const char* s, std::size_t maxBytes) {
    std::size_t n = 0;
    while (n < maxBytes && s[n] != '\0')
        ++n;
    if (s[n] == '\0' || n == 0) return n;
    // Cut inside the text: back up over a character whose bytes run past the limit. A
    // character has at most three continuation bytes; a longer run is not text to protect.
    const auto* u = reinterpret_cast<const unsigned char*>(s);
    std::size_t start = n;
    while (start > 0 && n - start < 3 && IsContinuation(u[start]))
        --start;
    if (start == n || IsContinuation(u[start])) return n;
    unsigned char lead = u[start];
    std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return start + need > n ? start : n;
}

std::size_t CopyText(char* dst, std::size_t capacity, const char* src) {
    if (capacity == 0) return 0;
    std::size_t n = Utf8PrefixLength(src, capacity - 1);
    std::memmove(dst, src, n);
    dst[n] = '\0';
    return n;
}

std::size_t AppendText(char* dst, std::size_t capacity, const char* src) {
    std::size_t used = std::strlen(dst);
    if (used + 1 >= capacity) return 0;
    return CopyText(dst + used, capacity - used, src);
}

} // namespace mirelo::kernel
