/*
 * Builds the window title in the caller's buffer, stopping at whichever limit is reached first,
 * characters or bytes. ComposeTitle feeds the shown pieces and their separators through one
 * append, which measures, cuts and, where asked, isolates each of them. The running totals in
 * TitleText carry what is left from one piece to the next, so the order of the calls decides which
 * text is cut.
 */
#include "Title.h"

#include "platform/kernel/Utf8.h"

#include <algorithm>
#include <cstring>

using mirelo::kernel::HoldsRightToLeft;
using mirelo::kernel::Utf8CharacterCount;
using mirelo::kernel::Utf8CharacterPrefix;
using mirelo::kernel::Utf8PrefixLength;

namespace {

constexpr char kFirstStrongIsolate[] = "\xE2\x81\xA8";    // U+2068
constexpr char kPopDirectionalIsolate[] = "\xE2\x81\xA9"; // U+2069
// The terminator is left out: each mark is 3 bytes, so a pair costs 6.
constexpr std::size_t kMarkBytes = sizeof kFirstStrongIsolate - 1;

// The title as it grows: bounded in characters and in bytes, an isolate always closed.
class TitleText {
  public:
    TitleText(char* text, std::size_t size) : text_(text), size_(size) { text_[0] = '\0'; }

    void append(const char* piece, bool isolate) {
        std::size_t bytes = Utf8CharacterPrefix(piece, TitleCharacters - characters_);
        const std::size_t marks = isolate ? 2 * kMarkBytes : 0;
        // One byte is held back for the terminator that put writes after every copy.
        const std::size_t room = size_ - 1 - used_;
        // With 6 bytes left, an isolated piece would be marks around nothing, so it is dropped
        // whole.
        if (bytes == 0 || room <= marks) return;
        // Both marks are paid for before the text is cut, so the closing one still fits.
        bytes = Utf8PrefixLength(piece, std::min(bytes, room - marks));
        if (bytes == 0) return;
        if (isolate) put(kFirstStrongIsolate, kMarkBytes);
        put(piece, bytes);
        if (isolate) put(kPopDirectionalIsolate, kMarkBytes);
        characters_ += Utf8CharacterCount(piece, bytes);
    }

  private:
    void put(const char* s, std::size_t bytes) {
        std::memcpy(text_ + used_, s, bytes);
        used_ += bytes;
        text_[used_] = '\0';
    }

    char* text_;
    std::size_t size_;
    std::size_t used_ = 0;
    std::size_t characters_ = 0;
};

} // namespace

void ComposeTitle(char* text, std::size_t size, const char* caption, bool showCaption,
                  const char* timeText, bool showTime, const char* dateText, bool showDate) {
    if (size == 0) return;
    TitleText title(text, size);
    auto piece = [&](const char* s) { title.append(s, HoldsRightToLeft(s)); };
    if (showCaption) piece(caption);
    if (showTime) {
        if (showCaption) title.append(" - ", false);
        piece(timeText);
    }
    if (showDate) {
        if (showCaption || showTime) title.append(" - ", false);
        piece(dateText);
    }
}
