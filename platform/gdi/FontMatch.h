// Finding the font file for a LOGFONT through fontconfig.
#pragma once

#include "LogFont.h"

#include <string>
#include <vector>

namespace mirelo::gdi {

struct FontFile {
    std::string path;
    int index = 0; // face index inside the file (collections)
    std::string family;
    friend bool operator==(const FontFile&, const FontFile&) = default;
};

// The generic fontconfig family that lfPitchAndFamily asks for ("serif", "sans-serif", ...).
const char* GenericFamily(const LOGFONT& lf);

// The faces that fit the request, best first: the face name (or its alias) when one exists,
// else the family that lfPitchAndFamily names; weight from lfWeight, slant from lfItalic.
// Empty only when fontconfig knows no font at all.
std::vector<FontFile> MatchFonts(const LOGFONT& lf);

// The faces that hold the character c, best first for the same request; empty when none does.
std::vector<FontFile> MatchFontsFor(const LOGFONT& lf, char32_t c);

// Loads fontconfig's configuration and its list of fonts, which the first match would otherwise
// wait for; callable from any thread, once or many times. False when they cannot be loaded
// (matches then find nothing, as without this call).
bool LoadFontConfiguration();

} // namespace mirelo::gdi
