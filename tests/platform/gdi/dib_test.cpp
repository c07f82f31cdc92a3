/*
 * Checks the in-memory bitmap class against one small picture whose rows are wider than the image.
 * Most tests push that picture through fromRgb32 at some bit depth and read it back with toRgb32,
 * so packing, palette choice and row order are tested together. The others look at what the
 * constructor refuses, row padding, channel masks, the packed form read by decodePackedDib, and
 * the sharing of pixels between copies. A refused request shows up as an empty image, which is why
 * the tests ask empty() before they read pixels.
 */
#include "platform/gdi/Bmp.h"
#include "platform/gdi/Dib.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

using namespace mirelo::gdi;

namespace {

// 3 x 2 pixels, top-down, with a stride wider than the picture to catch stride mix-ups.
constexpr std::size_t srcStride = 5;
const std::uint32_t picture[2 * srcStride] = {
    0xFF0000, 0x00FF00, 0x0000FF, 0xDEAD, 0xBEEF, //
    0xFFFFFF, 0x000000, 0x808080, 0xDEAD, 0xBEEF,
};

// The same six pixels without the two filler values that end each source row. If a conversion used
// the width where the stride belongs, 0xDEAD would turn up as the fourth pixel and the comparison
// would fail.
std::vector<std::uint32_t> pictureRows() {
    return {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
}

} // namespace

TEST(DibImage, ConstructionRefusesWhatItCannotHold) {
    struct Case {
        int width, height, bitCount;
    };
    // 8193 x 8192 is 67,117,056 pixels, just over 2^26, yet at 1 bit it needs only 1028 * 8192 =
    // 8,421,376 bytes, so a limit on bytes alone would have to be that low to catch it. 65536 x
    // 65536 is 2^32, which wraps to 0 in 32-bit arithmetic and could then pass as a small image.
    const Case cases[] = {{0, 1, 8}, {1, 0, 8},  {-1, 1, 8},      {1, 1, 2},
                          {1, 1, 0}, {1, 1, 64}, {8193, 8192, 1}, {65536, 65536, 32}};
    for (const Case& c : cases) {
        DibImage d(c.width, c.height, c.bitCount);
        EXPECT_TRUE(d.empty()) << c.width << "x" << c.height << "x" << c.bitCount;
        EXPECT_TRUE(d.bits().empty());
    }
    DibImage ok(3, 2, 24);
    // Three pixels of 3 bytes make 9, padded to 12; two rows make the 24 bytes below.
    EXPECT_EQ(ok.stride(), 12u);
    EXPECT_EQ(ok.bits().size(), 24u);
}

TEST(DibImage, StrideIsPaddedToFourBytes) {
    struct Case {
        int width, bitCount;
        std::size_t stride;
    };
    // The bits of a row are rounded up to whole 32-bit units. 32 pixels at 1 bit fill one unit, 4
    // bytes; the 33rd opens a second, 8 bytes. 5 pixels at 24 bits are 120 bits, which need four
    // units, 16 bytes.
    const Case cases[] = {{1, 1, 4},   {32, 1, 4},  {33, 1, 8},  {7, 4, 4},  {9, 4, 8},
                          {5, 8, 8},   {3, 16, 8},  {2, 16, 4},  {1, 24, 4}, {3, 24, 12},
                          {5, 24, 16}, {3, 32, 12}, {127, 1, 16}};
    for (const Case& c : cases)
        EXPECT_EQ(DibImage::strideFor(c.width, c.bitCount), c.stride)
            << c.width << " at " << c.bitCount;
}

TEST(DibImage, CompressionFollowsTheMasks) {
    DibImage d16(1, 1, 16);
    EXPECT_EQ(d16.compression(), BI_RGB);
    // Five bits a channel, with the top bit unused. The masks set below give green a sixth bit, a
    // layout BI_RGB cannot express at 16 bits, so the compression has to change with them.
    EXPECT_EQ(d16.masks(), (std::array<DWORD, 3>{0x7C00, 0x03E0, 0x001F}));
    d16.setMasks(0xF800, 0x07E0, 0x001F);
    EXPECT_EQ(d16.compression(), BI_BITFIELDS);
    DibImage d32(1, 1, 32);
    EXPECT_EQ(d32.compression(), BI_RGB);
    EXPECT_EQ(DibImage(1, 1, 8).compression(), BI_RGB);
    EXPECT_EQ(DibImage(1, 1, 8).masks(), (std::array<DWORD, 3>{}));
}

TEST(DibImage, ExactRoundTripAtDirectColourDepths) {
    for (int bits : {24, 32}) {
        DibImage d = DibImage::fromRgb32(picture, 3, 2, srcStride, bits);
        ASSERT_FALSE(d.empty()) << bits;
        EXPECT_TRUE(d.colors().empty());
        EXPECT_EQ(d.toRgb32(), pictureRows()) << bits;
    }
}

TEST(DibImage, SixteenBitsKeepFiveBitsAChannel) {
    DibImage d = DibImage::fromRgb32(picture, 3, 2, srcStride, 16);
    ASSERT_FALSE(d.empty());
    // 0x80 keeps its top five bits, 16 of 31, which reads back as 132.
    EXPECT_EQ(d.toRgb32(), (std::vector<std::uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF,
                                                       0x000000, 0x848484}));
    // Bottom-up: the top row of the picture is the last scan line.
    EXPECT_EQ(d.scanLine(1)[0] | (d.scanLine(1)[1] << 8), 0x7C00);
}

TEST(DibImage, PalettedDepthsTakeTheNearestColour) {
    struct Case {
        int bits;
        std::vector<RGBQUAD> palette;
        std::vector<std::uint32_t> expected;
    };
    // RGBQUAD lists blue first, so {0, 0, 255, 0} is red.
    const RGBQUAD blackQ{0, 0, 0, 0}, whiteQ{255, 255, 255, 0}, redQ{0, 0, 255, 0},
        greyQ{0x70, 0x70, 0x70, 0};
    // The nearest entry is the one with the smallest squared distance over the three channels.
    // Against black and white, 0x80 is 128 from one and 127 from the other, so grey turns white.
    // With red and white, pure green is equally far from both, and the expected red shows that the
    // earlier entry wins a tie.
    const Case cases[] = {
        {1, {}, {0x000000, 0x000000, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF}},
        {1, {redQ, whiteQ}, {0xFF0000, 0xFF0000, 0xFF0000, 0xFFFFFF, 0xFF0000, 0xFFFFFF}},
        {4, {}, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080}},
        {4, {blackQ, greyQ}, {0x707070, 0x707070, 0x707070, 0x707070, 0x000000, 0x707070}},
        {8, {}, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080}},
        {8, {whiteQ, greyQ, redQ}, {0xFF0000, 0x707070, 0x707070, 0xFFFFFF, 0x707070, 0x707070}},
    };
    for (const Case& c : cases) {
        DibImage d = DibImage::fromRgb32(picture, 3, 2, srcStride, c.bits, c.palette);
        ASSERT_FALSE(d.empty()) << c.bits;
        EXPECT_EQ(d.toRgb32(), c.expected) << c.bits << " bits, " << c.palette.size() << " colours";
        // Without a palette the image gets a full table, 1 << 4 = 16 colours at 4 bits; a given
        // palette keeps its own length and is not padded out.
        const std::size_t colours = c.palette.empty() ? std::size_t(1) << c.bits : c.palette.size();
        EXPECT_EQ(d.colors().size(), colours);
    }
}

TEST(DibImage, FromRgb32RefusesBadRequests) {
    // One bit can index two colours, so a third has no index.
    std::vector<RGBQUAD> tooMany(3);
    EXPECT_TRUE(DibImage::fromRgb32(picture, 3, 2, srcStride, 1, tooMany).empty());
    EXPECT_TRUE(DibImage::fromRgb32(picture, 3, 2, srcStride, 2).empty());
    EXPECT_TRUE(DibImage::fromRgb32(picture, 0, 2, srcStride, 24).empty());
    // A stride of 2 is shorter than the 3-pixel row, so rows would overlap.
    EXPECT_TRUE(DibImage::fromRgb32(picture, 3, 2, 2, 24).empty());
    EXPECT_TRUE(DibImage::fromRgb32(nullptr, 3, 2, srcStride, 24).empty());
}

TEST(DibImage, DefaultPalettesHaveTheirDocumentedSizes) {
    EXPECT_EQ(DibImage::defaultPalette(1).size(), 2u);
    EXPECT_EQ(DibImage::defaultPalette(4).size(), 16u);
    EXPECT_EQ(DibImage::defaultPalette(8).size(), 256u);
    EXPECT_TRUE(DibImage::defaultPalette(24).empty());
}

TEST(DibImage, ToRgb32IntoAStridedBuffer) {
    DibImage d = DibImage::fromRgb32(picture, 3, 2, srcStride, 8);
    // The fourth value of each output row lies beyond the 3-pixel width and must keep its filler,
    // so that a caller can have the image written into part of a larger buffer.
    std::vector<std::uint32_t> out(2 * 4, 0x12345678);
    d.toRgb32(out.data(), 4);
    EXPECT_EQ(out, (std::vector<std::uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0x12345678, 0xFFFFFF,
                                               0x000000, 0x808080, 0x12345678}));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(d.pixelRgb(x, y), pictureRows()[y * 3 + x]);
}

TEST(DibImage, PackedDibReadsBackTheSame) {
    DibImage bitfields = DibImage::fromRgb32(picture, 3, 2, srcStride, 16);
    bitfields.setMasks(0xF800, 0x07E0, 0x001F);
    // Each image is compared with its own decoded copy, not with the picture, so the colours lost
    // at 1 bit do not matter here. The bitfields entry makes sure that the masks travel with the
    // packed form.
    const DibImage images[] = {
        DibImage::fromRgb32(picture, 3, 2, srcStride, 1),
        DibImage::fromRgb32(picture, 3, 2, srcStride, 4),
        DibImage::fromRgb32(picture, 3, 2, srcStride, 8),
        DibImage::fromRgb32(picture, 3, 2, srcStride, 16),
        bitfields,
        DibImage::fromRgb32(picture, 3, 2, srcStride, 24),
        DibImage::fromRgb32(picture, 3, 2, srcStride, 32),
    };
    for (const DibImage& d : images) {
        BmpResult r = decodePackedDib(d.toPackedDib());
        // Has to stop the test on failure, because the next line dereferences the image.
        ASSERT_TRUE(r) << d.bitCount() << ": " << describe(r.error);
        EXPECT_EQ(*r.image, d) << d.bitCount();
    }
}

TEST(DibImage, ACopySharesThePixelsUntilEitherWrites) {
    DibImage a(4, 2, 24);
    a.scanLine(0)[0] = 7;
    DibImage b = a;
    // as_const selects the const overloads, which read without separating the copies. Through the
    // non-const ones the act of looking would count as a write, and the sharing could not be
    // observed.
    EXPECT_EQ(std::as_const(b).bits().data(), std::as_const(a).bits().data());
    b.scanLine(0)[0] = 9;
    EXPECT_NE(std::as_const(b).bits().data(), std::as_const(a).bits().data());
    EXPECT_EQ(std::as_const(a).scanLine(0)[0], 7);
    EXPECT_EQ(std::as_const(b).scanLine(0)[0], 9);
    EXPECT_NE(a, b);
    // The two buffers stay separate but now hold the same bytes, so equality goes by content and
    // not by shared storage.
    a.bits()[0] = 9;
    EXPECT_EQ(a, b);
}
