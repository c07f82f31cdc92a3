// The damaged rectangles of a surface as the few boxes a backend shows. Every box shown costs a
// request and the display server's dispatch of it, which for the pieces of a thin line is more
// than the pixels it carries: close pieces go out as one box.
#pragma once

#include "platform/kernel/WinDef.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mirelo::owl {

// Pixels the rectangles cover, each counted once however many hold it.
std::int64_t CoveredArea(const std::vector<RECT>& rects);

// Boxes that hold every damaged pixel: no more than `most` where that takes no more than twice
// the damaged pixels, and past that count only merges that cost fewer pixels than a request.
std::vector<RECT> DamageBoxes(const std::vector<RECT>& damage, std::size_t most = 4);

} // namespace mirelo::owl
