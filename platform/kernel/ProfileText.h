// The text of one profile file as an editable model that keeps every line it does not change.
//
// A line is text when it is valid UTF-8 without control characters (TAB is allowed). A line that
// is not text, binary debris such as a NUL or an escape byte, is not there for the reader: it is
// neither read nor written back, whatever it looks like.
//
// How text lines are read (CRs at the end of a line are dropped, so LF and CRLF files read alike):
//   [name]        opens section "name" (blanks around the name dropped; text after ']' ignored)
//   key=value     an entry of the current section (blanks around key and value dropped)
//   ; ...         a comment
//   blank line    kept for layout
// Any other line, one without '=' or with an empty key, means nothing: it is never read and is
// dropped when the file is written. A '[' line without ']' is a broken header: it ends the current
// section, and the entries after it belong to no section that can be named, so they are kept but
// never read or updated. Entries before the first header are kept likewise.
//
// Duplicates: blocks with the same section name read as one section in file order, and the first
// entry of a key wins; a write updates that entry, or adds the key to the first block.
//
// Serialize() writes every kept line that no write touched exactly as read, each ending in LF;
// changed entries are written as key=value, new sections go at the end after a blank line. The
// result is text throughout, and reads back as the model did.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mirelo::kernel {

class ProfileText {
  public:
    static ProfileText Parse(std::string_view text);

    // The value of the first entry of key in section, or nullopt.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;

    // The caller has checked that section, key and value keep the file's lines intact
    // (IsWritableSection, IsWritableKey, IsWritableValue). Blanks around the value are dropped,
    // as a read would drop them. Returns whether the text changed.
    bool Set(std::string_view section, std::string_view key, std::string_view value);

    // Each returns whether anything was removed. Every entry of the key, and every block of the
    // section, goes, so that no duplicate shows through afterwards.
    bool RemoveKey(std::string_view section, std::string_view key);
    bool RemoveSection(std::string_view section);

    std::string Serialize() const;

    // A section or key name that is text and reads back as itself once written.
    static bool IsWritableSection(std::string_view name);
    static bool IsWritableKey(std::string_view name);
    // A value that is text, so it cannot break the file's lines.
    static bool IsWritableValue(std::string_view value);

  private:
    struct Line {
        std::string raw; // as read; empty and unused once the entry changed
        std::string key; // entries only
        std::string value;
        bool isEntry = false;
        bool changed = false;
    };
    struct Block {
        std::string header; // the header line as read; empty for the lines before the first one
        std::string name;   // lower-case lookup name, readable blocks only
        bool readable = false;
        bool added = false; // new: its header is written as [name]
        std::string displayName;
        std::vector<Line> lines;
        std::unordered_map<std::string, std::size_t> keys; // lower-case key -> first entry
    };

    const Line* FindLine(std::string_view section, std::string_view key) const;
    void Reindex();
    static void IndexBlock(Block& block);

    std::vector<Block> blocks_;
    std::unordered_map<std::string, std::vector<std::size_t>> sections_; // lower-case name
};

} // namespace mirelo::kernel
