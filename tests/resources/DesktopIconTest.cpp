// The desktop's copies of the program icon, as the build wrote them.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace mirelo::resources::testing {
namespace {

struct Png {
    int width = 0;
    int height = 0;
    std::vector<png_byte> rgba;
    // Alpha is the last of four bytes: in a 16-pixel-wide picture (1, 2) is at (2 * 16 + 1) * 4 +
    // 3 = 135.
    int alpha(int x, int y) const { return rgba[(std::size_t(y) * width + x) * 4 + 3]; }
};

bool readPng(const std::string& path, Png& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // The format must be set between the two read calls: libpng then converts a palette or plain
    // RGB file to four bytes a pixel, and PNG_IMAGE_SIZE counts by it.
    image.format = PNG_FORMAT_RGBA;
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) != 0;
}

TEST(DesktopIcon, EachSizeIsARoundIconWithATransparentSurround) {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const std::string s = std::to_string(size);
        Png png;
        ASSERT_TRUE(readPng(MIRELO_DESKTOP_ICON_DIR "/" + s + "x" + s + "/mirelo.png", png));
        EXPECT_EQ(png.width, size);
        EXPECT_EQ(png.height, size);
        // At size 16 the opaque points are (8, 8), (8, 2) and (2, 8): the centre, then near the
        // top and left edges, where a round shape reaches furthest.
        const int last = size - 1, mid = size / 2;
        for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
            EXPECT_EQ(png.alpha(x, y), 0) << "corner " << x << ", " << y;
        for (auto [x, y] : {std::pair{mid, mid}, {mid, size / 8}, {size / 8, mid}})
            EXPECT_EQ(png.alpha(x, y), 255) << x << ", " << y;
    }
}

} // namespace
} // namespace mirelo::resources::testing
