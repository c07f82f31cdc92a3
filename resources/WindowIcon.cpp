/*
 * Copies each entry of the icon table into a square image of its own, so the result holds every
 * size in table order.
 */
#include "resources/WindowIcon.h"

#include "resources/WindowIconData.h"

namespace mirelo::resources {

std::vector<owl::IconImage> WindowIconImages() {
    std::vector<owl::IconImage> images;
    for (int i = 0; i < WindowIconSizeCount; ++i) {
        const WindowIconSize& s = WindowIconSizes[i];
        // The pixel range ends size * size values after argb: 256 for a size of 16.
        images.push_back({s.size, s.size, {s.argb, s.argb + s.size * s.size}});
    }
    return images;
}

} // namespace mirelo::resources
