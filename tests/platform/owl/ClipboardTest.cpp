// The clipboard on the null platform: one open at a time, formats as offered, the clipboard's own
// objects made on demand and freed at the close, and metafile pictures played at a size.
#include "platform/owl/Clipboard.h"
#include "platform/gdi/Gdi.h"
#include "platform/owl/DC.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using mirelo::gdi::DibImage;
using mirelo::owl::ClipboardContent;
using mirelo::owl::Metafile;
using mirelo::owl::SetClipboardContent;

namespace {

// Each pixel is 0x00RRGGBB, so 0x336699 is red 33, green 66, blue 99 in hex. The rows are packed,
// which makes the stride equal to the width, counted in pixels. The colours are the table handed
// on for images of few bits.
DibImage Filled(int width, int height, int bitCount, std::uint32_t rgb,
                std::vector<RGBQUAD> colours = {}) {
    const std::vector<std::uint32_t> pixels(std::size_t(width * height), rgb);
    return DibImage::fromRgb32(pixels.data(), width, height, std::size_t(width), bitCount, colours);
}

// Paints its whole target black and records where it was asked to play.
class BlackMetafile : public Metafile {
  public:
    // The stride counts pixels, not bytes, and the right and bottom edges of dst are exclusive.
    // The rectangle is recorded as given, before the loop clips it to the width.
    bool play(std::uint32_t* pixels, int width, int, int stride, const RECT& dst) const override {
        played.push_back(dst);
        for (int y = dst.top; y < dst.bottom; ++y)
            for (int x = dst.left; x < dst.right && x < width; ++x)
                pixels[std::size_t(y) * stride + x] = 0;
        return true;
    }
    // Mutable because play is const and still has to record its calls.
    mutable std::vector<RECT> played;
};

class ClipboardTest : public ::testing::Test {
  protected:
    // The clipboard is shared by the whole process, so it is closed and emptied after each test. A
    // test may end with it open, also when an ASSERT leaves early. Closing one that is not open
    // just returns false.
    void TearDown() override {
        CloseClipboard();
        SetClipboardContent({});
    }
};

} // namespace

TEST_F(ClipboardTest, OneOpenAtATime) {
    EXPECT_FALSE(CloseClipboard()) << "not open";
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(mirelo::owl::ClipboardIsOpen());
    EXPECT_FALSE(OpenClipboard(nullptr)) << "held by the first open";
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(mirelo::owl::ClipboardIsOpen());
    // A close has to make the clipboard free again. This open is left for TearDown to close.
    EXPECT_TRUE(OpenClipboard(nullptr));
}

TEST_F(ClipboardTest, FormatsAreThoseOffered) {
    ClipboardContent content;
    content.dib = Filled(4, 2, 24, 0x123456);
    content.palette = std::vector<PALETTEENTRY>{{1, 2, 3, 0}};
    SetClipboardContent(content);
    // Asked without opening too.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_PALETTE));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    // Asking which formats exist works on a closed clipboard, but fetching the data needs it open.
    EXPECT_EQ(GetClipboardData(CF_DIB), nullptr) << "not open";

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr) << "not offered";
    const auto* dib = static_cast<const DibImage*>(GetClipboardData(CF_DIB));
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(*dib, *content.dib);
    // A second request within one open gives the same object, so a caller may ask again without
    // another copy being made.
    EXPECT_EQ(GetClipboardData(CF_DIB), dib) << "made once for the open";
    const auto palette = static_cast<HPALETTE>(GetClipboardData(CF_PALETTE));
    PALETTEENTRY entry{};
    // The palette belongs to the clipboard, so its entries have to be read before the close below.
    ASSERT_EQ(GetPaletteEntries(palette, 0, 1, &entry), 1u);
    EXPECT_EQ(entry, (PALETTEENTRY{1, 2, 3, 0}));

    CloseClipboard();
    WORD count = 0;
    // The handle was valid while the clipboard was open. A result of 0 now shows that the close
    // ended its life.
    EXPECT_EQ(GetObject(palette, sizeof count, &count), 0) << "the clipboard's palette is freed";
}

TEST_F(ClipboardTest, BitmapKeepsTheFormatOfItsImage) {
    // Index 0 is black and index 1 white, so the white one-bit image below consists of index 1
    // throughout.
    const std::vector<RGBQUAD> blackWhite = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    const struct {
        const char* name;
        DibImage image;
        bool mono;
        COLORREF at00;
    } cases[] = {
        {"colour", Filled(5, 3, 32, 0x336699), false, RGB(0x33, 0x66, 0x99)},
        {"monochrome", Filled(5, 3, 1, 0xFFFFFF, blackWhite), true, RGB(255, 255, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardContent content;
        content.bitmap = c.image;
        SetClipboardContent(content);
        ASSERT_TRUE(OpenClipboard(nullptr));
        const auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
        ASSERT_NE(bitmap, nullptr);
        const mirelo::gdi::Surface* pixels = mirelo::gdi::SurfaceOf(bitmap);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pixels->width(), 5);
        EXPECT_EQ(pixels->height(), 3);
        EXPECT_EQ(pixels->isMono(), c.mono);
        // A bitmap's pixels are read through a device context it is selected into. The old bitmap
        // goes back before the context is deleted and before the close, so the clipboard's bitmap
        // is no longer selected when it is freed.
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP old = SelectObject(dc, bitmap);
        EXPECT_EQ(GetPixel(dc, 0, 0), c.at00);
        SelectObject(dc, old);
        DeleteDC(dc);
        CloseClipboard();
        BITMAP info{};
        EXPECT_EQ(GetObject(bitmap, sizeof info, &info), 0) << "the clipboard's bitmap is freed";
    }
}

TEST_F(ClipboardTest, OfferedDataThatCannotBeConvertedGivesNothing) {
    ClipboardContent content;
    // An image without content still counts as an offer. The format is therefore reported as
    // available while the fetch gives null, and callers have to check the pointer even after
    // asking.
    content.bitmap = DibImage{};
    content.dib = DibImage{};
    SetClipboardContent(content);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr);
    EXPECT_EQ(GetClipboardData(CF_DIB), nullptr);
}

TEST_F(ClipboardTest, MetafilePictureKeepsItsModeAndExtents) {
    // The content shares ownership of the metafile, and the picture carries only the plain pointer
    // to it, as the last check shows.
    auto metafile = std::make_shared<BlackMetafile>();
    ClipboardContent content;
    content.metafile = metafile;
    content.mapMode = MM_ISOTROPIC;
    content.extent = {2000, 1000};
    SetClipboardContent(content);
    ASSERT_TRUE(OpenClipboard(nullptr));
    const auto* pict = static_cast<const METAFILEPICT*>(GetClipboardData(CF_METAFILEPICT));
    ASSERT_NE(pict, nullptr);
    EXPECT_EQ(pict->mm, MM_ISOTROPIC);
    EXPECT_EQ(pict->xExt, 2000);
    EXPECT_EQ(pict->yExt, 1000);
    EXPECT_EQ(pict->hMF, metafile.get());
}

TEST(MetaFilePict, PlaysWhereItsMappingModeSays) {
    const struct {
        const char* name;
        LONG mm, xExt, yExt;
        SIZE size;
        // Proportions kept means the largest fit, centred, with whole-number division. 2000 x 1000
        // into 90 x 60 becomes 90 x 45; the spare 15 rows halve to 7, so it runs from 7 to 52. For
        // 3 x 1 into 100 x 100 the height is 33, the spare 67 halves to 33, and the bottom is 66.
        RECT expected;
    } cases[] = {
        {"stretched", MM_ANISOTROPIC, 2000, 1000, {90, 60}, {0, 0, 90, 60}},
        {"proportions kept, wide", MM_ISOTROPIC, 2000, 1000, {90, 60}, {0, 7, 90, 52}},
        {"proportions kept, tall", MM_ISOTROPIC, 1000, 2000, {90, 60}, {30, 0, 60, 60}},
        {"negative extents give proportions", MM_ISOTROPIC, -2000, -1000, {90, 60}, {0, 7, 90, 52}},
        {"no extents: all of it", MM_ISOTROPIC, 0, 0, {90, 60}, {0, 0, 90, 60}},
        {"a third: truncated", MM_ISOTROPIC, 3, 1, {100, 100}, {0, 33, 100, 66}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Placing the picture needs only the mode, the extents and the size, so a null metafile
        // will do here.
        EXPECT_EQ(TMetaFilePict({c.mm, c.xExt, c.yExt, nullptr}).PlayRect(c.size), c.expected);
    }
}

TEST(MetaFilePict, PlaysOverWhatTheBitmapHolds) {
    for (const UINT bits : {1u, 32u}) {
        SCOPED_TRACE(bits);
        BlackMetafile metafile;
        TBitmap bitmap(CreateBitmap(8, 4, 1, bits, nullptr), true);
        TScreenDC screen;
        TMemoryDC dc(screen);
        dc.SelectObject(bitmap);
        // White everywhere first, so that black afterwards marks exactly where the metafile
        // painted.
        dc.PatBlt(0, 0, 8, 4, WHITENESS);
        // Without a metafile there is nothing to play, which is reported as false.
        EXPECT_FALSE(TMetaFilePict({MM_ISOTROPIC, 4000, 1000, nullptr}).PlayOnto(dc, {8, 4}));
        // 4000 x 1000 into 8 x 4 keeps its proportions: 8 x 2 across the middle rows.
        ASSERT_TRUE(TMetaFilePict({MM_ISOTROPIC, 4000, 1000, &metafile}).PlayOnto(dc, {8, 4}));
        ASSERT_EQ(metafile.played.size(), 1u);
        EXPECT_EQ(metafile.played[0], (RECT{0, 1, 8, 3}));
        // Rows 0 and 3 lie outside the played rectangle and must still be white. Playing therefore
        // has to start from the pixels the bitmap already holds, at one bit a pixel as well as at
        // 32.
        for (int y = 0; y < 4; ++y)
            EXPECT_EQ(dc.GetPixel(3, y), y == 1 || y == 2 ? RGB(0, 0, 0) : RGB(255, 255, 255))
                << "row " << y;
    }
}
