// A line of text cut into the runs that are shaped one at a time, in the order they stand on
// the screen: the Unicode bidirectional algorithm gives each character its level, and a run
// holds characters of one level, one script and one face.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace mirelo::gdi {

// Code points of UTF-8 text; a byte that starts no valid sequence stands for itself as U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view s);

struct TextRun {
    std::size_t start = 0; // in the line's characters, logical order
    std::size_t length = 0;
    bool rightToLeft = false;
    std::uint32_t script = 0; // an ISO 15924 tag as HarfBuzz takes it; 0 lets it guess
    std::uint16_t face = 0;   // the face the run is drawn from, as the caller numbered them
    // Text in scripts written letter by letter (Latin, the digits, ideographs) alone is drawn
    // as it always was: without kerning, so that the clock's digits do not shift as they
    // change, and without ligatures.
    bool letterByLetter = true;
};

// faces[i] is the face the caller chose for text[i]. The paragraph's direction is that of its
// first strong character (left to right when none), as desktop text views choose it.
std::vector<TextRun> VisualRuns(const std::vector<char32_t>& text,
                                const std::vector<std::uint16_t>& faces);

// Marks and joiners belong to the character before them and are drawn from its face.
bool JoinsPrevious(char32_t c);

} // namespace mirelo::gdi
