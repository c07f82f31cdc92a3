/*
 * Follows pixels between DIBs, bitmap handles and device contexts. The fixture adds a screen DC to
 * the small drawing surface of its base class; tests create a bitmap from a DIB, then read it back
 * through its surface, through GetDIBits or through a memory DC. Two tests cover large bitmaps,
 * which drop their pixels when no DC holds them and get them back from the DIB until something is
 * drawn on them. The rest cover monochrome conversion, clipped drawing straight to a DC, and
 * bitmaps loaded from registered resources.
 */
#include "engine_fixture.h"

#include "platform/gdi/Dib.h"
#include "platform/gdi/Resources.h"

#include <vector>

namespace mirelo::gdi::testing {
namespace {

// A 3x2 8-bit DIB: top row red, green, blue; bottom row white, black, white.
DibImage sample() {
    const std::uint32_t rgb[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0xFFFFFF};
    // Holds each colour of the picture exactly, so the 8-bit form loses nothing and the tests can
    // expect the original values.
    const RGBQUAD table[] = {
        {0, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};
    return DibImage::fromRgb32(rgb, 3, 2, 3, 8, table);
}

class DibTransferTest : public SurfaceTest {
  protected:
    void SetUp() override {
        open(5, 4);
        screen = GetDC(nullptr);
    }
    // The screen DC belongs to this class and goes back first; the base then deletes the surface
    // DC and switches the simulated monochrome screen off.
    void TearDown() override {
        ReleaseDC(nullptr, screen);
        SurfaceTest::TearDown();
    }
    HDC screen = nullptr;
};

TEST_F(DibTransferTest, CreateDIBitmapAndBackThroughGetDIBits) {
    const DibImage dib = sample();
    ASSERT_FALSE(dib.empty());
    HBITMAP bitmap = CreateDIBitmap(screen, dib);
    ASSERT_NE(bitmap, nullptr);
    const Surface& s = *SurfaceOf(bitmap);
    EXPECT_EQ(s.row(0)[0], 0xFF0000u);
    EXPECT_EQ(s.row(0)[2], 0x0000FFu);
    EXPECT_EQ(s.row(1)[1], 0x000000u);
    // 0 leaves the depth to the bitmap; in the monochrome test the same argument yields 1 bit. The
    // return value counts scan lines, hence 2 for each depth.
    for (int bits : {0, 24, 32, 8}) {
        DibImage back;
        EXPECT_EQ(GetDIBits(screen, bitmap, bits, back), 2) << bits;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(back.pixelRgb(x, y), dib.pixelRgb(x, y)) << bits << " " << x << "," << y;
    }
    DeleteObject(bitmap);
}

// 1024 x 256 pixels, no two neighbours alike: as large as a bitmap that gives its pixels back.
DibImage largePicture() {
    std::vector<std::uint32_t> rgb(1024 * 256);
    // The multiplier is odd, so the 262,144 values of i give different products modulo 2^32, and a
    // shifted or repeated row is unlikely to go unnoticed.
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = std::uint32_t(i * 2654435761u) & rgbMask;
    // 24 bits store the channels exactly, which lets the tests compare a bitmap read back at 24
    // bits with this image as a whole.
    return DibImage::fromRgb32(rgb.data(), 1024, 256, 1024, 24);
}

// The DIB's pixel at (x, y) as read through a DC that holds the bitmap.
void expectPixelsOf(const DibImage& dib, HBITMAP bitmap, const char* when) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Four corners and a point inside, enough to show rows in the wrong order or a wrong stride.
    // GetPixel returns a COLORREF, with red in the low byte, so the DIB's 0xRRGGBB value is
    // converted before comparing.
    for (POINT p : {POINT{0, 0}, POINT{1023, 0}, POINT{511, 128}, POINT{0, 255}, POINT{1023, 255}})
        EXPECT_EQ(GetPixel(dc, p.x, p.y), toColorRef(dib.pixelRgb(p.x, p.y)))
            << when << " " << p.x << "," << p.y;
    // Puts the bitmap back out of the DC, which is the moment a large one may drop its pixels; the
    // next call then starts from a bitmap that has to make them again.
    SelectObject(dc, old);
    DeleteDC(dc);
}

TEST_F(DibTransferTest, ALargeBitmapFromADibHoldsItsPixelsOnlyWhileADcHoldsIt) {
    const DibImage large = largePicture(), small = sample();
    const struct {
        const DibImage& dib;
        bool idleHolds;
    } cases[] = {{small, true}, {large, false}};
    for (const auto& c : cases) {
        HBITMAP bitmap = CreateDIBitmap(screen, c.dib);
        const Bitmap* b = live<Bitmap>(bitmap);
        ASSERT_NE(b, nullptr);
        // A new bitmap holds its pixels whatever its size. The large one gives them up only after
        // it has been selected into a DC and taken out again.
        EXPECT_TRUE(b->holdsPixels()) << c.dib.width();
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        EXPECT_TRUE(b->holdsPixels());
        SelectObject(dc, old);
        EXPECT_EQ(b->holdsPixels(), c.idleHolds) << c.dib.width();
        DeleteDC(dc);
        // The cases hold references, so comparing addresses tells which image this is.
        if (&c.dib == &large) {
            // Done twice because the pixels are dropped again after the first pass; the source
            // must survive being used once.
            expectPixelsOf(large, bitmap, "made again");
            expectPixelsOf(large, bitmap, "made once more");
            DibImage back;
            EXPECT_EQ(GetDIBits(screen, bitmap, 24, back), 256);
            EXPECT_EQ(back, large);
            // Reading through GetDIBits must not leave the pixels behind in an idle bitmap.
            EXPECT_FALSE(b->holdsPixels());
        }
        EXPECT_TRUE(DeleteObject(bitmap));
    }
}

TEST_F(DibTransferTest, ALargeBitmapFromADibKeepsWhatIsDrawnOnIt) {
    const DibImage dib = largePicture();
    HBITMAP bitmap = CreateDIBitmap(screen, dib);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Covers columns and rows 10 to 13, so (12, 12) below is black and (14, 12) is the first
    // untouched pixel to the right.
    PatBlt(dc, 10, 10, 4, 4, BLACKNESS);
    SelectObject(dc, old);
    // The DIB no longer describes the picture, so dropping the pixels now would lose the black
    // square.
    EXPECT_TRUE(live<Bitmap>(bitmap)->holdsPixels());
    SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 12, 12), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 14, 12), toColorRef(dib.pixelRgb(14, 12)));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

TEST_F(DibTransferTest, MonochromeBitmapBecomesATwoColourDib) {
    HBITMAP mono = CreateBitmap(3, 1, 1, 1, nullptr);
    // Only the middle pixel is written; the test relies on pixel 0 of a bitmap created without
    // bits being black.
    writePixel(*SurfaceOf(mono), 1, 0, monoWhite);
    DibImage dib;
    EXPECT_EQ(GetDIBits(screen, mono, 0, dib), 1);
    EXPECT_EQ(dib.bitCount(), 1);
    EXPECT_EQ(dib.colorsUsed(), 2);
    EXPECT_EQ(dib.pixelRgb(0, 0), 0x000000u);
    EXPECT_EQ(dib.pixelRgb(1, 0), 0xFFFFFFu);
    DeleteObject(mono);
}

TEST_F(DibTransferTest, OnAMonochromeScreenDibsBecomeBlackAndWhite) {
    // The screen DC was obtained in SetUp, before this switch, so the setting has to apply to a DC
    // that already exists. TearDown of the base class resets it for the next test.
    SetSimulatedMonochromeScreen(true);
    HBITMAP bitmap = CreateDIBitmap(screen, sample());
    ASSERT_TRUE(SurfaceOf(bitmap)->isMono());
    // Looks at the bottom row because its colours are already pure white and black and leave no
    // question of rounding.
    EXPECT_EQ(readPixel(*SurfaceOf(bitmap), 0, 1), monoWhite);
    EXPECT_EQ(readPixel(*SurfaceOf(bitmap), 1, 1), monoBlack);
    DeleteObject(bitmap);
}

TEST_F(DibTransferTest, SetDIBitsToDeviceDrawsFromTheTopLeftAndClips) {
    fill(0x808080);
    // Forgets the damage left by the fill, so that the list below holds this call's rectangle
    // alone.
    surface.clearDamage();
    const DibImage dib = sample();
    // The 3 x 2 image at (3, 3) would reach x = 5 and y = 4 on a 5 x 4 surface, so only two pixels
    // of its top row land. The damage is clipped likewise to {3, 3, 5, 4}, with right and bottom
    // exclusive, while the result still counts both scan lines.
    EXPECT_EQ(SetDIBitsToDevice(dc, 3, 3, 3, 2, 0, 0, 0, 2, dib), 2);
    EXPECT_EQ(at(3, 3), 0xFF0000u); // the top row lands at the top
    EXPECT_EQ(at(4, 3), 0x00FF00u);
    EXPECT_EQ(at(2, 3), 0x808080u);
    EXPECT_EQ(surface.damage(), (std::vector<RECT>{{3, 3, 5, 4}}));
    EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, 3, 2, 0, 0, 0, 2, DibImage{}), 0);
}

TEST_F(DibTransferTest, LoadBitmapFindsResourcesByNumberAndName) {
    static const std::uint8_t bmp[] = {'B', 'M', 62, 0, 0, 0,   0, 0, 0, 0, 54, 0, 0, 0, //
                                       40,  0,   0,  0, 2, 0,   0, 0, 1, 0, 0,  0, 1, 0,
                                       32,  0,   0,  0, 0, 0,   8, 0, 0, 0, 0,  0, 0, 0,
                                       0,   0,   0,  0, 0, 0,   0, 0, 0, 0, 0,  0, //
                                       255, 0,   0,  0, 0, 255, 0, 0};             // blue, green
    static const std::uint8_t broken[] = {'B', 'M', 1, 2, 3};
    // An entry is found either by number, with a null name, or by name, with the number 0.
    const BitmapResource table[] = {
        {{1702, nullptr}, bmp}, {{0, "Picture"}, bmp}, {{1703, nullptr}, broken}};
    RegisterBitmapResources(table);
    // The name was registered as "Picture", so finding it in lower case shows that case is
    // ignored. "Pict" further down shows that a mere beginning is not enough.
    for (LPCSTR name : {MAKEINTRESOURCE(1702), static_cast<LPCSTR>("picture")}) {
        HBITMAP b = LoadBitmap(nullptr, name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(SurfaceOf(b)->row(0)[0], 0x0000FFu);
        EXPECT_EQ(SurfaceOf(b)->row(0)[1], 0x00FF00u);
        DeleteObject(b);
    }
    EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(1703)), nullptr); // damaged: refused
    EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(9999)), nullptr);
    EXPECT_EQ(LoadBitmap(nullptr, "Pict"), nullptr);
    // The table is registered outside the fixture, so it is emptied here to keep it from later
    // tests.
    ClearResources();
}

} // namespace
} // namespace mirelo::gdi::testing
