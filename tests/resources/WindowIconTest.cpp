// The window icon made at build time is the program icon as the shapes draw it now.
#include "resources/WindowIcon.h"
#include "resources/Canvas.h"
#include "resources/Icons.h"

#include <gtest/gtest.h>

namespace mirelo::resources {
namespace {

TEST(WindowIcon, HoldsTheProgramIconAtTheDesktopSizes) {
    const auto images = WindowIconImages();
    std::vector<int> sizes;
    for (const auto& image : images) {
        sizes.push_back(image.width);
        ASSERT_EQ(image.height, image.width);
        ASSERT_EQ(image.argb.size(), std::size_t(image.width) * image.height);
        Canvas canvas(image.width, image.height, float(image.width) / IconSize,
                      image.width <= 32 ? 8 : 4);
        PaintProgramIcon(canvas);
        EXPECT_EQ(image.argb, canvas.argb()) << image.width;
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 22, 24, 32, 48, 64}));
}

} // namespace
} // namespace mirelo::resources
