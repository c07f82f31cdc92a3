/*
 * Tests the raster operations from the bottom up. The evaluator is first compared with plain
 * bitwise expressions, then the row kernels with the generic kernel, and then BitBlt, PatBlt and
 * StretchBlt are run on device contexts and their pixels read back. The blit tests share a fixture
 * with one colour surface and its dc, and use MemoryDC for sources and further targets. Expected
 * pixels come from the evaluator, from a copy taken before the call, or from values worked out by
 * hand.
 */
#include "engine_fixture.h"

#include "platform/gdi/BlitKernels.h"
#include "platform/gdi/Rop.h"

#include <random>
#include <vector>

namespace mirelo::gdi::testing {
namespace {

// A memory DC with a bitmap of its own, freed at the end.
struct MemoryDC {
    // Makes a 32-bit colour bitmap, or a 1-bit one when mono is set. No initial bits are given, so
    // tests write the pixels they are going to read.
    MemoryDC(int w, int h, bool mono = false) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(w, h, 1, mono ? 1 : 32, nullptr);
        old = SelectObject(dc, bitmap);
    }
    // The bitmap is taken out of the DC first, because GDI does not delete a bitmap that is still
    // selected.
    ~MemoryDC() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    Surface& s() const { return *SurfaceOf(dc); }
    HDC dc;
    HBITMAP bitmap, old;
};

class BlitTest : public SurfaceTest {
  protected:
    // Tests that need another size call open again.
    void SetUp() override { open(16, 12); }
};

TEST(RopMaths, NamedCodesMeanWhatTheirNamesSay) {
    const struct {
        DWORD rop;
        std::uint32_t (*f)(std::uint32_t p, std::uint32_t s, std::uint32_t d);
    } cases[] = {
        {SRCCOPY, [](std::uint32_t, std::uint32_t s, std::uint32_t) { return s; }},
        {SRCPAINT, [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s | d; }},
        {SRCAND, [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s & d; }},
        {SRCINVERT, [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s ^ d; }},
        {SRCERASE, [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s & ~d; }},
        {NOTSRCCOPY, [](std::uint32_t, std::uint32_t s, std::uint32_t) { return ~s; }},
        {NOTSRCERASE, [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return ~(s | d); }},
        {MERGECOPY, [](std::uint32_t p, std::uint32_t s, std::uint32_t) { return p & s; }},
        {MERGEPAINT, [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return ~s | d; }},
        {PATCOPY, [](std::uint32_t p, std::uint32_t, std::uint32_t) { return p; }},
        {PATPAINT, [](std::uint32_t p, std::uint32_t s, std::uint32_t d) { return p | ~s | d; }},
        {PATINVERT, [](std::uint32_t p, std::uint32_t, std::uint32_t d) { return p ^ d; }},
        {DSTINVERT, [](std::uint32_t, std::uint32_t, std::uint32_t d) { return ~d; }},
        {BLACKNESS, [](std::uint32_t, std::uint32_t, std::uint32_t) { return 0u; }},
        {WHITENESS, [](std::uint32_t, std::uint32_t, std::uint32_t) { return ~0u; }},
    };
    // The bytes 0xF0, 0xAA and 0x33 at bits 16 to 23 line up so that all eight combinations of
    // pattern, source and destination bits occur, which covers the whole truth table of a code.
    // PATINVERT, for example, gives 0xF0 ^ 0x33 = 0xC3 there. The comparison takes in the top byte
    // too, so evalRop3 must return its result unmasked.
    const std::uint32_t p = 0x00F0CC35, s = 0x00AA5A0F, d = 0x0033C3E1;
    for (const auto& c : cases)
        EXPECT_EQ(evalRop3(rop3Code(c.rop), p, s, d), c.f(p, s, d)) << std::hex << c.rop;
}

TEST(RopMaths, FastKernelsAgreeWithTheGenericEvaluatorForAll256Codes) {
    std::mt19937 gen(42);
    // Not a multiple of four: a kernel working in fours has one pixel left over, 37 = 9 * 4 + 1.
    const int n = 37;
    std::vector<std::uint32_t> src(n), dst(n);
    for (int code = 0; code < 256; ++code)
        for (std::uint32_t mask : {rgbMask, monoWhite}) {
            // The mask stands for the pixel format: random colours under rgbMask, or pixels that
            // are either 0 or monoWhite.
            for (int i = 0; i < n; ++i) {
                src[i] = mask == rgbMask ? gen() & rgbMask : (gen() & 1 ? monoWhite : 0);
                dst[i] = mask == rgbMask ? gen() & rgbMask : (gen() & 1 ? monoWhite : 0);
            }
            const std::uint32_t p = mask == rgbMask ? 0x00C3A50F : monoWhite;
            // Both start from the same destination, since many codes read it as well as write it.
            std::vector<std::uint32_t> fast = dst, generic = dst;
            kernelFor(std::uint8_t(code))(fast.data(), src.data(), p, n, mask, std::uint8_t(code));
            genericKernel(generic.data(), src.data(), p, n, mask, std::uint8_t(code));
            ASSERT_EQ(fast, generic) << "code " << code;
        }
}

// Rows as wide as a window go another way (four pixels at a time, around the caches), from any
// alignment of their first pixel.
TEST(RopMaths, FastKernelsAgreeWithTheGenericEvaluatorOnWindowWideRows) {
    std::mt19937 gen(7);
    // The longest row, 3840, plus the largest starting offset, 3.
    const int longest = 3840 + 3;
    std::vector<std::uint32_t> src(longest), dst(longest);
    for (int i = 0; i < longest; ++i)
        src[i] = gen() & rgbMask, dst[i] = gen() & rgbMask;
    const std::uint32_t p = 0x0035CCF0;
    // 1023 and 1029 are not multiples of four and leave 3 and 1 pixels over; 1024 and 3840 divide
    // evenly.
    for (int n : {1023, 1024, 1029, 3840})
        for (int offset : {0, 1, 2, 3})
            for (int code = 0; code < 256; ++code) {
                std::vector<std::uint32_t> fast = dst, generic = dst;
                const std::uint8_t c = std::uint8_t(code);
                // Source and destination start at different offsets, 0 with 3, 1 with 2 and so on,
                // so a kernel cannot count on both being aligned alike. The whole vectors are
                // compared afterwards, which also catches writes before or after the row.
                kernelFor(c)(fast.data() + offset, src.data() + 3 - offset, p, n, rgbMask, c);
                genericKernel(generic.data() + offset, src.data() + 3 - offset, p, n, rgbMask, c);
                ASSERT_EQ(fast, generic) << "code " << code << ", " << n << " at " << offset;
            }
}

TEST_F(BlitTest, BitBltAppliesEveryCodePixelByPixel) {
    MemoryDC src(16, 12);
    randomise(src.s(), 1);
    // RGB puts red in the low byte, while surface pixels hold it in the high one, so this brush
    // appears as 0x35CCF0 in the expected values below.
    HBRUSH brush = CreateSolidBrush(RGB(0x35, 0xCC, 0xF0));
    HBRUSH old = SelectObject(dc, brush);
    for (int code = 0; code < 256; ++code) {
        // A new seed for each code, so that no result depends on what the previous blit left.
        randomise(surface, 100 + code);
        const Surface before = surface;
        // The code sits in bits 16 to 23 of the rop; the low word is left at zero, so the blit has
        // to work from the code alone.
        const DWORD rop = DWORD(code) << 16;
        ASSERT_TRUE(BitBlt(dc, 2, 1, 10, 9, src.dc, 3, 2, rop));
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool inside = x >= 2 && x < 12 && y >= 1 && y < 10;
                // The blit maps destination (2,1) to source (3,2), so the source pixel is one
                // further along both ways. The mask drops the top byte, which codes that invert
                // would otherwise set. Pixels outside the rectangle must be unchanged.
                const std::uint32_t expected =
                    inside ? evalRop3(std::uint8_t(code), 0x35CCF0,
                                      readPixel(src.s(), x + 1, y + 1), readPixel(before, x, y)) &
                                 rgbMask
                           : readPixel(before, x, y);
                ASSERT_EQ(at(x, y), expected) << "code " << code << " at " << x << "," << y;
            }
    }
    // The brush must be out of the DC before it is deleted.
    SelectObject(dc, old);
    DeleteObject(brush);
}

TEST_F(BlitTest, PatBltPaintsTheBrushThroughTheCode) {
    fill(0x123456);
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH old = SelectObject(dc, brush);
    EXPECT_TRUE(PatBlt(dc, 1, 1, 2, 2, PATCOPY));
    EXPECT_EQ(at(1, 1), 0xFF0000u);
    EXPECT_EQ(at(3, 3), 0x123456u);
    EXPECT_TRUE(PatBlt(dc, 5, 5, -2, -2, DSTINVERT)); // negative extents run the other way
    // Starting at 5 with an extent of -2 covers 3 and 4, so (3,3) is inverted, 0x123456 to
    // 0xEDCBA9, and (5,5) itself stays as it was.
    EXPECT_EQ(at(3, 3), 0xEDCBA9u);
    EXPECT_EQ(at(5, 5), 0x123456u);
    EXPECT_TRUE(PatBlt(dc, 0, 0, 1, 1, PATINVERT));
    EXPECT_EQ(at(0, 0), 0x123456u ^ 0xFF0000u);
    EXPECT_FALSE(PatBlt(dc, 0, 0, 1, 1, SRCCOPY)); // a source code needs a source
    SelectObject(dc, old);
    DeleteObject(brush);
}

TEST_F(BlitTest, ClippingAtEveryEdge) {
    MemoryDC src(4, 4);
    // Every source pixel gets its own nonzero value, 0x100 to 0x1000, so a shifted copy or an
    // untouched pixel cannot pass for the right one.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            src.s().row(y)[x] = std::uint32_t(0x100 * (y * 4 + x + 1));
    // The first four cross the destination's left, right, top and bottom edges, the next two run
    // outside the source before its origin and past its end, and the last does both at once.
    const struct {
        int x, y, sx, sy;
    } cases[] = {{-2, 3, 0, 0},  {14, 3, 0, 0}, {5, -3, 0, 0},   {5, 10, 0, 0},
                 {5, 3, -1, -2}, {5, 3, 2, 3},  {-3, -3, -1, -1}};
    for (const auto& c : cases) {
        fill(0);
        // Leaves only the blit's own damage to be compared below.
        surface.clearDamage();
        EXPECT_TRUE(BitBlt(dc, c.x, c.y, 4, 4, src.dc, c.sx, c.sy, SRCCOPY));
        // Begins inside out, left 16 and right 0, so the first copied pixel sets all four sides
        // and an empty result is told by left not being less than right. Right and bottom are
        // exclusive.
        RECT touched{16, 12, 0, 0};
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) {
                const int sx = x - c.x + c.sx, sy = y - c.y + c.sy;
                const bool in = x >= c.x && x < c.x + 4 && y >= c.y && y < c.y + 4 && sx >= 0 &&
                                sx < 4 && sy >= 0 && sy < 4;
                ASSERT_EQ(at(x, y), in ? src.s().row(sy)[sx] : 0u)
                    << c.x << "," << c.y << " from " << c.sx << "," << c.sy << " at " << x << ","
                    << y;
                if (in) {
                    touched = {std::min(touched.left, x), std::min(touched.top, y),
                               std::max(touched.right, x + 1), std::max(touched.bottom, y + 1)};
                }
            }
        if (touched.left < touched.right) {
            // Damage must be one rectangle clipped to both source and destination. For {5, 3, 2,
            // 3} only source columns 2 and 3 of row 3 exist, which gives {5, 3, 7, 4}.
            EXPECT_EQ(surface.damage(), std::vector<RECT>{touched});
        }
    }
}

TEST_F(BlitTest, OverlappingBlitsReadTheSourceAsItWasBefore) {
    // Shifts run both ways on each axis, because a copy in one fixed order goes wrong for some of
    // them: moving right by one from left to right would smear the first pixel along the row.
    // Every shifted rectangle stays inside the surface, so clipping plays no part.
    const struct { int dx, dy; } shifts[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {2, 3}, {-3, -2}};
    for (const auto& shift : shifts) {
        randomise(surface, 5);
        const Surface before = surface;
        EXPECT_TRUE(BitBlt(dc, 4 + shift.dx, 3 + shift.dy, 8, 6, dc, 4, 3, SRCCOPY));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(at(4 + shift.dx + x, 3 + shift.dy + y), readPixel(before, 4 + x, 3 + y))
                    << shift.dx << "," << shift.dy;
    }
    // Shrinking in place, as the face marks are scaled inside their own bitmaps.
    randomise(surface, 6);
    const Surface before = surface;
    SetStretchBltMode(dc, COLORONCOLOR);
    EXPECT_TRUE(StretchBlt(dc, 0, 0, 4, 4, dc, 0, 0, 16, 12, SRCCOPY));
    // Four source columns and three rows fall to each destination pixel. The centre of pixel 0
    // lands on 0.5 * 4 = 2 and 0.5 * 3 = 1.5, so source (2,1); pixel 3 lands on 14 and 10.5, so
    // (14,10).
    EXPECT_EQ(at(0, 0), readPixel(before, 2, 1));
    EXPECT_EQ(at(3, 3), readPixel(before, 14, 10));
}

// The source column is (x + 0.5) * source width / destination width, rounded down. For 4 onto 3
// that is 0.67, 2 and 3.33, so columns 0, 2 and 3 with values 1, 3 and 4. In the clipped case the
// ratio still comes from the full width of 8: visible pixel 0 is the third of the stretch, 2.5 *
// 0.5 = 1.25, so column 1 with value 2.
TEST_F(BlitTest, StretchTakesThePixelUnderEachDestinationCentre) {
    MemoryDC src(4, 1);
    // Values start at 1 so that 0 in an expected row means a pixel the blit did not touch.
    for (int x = 0; x < 4; ++x)
        src.s().row(0)[x] = std::uint32_t(x + 1);
    const struct {
        int x, w, sx, sw;
        std::vector<std::uint32_t> row; // destination pixels 0..7
    } cases[] = {
        {0, 8, 0, 4, {1, 1, 2, 2, 3, 3, 4, 4}},   // doubled
        {0, 2, 0, 4, {2, 4, 0, 0, 0, 0, 0, 0}},   // halved: the second of each pair
        {0, 3, 0, 4, {1, 3, 4, 0, 0, 0, 0, 0}},   // 4 onto 3
        {0, 6, 0, 4, {1, 2, 2, 3, 4, 4, 0, 0}},   // 4 onto 6
        {4, -4, 0, 4, {4, 3, 2, 1, 0, 0, 0, 0}},  // negative destination width mirrors
        {0, 4, 4, -4, {4, 3, 2, 1, 0, 0, 0, 0}},  // so does a negative source width
        {4, -4, 4, -4, {1, 2, 3, 4, 0, 0, 0, 0}}, // both: no mirror
        {1, 4, 0, 1, {0, 1, 1, 1, 1, 0, 0, 0}},   // one pixel stretched
        {-2, 8, 0, 4, {2, 2, 3, 3, 4, 4, 0, 0}},  // clipped at the left edge
    };
    // Replaces the fixture's 16 by 12 surface with a single row; the stretch mode is set
    // afterwards so that it applies to the dc used below.
    open(8, 1);
    SetStretchBltMode(dc, COLORONCOLOR);
    for (const auto& c : cases) {
        fill(0);
        EXPECT_TRUE(StretchBlt(dc, c.x, 0, c.w, 1, src.dc, c.sx, 0, c.sw, 1, SRCCOPY));
        std::vector<std::uint32_t> row(8);
        for (int x = 0; x < 8; ++x)
            row[x] = at(x, 0);
        EXPECT_EQ(row, c.row) << c.x << " " << c.w << " from " << c.sx << " " << c.sw;
    }
}

TEST_F(BlitTest, MonochromeSourceTakesTheDestinationTextAndBackgroundColours) {
    MemoryDC src(2, 1, true);
    writePixel(src.s(), 0, 0, monoBlack);
    writePixel(src.s(), 1, 0, monoWhite);
    // The colours are set on the destination DC, not on src.dc, since the destination's are the
    // ones that count when a monochrome source is expanded.
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkColor(dc, RGB(0, 0, 255));
    EXPECT_TRUE(BitBlt(dc, 0, 0, 2, 1, src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(at(0, 0), 0xFF0000u); // 0 bits: text colour
    EXPECT_EQ(at(1, 0), 0x0000FFu); // 1 bits: background colour
}

TEST_F(BlitTest, ColourSourceOntoMonochromeMakesTheSourceBackgroundWhite) {
    MemoryDC src(3, 1);
    src.s().row(0)[0] = 0x00FF00;
    src.s().row(0)[1] = 0xFFFFFF;
    src.s().row(0)[2] = 0x00FF01;
    // Here the source DC's background colour decides. The match must be exact: 0x00FF01 differs
    // from it by one in blue and still turns black.
    SetBkColor(src.dc, RGB(0, 255, 0));
    MemoryDC dst(3, 1, true);
    EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 3, 1, src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(readPixel(dst.s(), 0, 0), monoWhite);
    EXPECT_EQ(readPixel(dst.s(), 1, 0), monoBlack); // white, but not the background colour
    EXPECT_EQ(readPixel(dst.s(), 2, 0), monoBlack);
}

TEST_F(BlitTest, NotSrcCopyOnASimulatedMonochromeScreen) {
    // Has to come before the screen DC and the bitmap compatible with it are made, as the bitmap
    // takes its format from that DC.
    SetSimulatedMonochromeScreen(true);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, NUMCOLORS), 2);
    HBITMAP frame = CreateCompatibleBitmap(screen, 8, 1);
    ASSERT_TRUE(SurfaceOf(frame)->isMono());
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP old = SelectObject(mem, frame);
    MemoryDC picture(8, 1, true);
    // Black falls at 0, 3 and 6, a pattern that is not its own mirror image, so a reversed copy
    // would fail too.
    for (int x = 0; x < 8; ++x)
        writePixel(picture.s(), x, 0, x % 3 ? monoWhite : monoBlack);
    EXPECT_TRUE(BitBlt(mem, 0, 0, 8, 1, picture.dc, 0, 0, NOTSRCCOPY));
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(readPixel(*SurfaceOf(frame), x, 0), x % 3 ? monoBlack : monoWhite) << x;
    // Both copies invert: the picture comes back as it was.
    EXPECT_TRUE(BitBlt(picture.dc, 0, 0, 8, 1, mem, 0, 0, NOTSRCCOPY));
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(readPixel(picture.s(), x, 0), x % 3 ? monoWhite : monoBlack) << x;
    SelectObject(mem, old);
    DeleteObject(frame);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}

TEST_F(BlitTest, FaceMarkThroughMaskAndImage) {
    // SRCAND with a white-surround mask, then SRCPAINT with a black-surround image: only the
    // mark's own pixels change.
    MemoryDC mask(3, 1), image(3, 1);
    // White in the mask keeps the destination and black clears it; black in the image then adds
    // nothing. The middle pixel goes from 0x336699 to 0 and then to 0xFF00FF. In the other order
    // the mask would wipe out the mark just drawn.
    const std::uint32_t maskRow[] = {0xFFFFFF, 0x000000, 0xFFFFFF};
    const std::uint32_t imageRow[] = {0x000000, 0xFF00FF, 0x000000};
    for (int x = 0; x < 3; ++x) {
        mask.s().row(0)[x] = maskRow[x];
        image.s().row(0)[x] = imageRow[x];
    }
    fill(0x336699);
    EXPECT_TRUE(BitBlt(dc, 0, 0, 3, 1, mask.dc, 0, 0, SRCAND));
    EXPECT_TRUE(BitBlt(dc, 0, 0, 3, 1, image.dc, 0, 0, SRCPAINT));
    EXPECT_EQ(at(0, 0), 0x336699u);
    EXPECT_EQ(at(1, 0), 0xFF00FFu);
    EXPECT_EQ(at(2, 0), 0x336699u);
}

TEST_F(BlitTest, BadHandlesAreRefused) {
    EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(nullptr, 0, 0, 1, 1, dc, 0, 0, SRCCOPY));
    HDC screen = GetDC(nullptr);
    EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, screen, 0, 0, SRCCOPY)); // the screen cannot be read
    ReleaseDC(nullptr, screen);
    // A deleted DC's handle is not null, so refusing it takes more than a null check.
    HDC gone = CreateCompatibleDC(nullptr);
    DeleteDC(gone);
    EXPECT_FALSE(PatBlt(gone, 0, 0, 1, 1, PATCOPY));
}

} // namespace
} // namespace mirelo::gdi::testing
