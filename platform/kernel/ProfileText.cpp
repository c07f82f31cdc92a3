#include "ProfileText.h"

#include <algorithm>

namespace mirelo::kernel {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

ProfileText ProfileText::Parse(std::string_view text) {
    ProfileText profile;
    profile.blocks_.emplace_back(); // the lines before the first header
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        while (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);

        std::string_view body = Trim(raw);
        bool hasNul = raw.find('\0') != std::string_view::npos;
        if (!body.empty() && body.front() == '[') {
            Block block;
            block.header = std::string(raw);
            std::size_t close = body.find(']');
            if (close != std::string_view::npos && !hasNul) {
                block.displayName = std::string(Trim(body.substr(1, close - 1)));
                block.name = Lower(block.displayName);
                block.readable = true;
            }
            profile.blocks_.push_back(std::move(block));
            continue;
        }
        Line line;
        line.raw = std::string(raw);
        std::size_t eq = body.find('=');
        if (!hasNul && eq != std::string_view::npos && body.front() != ';') {
            std::string_view key = Trim(body.substr(0, eq));
            if (!key.empty()) {
                line.isEntry = true;
                line.key = std::string(key);
                line.value = std::string(Trim(body.substr(eq + 1)));
            }
        }
        profile.blocks_.back().lines.push_back(std::move(line));
    }
    profile.Reindex();
    return profile;
}

void ProfileText::IndexBlock(Block& block) {
    block.keys.clear();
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
    for (std::size_t b : found->second) {
        const Block& block = blocks_[b];
        auto entry = block.keys.find(lowerKey);
        if (entry != block.keys.end()) return &block.lines[entry->second];
    }
    return nullptr;
}

std::optional<std::string_view> ProfileText::Find(std::string_view section,
                                                  std::string_view key) const {
    const Line* line = FindLine(section, key);
    if (!line) return std::nullopt;
    return std::string_view(line->value);
}

bool ProfileText::Set(std::string_view section, std::string_view key, std::string_view value) {
    value = Trim(value); // it would read back trimmed
    if (const Line* found = FindLine(section, key)) {
        if (found->value == value) return false;
        Line* line = const_cast<Line*>(found);
        line->value = std::string(value);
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
        blocks_.push_back(std::move(block));
        found = sections_.emplace(sectionName, std::vector<std::size_t>{blocks_.size() - 1}).first;
    }
    // After the block's last entry, so that comments and blank lines that lead into the next
    // section stay with it. Only non-entries move, so the key index stays valid.
    Block& block = blocks_[found->second.front()];
    auto lastEntry = std::find_if(block.lines.rbegin(), block.lines.rend(),
                                  [](const Line& l) { return l.isEntry; });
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
    if (removed) Reindex();
    return removed;
}

bool ProfileText::RemoveSection(std::string_view section) {
    std::string name = Lower(Trim(section));
    auto end = std::remove_if(blocks_.begin() + 1, blocks_.end(),
                              [&](const Block& b) { return b.readable && b.name == name; });
    bool removed = end != blocks_.end();
    blocks_.erase(end, blocks_.end());
    if (removed) Reindex();
    return removed;
}

std::string ProfileText::Serialize() const {
    // Lines holding a NUL byte are binary debris, not text anybody wrote: a save drops them, so
    // the file that comes out is text again.
    auto isText = [](const std::string& raw) { return raw.find('\0') == std::string::npos; };
    std::string out;
    for (const Block& block : blocks_) {
        if (block.added)
            out += "[" + block.displayName + "]\n";
        else if (&block != &blocks_.front() && isText(block.header))
            out += block.header + "\n";
        for (const Line& line : block.lines) {
            if (line.changed)
                out += line.key + "=" + line.value;
            else if (isText(line.raw))
                out += line.raw;
            else
                continue;
            out += '\n';
        }
    }
    return out;
}

bool ProfileText::IsWritableSection(std::string_view name) {
    name = Trim(name);
    return !name.empty() && !HasLineBreak(name) && name.find(']') == std::string_view::npos;
}

bool ProfileText::IsWritableKey(std::string_view name) {
    name = Trim(name);
    return !name.empty() && !HasLineBreak(name) && name.find('=') == std::string_view::npos &&
           name.front() != '[' && name.front() != ';';
}

bool ProfileText::IsWritableValue(std::string_view value) {
    return !HasLineBreak(value);
}

} // namespace mirelo::kernel
