// FreeType underneath FontFace: loaded faces shared by every size of them, and the font of one
// size that shapes lines with HarfBuzz from its own face and the faces it falls back on.
#pragma once

#include "FontFace.h"
#include "FontMatch.h"
#include "FontSize.h"

#include <functional>
#include <memory>

namespace mirelo::gdi {

class LoadedFace; // one FT_Face, opened once per (file, index)

// Opens the face, or hands back the one already open; null when FreeType cannot use the file.
std::shared_ptr<LoadedFace> LoadFace(const FontFile& file);

// What a loaded face offers for sizing.
const FaceUnits& UnitsOf(const LoadedFace& face);

// How the face must be drawn to honour the request: bold and italic are synthesised when the
// face lacks them.
struct FaceStyle {
    bool embolden = false;
    bool oblique = false;
    friend bool operator==(const FaceStyle&, const FaceStyle&) = default;
};
FaceStyle StyleFor(const LoadedFace& face, const LOGFONT& lf);

// The face that draws a character the font's own face lacks, and how; a null face when none
// holds it.
struct Fallback {
    std::shared_ptr<LoadedFace> face;
    FaceStyle style;
};
using FallbackFinder = std::function<Fallback(char32_t)>;

// A character the face lacks is drawn from the face the finder names, at the same em, on the
// same baseline, with that face's own advance.
std::shared_ptr<FontFace> MakeFreeTypeFont(std::shared_ptr<LoadedFace> face, const FaceSize& size,
                                           FaceStyle style, FallbackFinder fallback);

// The font used when no face at all can be loaded: metrics from the request, no ink.
std::shared_ptr<FontFace> MakeEmptyFont(const FaceSize& size, const LOGFONT& lf);

} // namespace mirelo::gdi
