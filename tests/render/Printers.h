// How test failures show the drawing records.
#pragma once

#include "platform/kernel/WinDef.h"

#include <ostream>

inline std::ostream& operator<<(std::ostream& o, const POINT& p) {
    return o << "(" << p.x << ", " << p.y << ")";
}

// The four edges print in the order a RECT initialiser lists them, so a failure reads like the
// test's expected value.
inline std::ostream& operator<<(std::ostream& o, const RECT& r) {
    return o << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
