// Computed coordinates and sizes become whole pixels by cutting toward zero. They are 16-bit
// values, so a result outside that range is held at its edge instead of wrapping.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace mirelo::render {

inline int TruncateCoordinate(double v) {
    constexpr double lo = std::numeric_limits<std::int16_t>::min();
    constexpr double hi = std::numeric_limits<std::int16_t>::max();
    if (!(v >= lo)) return int(lo); // NaN too
    if (v > hi) return int(hi);
    return int(std::trunc(v));
}

// v times a single-precision factor, the product taken wider than single precision before the
// cut: half of 100 times 0.9f gives 89, and 400 times (89 / 200 in single precision) 177.
inline int ScaleTruncated(int v, float factor) {
    return TruncateCoordinate(double(v) * double(factor));
}

} // namespace mirelo::render
