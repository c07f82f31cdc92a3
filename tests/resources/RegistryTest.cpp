// Every resource the program loads is registered, at the size it is used at.
#include "ResourceFixture.h"

#include "platform/gdi/Bmp.h"
#include "platform/gdi/Objects.h"

#include <cstring>
#include <optional>

namespace mirelo::resources::testing {
namespace {

struct BitmapCase {
    int id;
    int width;
    int height;
};

const BitmapCase Bitmaps[] = {
    {1701, 97, 111}, // the About box's picture
    {1702, 32, 32},  // hour mark
    {1703, 32, 32},  // hour mark mask
    {1704, 16, 16},  // minute mark
};

TEST_F(ResourceTest, EveryBitmapIsAnUncompressed256ColourDibOfItsSize) {
    for (const BitmapCase& c : Bitmaps) {
        SCOPED_TRACE(c.id);
        const std::optional<gdi::DibImage> dib = gdi::FindBitmapResource(MAKEINTRESOURCE(c.id));
        ASSERT_TRUE(dib);
        EXPECT_EQ(dib->width(), c.width);
        EXPECT_EQ(dib->height(), c.height);
        EXPECT_EQ(dib->bitCount(), 8);
        EXPECT_LE(dib->colorsUsed(), 256);

        HBITMAP bitmap = LoadBitmap(nullptr, MAKEINTRESOURCE(c.id));
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(SurfaceOf(bitmap)->width(), c.width);
        EXPECT_EQ(SurfaceOf(bitmap)->height(), c.height);
        DeleteObject(bitmap);
    }
    // The stored files themselves say BI_RGB: the About box copies their bits as they are.
    for (const gdi::BitmapResource& b : ProgramResources().bitmaps) {
        ASSERT_GE(b.bmp.size(), 54u);
        std::uint32_t compression;
        std::memcpy(&compression, b.bmp.data() + 30, 4);
        EXPECT_EQ(compression, BI_RGB) << b.name.id;
    }
}

TEST_F(ResourceTest, EveryIconIs32By32) {
    for (const char* name : {"AMAIN", "background", "background2", "dragicon"}) {
        SCOPED_TRACE(name);
        HICON icon = LoadIcon(nullptr, name);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->image.width(), 32);
        EXPECT_EQ(icon->image.height(), 32);
        DestroyIcon(icon);
    }
}

TEST_F(ResourceTest, NamesOutsideTheProgramAreNotFound) {
    EXPECT_FALSE(gdi::FindBitmapResource(MAKEINTRESOURCE(1700)));
    EXPECT_FALSE(gdi::FindBitmapResource(MAKEINTRESOURCE(1705)));
    EXPECT_EQ(LoadIcon(nullptr, "background3"), nullptr);
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(1702)), nullptr); // a bitmap, not an icon
}

TEST_F(ResourceTest, RegisteringAgainAfterAClearRestoresEverything) {
    gdi::ClearResources();
    EXPECT_FALSE(gdi::FindBitmapResource(MAKEINTRESOURCE(1702)));
    RegisterProgramResources();
    RegisterProgramResources(); // twice is harmless
    const std::optional<gdi::DibImage> dib = gdi::FindBitmapResource(MAKEINTRESOURCE(1702));
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->pixelRgb(15, 15), 0xFF00FFu);
    HICON icon = LoadIcon(nullptr, "AMAIN");
    EXPECT_NE(icon, nullptr);
    DestroyIcon(icon);
}

} // namespace
} // namespace mirelo::resources::testing
