/*
 * Turns a requested height and width into vertical and horizontal ems, then derives whole-pixel
 * metrics from them. Non-positive em, cell and average width units are replaced first, because
 * they serve as divisors. Heights follow emY and character widths follow emX, so a widened font
 * keeps its line height.
 */
#include "FontSize.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mirelo::gdi {
namespace {

// Rounding comes before the clamp, so an em that rounds to zero still becomes 1/64.
double Quantise(double em) {
    return std::clamp(std::round(em * 64) / 64, 1.0 / 64, kMaxEm);
}

int Pixels(double units, double em, int unitsPerEm) {
    return int(std::lround(units * em / unitsPerEm));
}

} // namespace

FaceSize SizeFace(const FaceUnits& u, const LOGFONT& lf) {
    FaceUnits units = u;
    if (units.unitsPerEm <= 0) units.unitsPerEm = 2048;
    if (units.winAscent + units.winDescent <= 0) {
        units.winAscent = units.unitsPerEm * 4 / 5;
        units.winDescent = units.unitsPerEm - units.winAscent;
    }
    if (units.avgCharWidth <= 0) units.avgCharWidth = units.unitsPerEm / 2;
    const int cellUnits = units.winAscent + units.winDescent;

    // Positive: the cell (ascent + descent) is that tall; negative: the em is.
    int cell = lf.lfHeight == 0 ? kDefaultCellHeight : lf.lfHeight > 0 ? lf.lfHeight : 0;
    FaceSize s;
    // With 2048 units per em and a 2560-unit cell, a height of 20 gives an em of 16, and so does
    // -16 directly.
    s.emY = Quantise(cell > 0 ? double(cell) * units.unitsPerEm / cellUnits : -double(lf.lfHeight));
    int width = std::abs(int(lf.lfWidth));
    s.emX = width > 0 ? Quantise(double(width) * units.unitsPerEm / units.avgCharWidth) : s.emY;

    s.ascent = Pixels(units.winAscent, s.emY, units.unitsPerEm);
    int exactCell = Pixels(cellUnits, s.emY, units.unitsPerEm);
    // A requested cell height is reported as asked unless the size had to be limited.
    s.height = cell > 0 && std::abs(exactCell - cell) <= 1 ? cell : exactCell;
    // Ascent and height are rounded separately; the cap keeps descent from going negative.
    s.ascent = std::min(s.ascent, s.height);
    s.descent = s.height - s.ascent;
    s.internalLeading = std::max(0, s.height - int(std::lround(s.emY)));
    s.externalLeading = std::max(0, Pixels(units.lineGap, s.emY, units.unitsPerEm));
    s.aveCharWidth = Pixels(units.avgCharWidth, s.emX, units.unitsPerEm);
    s.maxCharWidth = std::max(s.aveCharWidth, Pixels(units.maxAdvance, s.emX, units.unitsPerEm));
    return s;
}

} // namespace mirelo::gdi
