// The window icon's pixels, made at build time (generate_window_icon).
#pragma once

#include <cstdint>

namespace mirelo::resources {

struct WindowIconSize {
    int size;
    const std::uint32_t* argb; // size x size, 0xAARRGGBB
};
extern const WindowIconSize WindowIconSizes[];
extern const int WindowIconSizeCount;

} // namespace mirelo::resources
