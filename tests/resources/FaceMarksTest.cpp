// The face marks pixel for pixel, and the hour mark drawn the way the face draws it.
#include "ResourceFixture.h"

#include <array>
#include <map>
#include <optional>
#include <string_view>

namespace mirelo::resources::testing {
namespace {

// Hour mark: M magenta, d dark magenta (the two rightmost of each row), . black.
constexpr std::array<std::string_view, 32> HourMark = {
    "...............dd...............", "..............MMdd..............",
    ".............MMMMdd.............", "............MMMMMMdd............",
    "...........MMMMMMMMdd...........", "..........MMMMMMMMMMdd..........",
    ".........MMMMMMMMMMMMdd.........", "........MMMMMMMMMMMMMMdd........",
    ".......MMMMMMMMMMMMMMMMdd.......", "......MMMMMMMMMMMMMMMMMMdd......",
    ".....MMMMMMMMMMMMMMMMMMMMdd.....", "....MMMMMMMMMMMMMMMMMMMMMMdd....",
    "...MMMMMMMMMMMMMMMMMMMMMMMMdd...", "..MMMMMMMMMMMMMMMMMMMMMMMMMMdd..",
    ".MMMMMMMMMMMMMMMMMMMMMMMMMMMMdd.", "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMdd",
    "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMdd", ".MMMMMMMMMMMMMMMMMMMMMMMMMMMMdd.",
    "..MMMMMMMMMMMMMMMMMMMMMMMMMMdd..", "...MMMMMMMMMMMMMMMMMMMMMMMMdd...",
    "....MMMMMMMMMMMMMMMMMMMMMMdd....", ".....MMMMMMMMMMMMMMMMMMMMdd.....",
    "......MMMMMMMMMMMMMMMMMMdd......", ".......MMMMMMMMMMMMMMMMdd.......",
    "........MMMMMMMMMMMMMMdd........", ".........MMMMMMMMMMMMdd.........",
    "..........MMMMMMMMMMdd..........", "...........MMMMMMMMdd...........",
    "............MMMMMMdd............", ".............MMMMdd.............",
    "..............MMdd..............", "...............dd...............",
};

// Minute mark: L light top row and left column, D dark bottom row and right column (they own
// the two shared corners), G green inside.
constexpr std::array<std::string_view, 16> MinuteMark = {
    "LLLLLLLLLLLLLLLD", "LGGGGGGGGGGGGGGD", "LGGGGGGGGGGGGGGD", "LGGGGGGGGGGGGGGD",
    "LGGGGGGGGGGGGGGD", "LGGGGGGGGGGGGGGD", "LGGGGGGGGGGGGGGD", "LGGGGGGGGGGGGGGD",
    "LGGGGGGGGGGGGGGD", "LGGGGGGGGGGGGGGD", "LGGGGGGGGGGGGGGD", "LGGGGGGGGGGGGGGD",
    "LGGGGGGGGGGGGGGD", "LGGGGGGGGGGGGGGD", "LGGGGGGGGGGGGGGD", "DDDDDDDDDDDDDDDD",
};

// One bitmap resource and the drawing it must match. The rows are a view of a constant array
// above, so copying a case copies no picture; colours translates each letter of the rows.
struct MarkCase {
    int id;
    std::span<const std::string_view> rows;
    std::map<char, std::uint32_t> colours; // 0xRRGGBB
};
// GoogleTest finds this by argument-dependent lookup and uses it to name the parameter in its
// messages.
void PrintTo(const MarkCase& c, std::ostream* os) {
    *os << "bitmap " << c.id;
}

// The hour mark's image and mask share one drawing, so they cannot disagree on the outline: where
// the image has either magenta the mask is black, and where the image is black the mask is white.
const MarkCase MarkCases[] = {
    {1702, HourMark, {{'M', 0xFF00FF}, {'d', 0x800080}, {'.', 0x000000}}},
    {1703, HourMark, {{'M', 0x000000}, {'d', 0x000000}, {'.', 0xFFFFFF}}},
    {1704, MinuteMark, {{'L', 0xCCFF66}, {'D', 0x009900}, {'G', 0x00FF00}}},
};

class FaceMarks : public ResourceTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(FaceMarks, MatchTheirDefinitionPixelForPixel) {
    const MarkCase& c = GetParam();
    const std::optional<gdi::DibImage> dib = gdi::FindBitmapResource(MAKEINTRESOURCE(c.id));
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->bitCount(), 8); // 256-colour
    // The sizes are asserted, not just expected, because the loop below indexes the rows by the
    // DIB's own height and width and would run past them if the bitmap were larger.
    ASSERT_EQ(dib->height(), int(c.rows.size()));
    ASSERT_EQ(dib->width(), int(c.rows[0].size()));
    for (int y = 0; y < dib->height(); ++y)
        for (int x = 0; x < dib->width(); ++x)
            EXPECT_EQ(dib->pixelRgb(x, y), c.colours.at(c.rows[y][x]))
                << "bitmap " << c.id << " at (" << x << ", " << y << ")";
}

// The same comparison as above, but through a device bitmap and GetPixel, so it also covers the
// conversion from the colour table to the surface.
TEST_P(FaceMarks, KeepTheirColoursThroughLoadBitmap) {
    const MarkCase& c = GetParam();
    HBITMAP bitmap = LoadBitmap(nullptr, MAKEINTRESOURCE(c.id));
    ASSERT_NE(bitmap, nullptr);
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP old = SelectObject(memory, bitmap);
    // GetPixel returns a COLORREF with red in the low byte; toPixel brings it to the 0xRRGGBB
    // order of the table.
    for (int y = 0; y < int(c.rows.size()); ++y)
        for (int x = 0; x < int(c.rows[0].size()); ++x)
            EXPECT_EQ(gdi::toPixel(GetPixel(memory, x, y)), c.colours.at(c.rows[y][x]))
                << "bitmap " << c.id << " at (" << x << ", " << y << ")";
    // A bitmap must not be deleted while a DC holds it, so the old one goes back first.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

INSTANTIATE_TEST_SUITE_P(Marks, FaceMarks, ::testing::ValuesIn(MarkCases),
                         [](const auto& info) { return std::to_string(info.param.id); });

// The face draws a diamond with the mask through SRCAND and the image through SRCPAINT: the
// surround must leave the picture under it untouched, the diamond must show its own colours.
TEST_F(ResourceTest, HourMarkOverAPictureChangesOnlyTheDiamond) {
    // No channel is 00 or FF, so a surround that was blacked or whitened would show.
    constexpr std::uint32_t Picture = 0x3C7A5E;
    open(32, 32, Picture);
    HDC maskDC = CreateCompatibleDC(nullptr);
    HDC imageDC = CreateCompatibleDC(nullptr);
    HBITMAP mask = LoadBitmap(nullptr, MAKEINTRESOURCE(1703));
    HBITMAP image = LoadBitmap(nullptr, MAKEINTRESOURCE(1702));
    ASSERT_TRUE(mask && image);
    HBITMAP oldMask = SelectObject(maskDC, mask);
    HBITMAP oldImage = SelectObject(imageDC, image);
    // White in the mask keeps the picture (AND with FF), black clears the diamond to 0. This has
    // to come before the OR.
    BitBlt(dc, 0, 0, 32, 32, maskDC, 0, 0, SRCAND);
    // Black in the image leaves the surround alone, and the cleared diamond takes the image's
    // colour. Without the AND, magenta over the picture would give 0xFF7AFF.
    BitBlt(dc, 0, 0, 32, 32, imageDC, 0, 0, SRCPAINT);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const char c = HourMark[y][x];
            // The letters are read from the drawing, not from the bitmaps, so image and mask are
            // checked together against one source.
            const std::uint32_t expected = c == '.' ? Picture : c == 'M' ? 0xFF00FF : 0x800080;
            EXPECT_EQ(at(x, y), expected) << "(" << x << ", " << y << ")";
        }
    SelectObject(maskDC, oldMask);
    SelectObject(imageDC, oldImage);
    DeleteDC(maskDC);
    DeleteDC(imageDC);
    DeleteObject(mask);
    DeleteObject(image);
}

} // namespace
} // namespace mirelo::resources::testing
