// The faces a user can choose for the clock's text: scalable (TrueType or OpenType) faces that
// draw Latin text, found through fontconfig, each with its styles.
#pragma once

#include <string>
#include <vector>

namespace mirelo::gdi {

struct FontStyle {
    std::string name; // as fontconfig names it: "Regular", "Bold Italic", "SemiBold", ...
    int weight = 400; // 100 to 1000, as lfWeight counts
    bool italic = false;
    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

struct FontFamily {
    std::string name;              // the family as fontconfig knows it
    std::vector<FontStyle> styles; // by weight, upright before italic; one per weight and slant
};

// Every such family once, sorted by name without regard to ASCII case.
std::vector<FontFamily> FontList();

} // namespace mirelo::gdi
