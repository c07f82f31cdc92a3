/*
 * Finds character boundaries in UTF-8 text, and builds cuts, counts and bounded copies on them.
 * Stepping through CharacterLength is lenient: a stray byte counts as one character, so each loop
 * moves on and stops at the terminator. DropInvalidUtf8 alone decodes strictly and works by size
 * instead of a terminator. CopyText and AppendText take their cut from Utf8PrefixLength.
 */
#include "Utf8.h"

#include <cstring>
#include <fribidi.h>

namespace mirelo::kernel {

namespace {
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The bytes of the character at u, or 1 for a byte that starts no whole character.
std::size_t CharacterLength(const unsigned char* u) {
    const unsigned char lead = u[0];
    const std::size_t need = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::size_t length = 1;
    // The terminator is no continuation byte, so a character cut short by the end of the text
    // stops the loop there: E2 82 00 gives length 2 of 3, hence 1.
    while (length < need && IsContinuation(u[length]))
        ++length;
    return length == need ? need : 1;
}
} // namespace

void CutToCharacters(char* text, std::size_t maxCharacters) {
    text[Utf8CharacterPrefix(text, maxCharacters)] = '\0';
}

std::size_t Utf8PrefixLength(const char* s, std::size_t maxBytes) {
    std::size_t n = 0;
    while (n < maxBytes && s[n] != '\0')
        ++n;
    // The byte at the limit is read too, so s needs a terminator within maxBytes + 1 readable
    // bytes or that many bytes.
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
    // For 61 E2 82 AC and a limit of 2, start backs up to 1, and 1 + 3 > 2 cuts before the E2.
    return start + need > n ? start : n;
}

std::size_t Utf8CharacterPrefix(const char* s, std::size_t maxCharacters) {
    const auto* u = reinterpret_cast<const unsigned char*>(s);
    std::size_t n = 0;
    for (std::size_t count = 0; count < maxCharacters && u[n] != '\0'; ++count)
        n += CharacterLength(u + n);
    return n;
}

std::size_t Utf8CharacterCount(const char* s, std::size_t bytes) {
    const auto* u = reinterpret_cast<const unsigned char*>(s);
    std::size_t count = 0;
    // A character that starts before the limit counts even when its last bytes lie past it.
    for (std::size_t n = 0; n < bytes && u[n] != '\0'; n += CharacterLength(u + n))
        ++count;
    return count;
}

bool HoldsRightToLeft(const char* text) {
    const auto* u = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t i = 0; u[i] != '\0';) {
        const std::size_t length = CharacterLength(u + i);
        // The mask strips the length bits of the lead: D7 90 gives 0x17, then 0x5D0, a Hebrew
        // letter.
        FriBidiChar c = length == 1 ? u[i] : u[i] & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            c = (c << 6) | (u[i + k] & 0x3F);
        const FriBidiCharType type = fribidi_get_bidi_type(c);
        if (FRIBIDI_IS_RTL(type) || FRIBIDI_IS_ARABIC(type)) return true;
        i += length;
    }
    return false;
}

std::string DropInvalidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto* u = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = u[i];
        const std::size_t need = lead < 0x80                   ? 1
                                 : lead >= 0xC2 && lead < 0xE0 ? 2
                                 : lead >= 0xE0 && lead < 0xF0 ? 3
                                 : lead >= 0xF0 && lead < 0xF5 ? 4
                                                               : 0;
        bool valid = need > 0 && i + need <= text.size();
        char32_t c = need == 1 ? lead : lead & (0x7F >> need);
        for (std::size_t k = 1; valid && k < need; ++k) {
            valid = IsContinuation(u[i + k]);
            c = (c << 6) | (u[i + k] & 0x3F);
        }
        constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && c >= kLeast[need] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        if (valid) out.append(text.substr(i, need));
        // After a bad lead only one byte is skipped, so E2 82 41 still keeps the 41.
        i += valid ? need : 1;
    }
    return out;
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
    // No room for even one byte: dst stays as it is. Otherwise the result counts the appended
    // bytes alone.
    if (used + 1 >= capacity) return 0;
    return CopyText(dst + used, capacity - used, src);
}

} // namespace mirelo::kernel
