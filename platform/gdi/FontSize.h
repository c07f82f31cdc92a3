// How a LOGFONT's height and width become a face's pixel size and its whole-pixel metrics.
#pragma once

#include "LogFont.h"

namespace mirelo::gdi {

// What a face says about its size, in font units.
struct FaceUnits {
    int unitsPerEm = 2048;
    int winAscent = 0; // the cell above and below the baseline (OS/2 usWin*, else hhea)
    int winDescent = 0;
    int lineGap = 0; // extra space between lines beyond the cell
    int avgCharWidth = 0;
    int maxAdvance = 0;
};

struct FaceSize {
    // Pixels per em, across and down; multiples of 1/64 as the rasteriser takes them.
    double emX = 0;
    double emY = 0;
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
};

constexpr int kDefaultCellHeight = 16; // lfHeight 0
constexpr double kMaxEm = 4096;        // beyond any screen; keeps one glyph's bitmap bounded

FaceSize SizeFace(const FaceUnits& units, const LOGFONT& lf);

} // namespace mirelo::gdi
