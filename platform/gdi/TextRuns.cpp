/*
 * Decodes UTF-8 and cuts a line into runs for shaping, in screen order. VisualRuns takes a script
 * and a bidi level for each character, held in arrays parallel to the text, and grows a run while
 * level, face and script stay equal. It then reorders whole runs by level; the characters inside a
 * run keep their logical positions.
 */
#include "TextRuns.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>

namespace mirelo::gdi {
namespace {

hb_script_t ScriptOf(char32_t c) {
    return hb_unicode_script(hb_unicode_funcs_get_default(), hb_codepoint_t(c));
}

bool OfNoScript(hb_script_t s) {
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

bool WrittenLetterByLetter(hb_script_t s) {
    switch (s) {
    case HB_SCRIPT_LATIN:
    case HB_SCRIPT_GREEK:
    case HB_SCRIPT_CYRILLIC:
    case HB_SCRIPT_HAN:
    case HB_SCRIPT_HIRAGANA:
    case HB_SCRIPT_KATAKANA:
    case HB_SCRIPT_HANGUL:
    case HB_SCRIPT_BOPOMOFO:
        return true;
    default:
        // Digits, spaces and punctuation count too, so a line such as "12:30" passes as a whole.
        return OfNoScript(s);
    }
}

// Digits, spaces and punctuation take the script of the text around them, so that a run is not
// cut at each of them.
std::vector<hb_script_t> ResolvedScripts(const std::vector<char32_t>& text) {
    std::vector<hb_script_t> scripts(text.size(), HB_SCRIPT_COMMON);
    hb_script_t last = HB_SCRIPT_COMMON;
    for (std::size_t i = 0; i < text.size(); ++i) {
        hb_script_t s = ScriptOf(text[i]);
        if (!OfNoScript(s)) last = s;
        scripts[i] = last;
    }
    // What comes before the first letter takes its script.
    auto first =
        std::find_if(scripts.begin(), scripts.end(), [](hb_script_t s) { return !OfNoScript(s); });
    // In "12 " followed by Hebrew letters, the digits and the space become Hebrew. Without any
    // letter the whole line stays COMMON.
    if (first != scripts.end()) std::fill(scripts.begin(), first, *first);
    return scripts;
}

// Only text that holds something right to left, or an explicit direction, needs the algorithm.
std::vector<FriBidiLevel> Levels(const std::vector<char32_t>& text) {
    std::vector<FriBidiLevel> levels(text.size(), 0);
    std::vector<FriBidiChar> chars(text.begin(), text.end());
    std::vector<FriBidiCharType> types(text.size());
    fribidi_get_bidi_types(chars.data(), FriBidiStrIndex(chars.size()), types.data());
    // Arabic digits are not of a right-to-left type, yet they raise the level to 2, hence the
    // separate Arabic test.
    if (std::none_of(types.begin(), types.end(), [](FriBidiCharType t) {
            return FRIBIDI_IS_RTL(t) || FRIBIDI_IS_ARABIC(t) || FRIBIDI_IS_EXPLICIT(t) ||
                   FRIBIDI_IS_ISOLATE(t);
        }))
        return levels;
    std::vector<FriBidiBracketType> brackets(text.size());
    fribidi_get_bracket_types(chars.data(), FriBidiStrIndex(chars.size()), types.data(),
                              brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    // FriBidi returns the highest level plus one, so 0 can only mean failure; the line is then
    // laid out left to right.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(),
                                            FriBidiStrIndex(chars.size()), &direction,
                                            levels.data()) == 0)
        std::fill(levels.begin(), levels.end(), 0);
    return levels;
}

} // namespace

std::vector<char32_t> DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xE2 >> 4 is 14, so three bytes. A continuation byte
        // matches no case and gets 0.
        int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t c = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
        bool valid = length > 0 && i + length <= s.size();
        for (int k = 1; valid && k < length; ++k) {
            auto next = static_cast<unsigned char>(s[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // The smallest code point each length may carry, indexed by length. C0 80 decodes to 0,
        // below 0x80, and is refused as overlong.
        constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && c >= kMin[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        out.push_back(valid ? c : 0xFFFD);
        // After a bad byte only one byte is skipped, so decoding picks up again at the next lead
        // byte; E2 82 at the end yields two U+FFFD.
        i += valid ? length : 1;
    }
    return out;
}

bool JoinsPrevious(char32_t c) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), hb_codepoint_t(c))) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
        return true;
    default:
        // The zero width non-joiner and joiner are format characters, which the mark categories
        // above do not cover.
        return c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) ||
               (c >= 0xE0100 && c <= 0xE01EF);
    }
}

// faces must hold an entry for each character of text.
std::vector<TextRun> VisualRuns(const std::vector<char32_t>& text,
                                const std::vector<std::uint16_t>& faces) {
    const std::vector<hb_script_t> scripts = ResolvedScripts(text);
    const std::vector<FriBidiLevel> levels = Levels(text);
    std::vector<TextRun> runs;
    std::vector<FriBidiLevel> runLevels;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool letterByLetter = WrittenLetterByLetter(ScriptOf(text[i]));
        if (!runs.empty() && runLevels.back() == levels[i] && runs.back().face == faces[i] &&
            runs.back().script == std::uint32_t(scripts[i])) {
            ++runs.back().length;
            // One character of another script, such as an Arabic letter, clears the flag for the
            // whole run, digits included.
            runs.back().letterByLetter = runs.back().letterByLetter && letterByLetter;
            continue;
        }
        runs.push_back(
            {i, 1, (levels[i] & 1) != 0, std::uint32_t(scripts[i]), faces[i], letterByLetter});
        runLevels.push_back(levels[i]);
    }
    // This waits until the runs are complete, because the loop above compares run.script with the
    // unchanged script value.
    for (TextRun& run : runs)
        if (OfNoScript(hb_script_t(run.script))) run.script = 0;

    // From the highest level down to the lowest odd one, every stretch at that level or above
    // turns round.
    if (runLevels.empty()) return runs;
    const FriBidiLevel highest = *std::max_element(runLevels.begin(), runLevels.end());
    // Without an odd level this stays above the highest, and the loop below does nothing.
    FriBidiLevel lowestOdd = highest + 1;
    for (FriBidiLevel l : runLevels)
        if (l & 1) lowestOdd = std::min(lowestOdd, l);
    // Runs A B C D at levels 0 1 2 1: level 2 turns C alone, level 1 turns B C D, giving A D C B.
    for (int level = highest; level >= int(lowestOdd); --level)
        for (std::size_t i = 0; i < runs.size();) {
            if (runLevels[i] < level) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < runs.size() && runLevels[end] >= level)
                ++end;
            std::reverse(runs.begin() + std::ptrdiff_t(i), runs.begin() + std::ptrdiff_t(end));
            // The levels must move with their runs, since the next lower level looks them up by
            // position.
            std::reverse(runLevels.begin() + std::ptrdiff_t(i),
                         runLevels.begin() + std::ptrdiff_t(end));
            i = end;
        }
    return runs;
}

} // namespace mirelo::gdi
