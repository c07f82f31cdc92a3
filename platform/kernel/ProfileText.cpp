/*
 * Splits profile text into blocks of lines, edits them in memory and joins them back into text.
 * Block 0 holds whatever stands before the first header, so the list of a parsed model is never
 * empty. Two indexes speed up lookups: sections_ maps a lower-case section name to its block
 * positions, and each block maps a lower-case key to a line position. Both hold plain positions,
 * so an edit that shifts blocks or entries must rebuild them before the next lookup.
 */
#include "ProfileText.h"

#include <algorithm>

namespace mirelo::kernel {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Returns a view into the same characters, so it lives only as long as they do. Input of blanks
// alone gives an empty view.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Folds ASCII letters only. Bytes of multi-byte UTF-8 characters pass unchanged, so accented names
// match only in the same case.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// Valid UTF-8 (no overlong forms, surrogates or code points past U+10FFFF) without control
// characters other than TAB: what a text editor writes. CR and LF are controls too, so a text
// never breaks a line.
bool IsText(std::string_view s) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
    // tests below.
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        const unsigned char lead = *p++;
        if (lead < 0x80) {
            if ((lead < 0x20 && lead != '\t') || lead == 0x7F) return false;
            continue;
        }
        int extra;
        // least is the smallest code point that needs this many bytes; a smaller result is an
        // overlong form. E0 80 AF decodes to 0x2F, below 0x800, and is refused.
        char32_t code, least;
        if (lead >= 0xC2 && lead <= 0xDF)
            extra = 1, code = lead & 0x1F, least = 0x80;
        else if (lead >= 0xE0 && lead <= 0xEF)
            extra = 2, code = lead & 0x0F, least = 0x800;
        else if (lead >= 0xF0 && lead <= 0xF4)
            extra = 3, code = lead & 0x07, least = 0x10000;
        else
            return false;
        // A character cut off at the end of the text is refused before its missing bytes are read.
        if (end - p < extra) return false;
        for (int i = 0; i < extra; ++i, ++p) {
            if ((*p & 0xC0) != 0x80) return false;
            code = code << 6 | (*p & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    }
    return true;
}

} // namespace

ProfileText ProfileText::Parse(std::string_view text) {
    ProfileText profile;
    profile.blocks_.emplace_back(); // the lines before the first header
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        // Without a final LF the rest of the text is the last line; with one, no extra empty line
        // follows it.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        while (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);

        // Binary debris is nobody's text: it is neither read nor written back.
        if (!IsText(raw)) continue;
        std::string_view body = Trim(raw);
        if (!body.empty() && body.front() == '[') {
            Block block;
            // The raw header keeps its indentation and any text after ']'. "[ Main ] x" is written
            // back as it stands but is looked up as "main".
            block.header = std::string(raw);
            std::size_t close = body.find(']');
            if (close != std::string_view::npos) {
                block.displayName = std::string(Trim(body.substr(1, close - 1)));
                block.name = Lower(block.displayName);
                block.readable = true;
            }
            profile.blocks_.push_back(std::move(block));
            continue;
        }
        Line line;
        line.raw = std::string(raw);
        if (!body.empty() && body.front() != ';') {
            std::size_t eq = body.find('=');
            // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c". With no '=' the
            // whole line lands in key, and the check below must drop it before eq + 1 is used.
            std::string_view key = Trim(body.substr(0, eq));
            // Neither entry, comment nor blank: it means nothing and goes at the next write.
            if (eq == std::string_view::npos || key.empty()) continue;
            line.isEntry = true;
            line.key = std::string(key);
            line.value = std::string(Trim(body.substr(eq + 1)));
        }
        profile.blocks_.back().lines.push_back(std::move(line));
    }
    profile.Reindex();
    return profile;
}

void ProfileText::IndexBlock(Block& block) {
    block.keys.clear();
    // try_emplace leaves an existing key alone, which is what makes the first of several
    // duplicates win.
    for (std::size_t i = 0; i < block.lines.size(); ++i)
        if (block.lines[i].isEntry) block.keys.try_emplace(Lower(block.lines[i].key), i);
}

void ProfileText::Reindex() {
    sections_.clear();
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
        IndexBlock(blocks_[b]);
        if (blocks_[b].readable) sections_[blocks_[b].name].push_back(b);
    }
}

const ProfileText::Line* ProfileText::FindLine(std::string_view section,
                                               std::string_view key) const {
    auto found = sections_.find(Lower(Trim(section)));
    if (found == sections_.end()) return nullptr;
    std::string lowerKey = Lower(Trim(key));
    // Positions were added in ascending order, so a later block of the same name is asked only
    // when the earlier ones lack the key.
    for (std::size_t b : found->second) {
        const Block& block = blocks_[b];
        auto entry = block.keys.find(lowerKey);
        if (entry != block.keys.end()) return &block.lines[entry->second];
    }
    return nullptr;
}

// The view points into the model: copy it before the next edit.
std::optional<std::string_view> ProfileText::Find(std::string_view section,
                                                  std::string_view key) const {
    const Line* line = FindLine(section, key);
    if (!line) return std::nullopt;
    return std::string_view(line->value);
}

bool ProfileText::Set(std::string_view section, std::string_view key, std::string_view value) {
    value = Trim(value); // it would read back trimmed
    if (const Line* found = FindLine(section, key)) {
        // An equal value leaves the line's own spacing alone: "Key = 1" set to "1" is not
        // rewritten.
        if (found->value == value) return false;
        Line* line = const_cast<Line*>(found);
        line->value = std::string(value);
        // From here the line is written from key and value. The key keeps the file's spelling, not
        // the caller's.
        line->changed = true;
        line->raw.clear();
        return true;
    }
    std::string sectionName = Lower(Trim(section));
    auto found = sections_.find(sectionName);
    if (found == sections_.end()) {
        // Keep a blank line between the old last section and the new one.
        Block& last = blocks_.back();
        bool lastIsBlank = !last.lines.empty() && !last.lines.back().isEntry &&
                           Trim(last.lines.back().raw).empty();
        bool fileEmpty = blocks_.size() == 1 && last.lines.empty();
        if (!fileEmpty && !lastIsBlank) last.lines.emplace_back();
        Block block;
        block.displayName = std::string(Trim(section));
        block.name = sectionName;
        block.readable = true;
        block.added = true;
        // This may reallocate blocks_, so the reference last must not be used afterwards.
        blocks_.push_back(std::move(block));
        found = sections_.emplace(sectionName, std::vector<std::size_t>{blocks_.size() - 1}).first;
    }
    // After the block's last entry, so that comments and blank lines that lead into the next
    // section stay with it. Only non-entries move, so the key index stays valid.
    Block& block = blocks_[found->second.front()];
    auto lastEntry = std::find_if(block.lines.rbegin(), block.lines.rend(),
                                  [](const Line& l) { return l.isEntry; });
    // Counts the lines up to and including the last entry. With entry, comment, entry, blank it
    // gives 3, just before the blank; with no entries it gives 0, right under the header.
    std::size_t at = std::size_t(block.lines.rend() - lastEntry);
    Line line;
    line.isEntry = true;
    line.changed = true;
    line.key = std::string(Trim(key));
    line.value = std::string(value);
    block.lines.insert(block.lines.begin() + std::ptrdiff_t(at), std::move(line));
    block.keys.try_emplace(Lower(Trim(key)), at);
    return true;
}

bool ProfileText::RemoveKey(std::string_view section, std::string_view key) {
    auto found = sections_.find(Lower(Trim(section)));
    if (found == sections_.end()) return false;
    std::string lowerKey = Lower(Trim(key));
    bool removed = false;
    for (std::size_t b : found->second) {
        auto& lines = blocks_[b].lines;
        auto end = std::remove_if(lines.begin(), lines.end(), [&](const Line& l) {
            return l.isEntry && Lower(l.key) == lowerKey;
        });
        removed = removed || end != lines.end();
        lines.erase(end, lines.end());
    }
    // Erasing moves later entries up, so stored positions would point at the wrong lines.
    if (removed) Reindex();
    return removed;
}

bool ProfileText::RemoveSection(std::string_view section) {
    std::string name = Lower(Trim(section));
    // Starts at block 1 because the headerless first block must stay: Serialize writes no header
    // for it. A matching block goes with its comments; one with a broken header never matches.
    auto end = std::remove_if(blocks_.begin() + 1, blocks_.end(),
                              [&](const Block& b) { return b.readable && b.name == name; });
    bool removed = end != blocks_.end();
    blocks_.erase(end, blocks_.end());
    if (removed) Reindex();
    return removed;
}

std::string ProfileText::Serialize() const {
    std::string out;
    for (const Block& block : blocks_) {
        if (block.added)
            out += "[" + block.displayName + "]\n";
        else if (&block != &blocks_.front())
            out += block.header + "\n";
        for (const Line& line : block.lines)
            out += (line.changed ? line.key + "=" + line.value : line.raw) + "\n";
    }
    return out;
}

bool ProfileText::IsWritableSection(std::string_view name) {
    name = Trim(name);
    // Parse ends the name at the first ']', so "a]b" would read back as "a". A '[' inside the name
    // does no harm.
    return !name.empty() && IsText(name) && name.find(']') == std::string_view::npos;
}

bool ProfileText::IsWritableKey(std::string_view name) {
    // Trimmed first because Parse judges the trimmed line: " ;x" would still read back as a
    // comment.
    name = Trim(name);
    return !name.empty() && IsText(name) && name.find('=') == std::string_view::npos &&
           name.front() != '[' && name.front() != ';';
}

bool ProfileText::IsWritableValue(std::string_view value) {
    // '=' and ';' are fine here, since Parse splits at the first '=' and looks for ';' only at the
    // line's start. An empty value passes and reads back as empty, not as missing.
    return IsText(value);
}

} // namespace mirelo::kernel
