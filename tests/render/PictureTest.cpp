/*
 * Puts pictures through the clock window from end to end: a DIB is built in memory, written out as
 * a BMP and loaded by its path, or in one test handed over directly. The outcome is read back from
 * the window's fields, its client size and single pixels of its memory DC. Most pictures are red
 * on the left and blue on the right, so one pixel on either side of the middle shows whether the
 * image was placed and scaled correctly. Refused loads are judged by the recorded message box and
 * by the earlier objects staying in place.
 */
#include "Printers.h"
#include "RenderFixture.h"
#include "platform/gdi/Gdi.h"
#include "platform/owl/MessageBox.h"

#include <filesystem>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Left half red, right half blue.
std::vector<std::uint32_t> Halves(int width, int height) {
    // Pixels are 0x00RRGGBB here, as MakeDib takes them, while a COLORREF keeps red in its low
    // byte. So 0xFF0000 in this vector is read back from a DC as kRed, which is 0x0000FF.
    std::vector<std::uint32_t> rgb(std::size_t(width * height), 0xFF0000);
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            rgb[std::size_t(y * width + x)] = 0x0000FF;
    return rgb;
}

// The outer size is worked out from the wanted client size: 8 pixels more each way, and the menu
// and caption heights on top of that vertically. The assertion reports a sum that does not come
// out, so that a wrong pixel later can be traced to it.
void SizeClient(TClockWindow& w, int width, int height) {
    const RECT r = w.GetWindowRect();
    const int chrome = w.GetSystemMetrics(SM_CYMENU) + w.GetSystemMetrics(SM_CYCAPTION);
    w.MoveWindow(r.left, r.top, width + 8, height + 8 + chrome);
    ASSERT_EQ(w.GetClientRect(), (RECT{0, 0, width, height}));
}

// Overwrites bytes in place, low byte first, as BMP fields are stored: 20 in 4 bytes becomes 14 00
// 00 00 in hex. The buffer must already reach to at + bytes, since nothing is grown here.
void PutLe(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b[at + i] = std::uint8_t(v >> (8 * i));
}

using PictureTest = RenderFixture;

} // namespace

TEST_F(PictureTest, LoadedPictureIsAdoptedAndFitted) {
    TClockWindow& w = Start();
    // RGBQUAD lists blue first, so {0, 0, 255, 0} is red. The last entry is used by no pixel; its
    // three different values make a swap of channels show, as the palette must hold 9, 8, 7.
    const std::vector<RGBQUAD> colours = {
        {0, 0, 255, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {7, 8, 9, 0}}; // red, blue, green, other
    const auto dib = MakeDib(30, 20, 8, Halves(30, 20), colours);
    ASSERT_EQ(dib.colorsUsed(), 4);
    // The path is a temporary string that lives until the whole expression ends, which is long
    // enough for the pointer from c_str().
    ASSERT_TRUE(w.LoadPictureFile(WriteBmp("four.bmp", BmpFileBytes(dib)).c_str()));

    EXPECT_TRUE(mirelo::owl::ShownMessageBoxes().empty());
    ASSERT_TRUE(w.picture && w.pictureDib && w.picturePalette);
    EXPECT_EQ(w.pictureWidth, 30);
    EXPECT_EQ(w.pictureHeight, 20);
    // One palette entry per colour of the table, in order, flags 0.
    ASSERT_EQ(w.picturePalette->GetNumEntries(), 4);
    PALETTEENTRY entries[4];
    w.picturePalette->GetPaletteEntries(0, 4, entries);
    EXPECT_EQ(entries[0], (PALETTEENTRY{255, 0, 0, 0}));
    EXPECT_EQ(entries[1], (PALETTEENTRY{0, 0, 255, 0}));
    EXPECT_EQ(entries[3], (PALETTEENTRY{9, 8, 7, 0}));
    EXPECT_EQ(w.paletteEntries, 0) << "measured only by a paste";
    // Fitted: the client area has the picture's size, and shows it 1:1.
    EXPECT_EQ(w.GetClientRect(), (RECT{0, 0, 30, 20}));
    EXPECT_EQ(w.maxBmp, 1);
    // With a width of 30 the blue half starts at 30 / 2 = 15, so columns 14 and 15 are the two
    // sides of the seam. A shift or scaling by even one pixel there would change a colour.
    EXPECT_EQ(w.memDC->GetPixel(14, 10), kRed);
    EXPECT_EQ(w.memDC->GetPixel(15, 10), kBlue);
}

TEST_F(PictureTest, EveryHeaderFormIsRead) {
    TClockWindow& w = Start();
    const struct {
        const char* name;
        int bitCount, headerSize, paletteEntries;
    } cases[] = {
        {"24-bit, Windows header", 24, 40, 0},
        {"24-bit, version 4 header", 24, 108, 0},
        {"24-bit, version 5 header", 24, 124, 0},
        {"8-bit, version 5 header", 8, 124, 256},
        {"1-bit", 1, 40, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No colour table is given, so the default one for the bit count is used: 256 entries at 8
        // bits, 2 at 1 bit, none at 24. One window takes all the cases, each load replacing the
        // picture before it.
        const auto dib = MakeDib(16, 8, c.bitCount, Halves(16, 8));
        const std::string path = WriteBmp("pic.bmp", BmpFileBytes(dib, c.headerSize));
        ASSERT_TRUE(w.LoadPictureFile(path.c_str()));
        EXPECT_EQ(w.pictureWidth, 16);
        EXPECT_EQ(w.picturePalette->GetNumEntries(), c.paletteEntries);
        // The 1-bit case ends at the palette count, as two default entries are not relied on to
        // give red and blue.
        if (c.bitCount > 1) {
            EXPECT_EQ(w.memDC->GetPixel(7, 4), kRed);
            EXPECT_EQ(w.memDC->GetPixel(8, 4), kBlue);
        }
    }
    EXPECT_TRUE(mirelo::owl::ShownMessageBoxes().empty());
}

TEST_F(PictureTest, RefusedFileKeepsThePreviousPicture) {
    TClockWindow& w = Start();
    const std::string good =
        WriteBmp("good.bmp", BmpFileBytes(MakeDib(24, 12, 24, Halves(24, 12))));
    ASSERT_TRUE(w.LoadPictureFile(good.c_str()));
    // Addresses are kept rather than copies: a refused load must leave the very same objects, so a
    // picture rebuilt with equal content would fail too.
    const TBitmap* picture = w.picture.get();
    const TDib* dib = w.pictureDib.get();
    const TPalette* palette = w.picturePalette.get();
    const RECT client = w.GetClientRect();

    const auto bytes = BmpFileBytes(MakeDib(24, 12, 24, Halves(24, 12)));
    // Offsets count from the start of the file: 0 is the signature, 14 the size field of the
    // information header, right after the 14-byte file header, and 26 its plane count. Each call
    // edits a fresh copy, so the damage of one case does not reach the next.
    auto edited = [&](std::size_t at, std::uint32_t v, int n) {
        auto b = bytes;
        PutLe(b, at, v, n);
        return b;
    };
    std::filesystem::create_directory(dir_ + "/folder.bmp");
    // The shortened file loses 100 bytes, more than one row of 24 x 3 = 72, while its header still
    // declares all 12 rows.
    const struct {
        const char* name;
        std::string path;
        const char* reason;
    } cases[] = {
        {"missing", dir_ + "/none.bmp", "unreadable"},
        {"a directory", dir_ + "/folder.bmp", "unreadable"},
        {"empty", WriteBmp("empty.bmp", {}), "not a picture"},
        {"wrong signature", WriteBmp("sig.bmp", edited(0, 'B' | ('X' << 8), 2)), "not a picture"},
        {"header of 20 bytes", WriteBmp("head.bmp", edited(14, 20, 4)), "not a picture"},
        {"two planes", WriteBmp("planes.bmp", edited(26, 2, 2)), "not a picture"},
        {"cut short",
         WriteBmp("short.bmp", std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 100)),
         "not a picture"},
        // Readable, but wider than the 16-bit picture size can hold.
        {"40000 pixels wide",
         WriteBmp("wide.bmp",
                  BmpFileBytes(MakeDib(40000, 1, 1, std::vector<std::uint32_t>(40000)))),
         "too large"},
        // No decoder of other kinds on this platform.
        {"a PNG", WriteBmp("pic.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}),
         "not a picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that the count of exactly one box below belongs to this load
        // alone.
        mirelo::owl::ClearShownMessageBoxes();
        EXPECT_FALSE(w.LoadPictureFile(c.path.c_str()));
        const auto& shown = mirelo::owl::ShownMessageBoxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "Cannot open bitmap file\n" + c.path + ": " + c.reason);
        EXPECT_EQ(shown[0].caption, "") << "the application has no name";
        EXPECT_EQ(shown[0].type, MB_OK);
        EXPECT_EQ(shown[0].owner, w.GetHandle());
        EXPECT_EQ(w.picture.get(), picture);
        EXPECT_EQ(w.pictureDib.get(), dib);
        EXPECT_EQ(w.picturePalette.get(), palette);
        EXPECT_EQ(w.pictureWidth, 24);
        EXPECT_EQ(w.pictureHeight, 12);
        EXPECT_EQ(w.GetClientRect(), client);
    }
}

TEST_F(PictureTest, NaturalSizeCopyAndStretch) {
    TClockWindow& w = Start();
    ASSERT_TRUE(w.LoadPictureFile(
        WriteBmp("halves.bmp", BmpFileBytes(MakeDib(20, 10, 24, Halves(20, 10)))).c_str()));
    ASSERT_EQ(w.maxBmp, 1);

    // Made larger: no longer the fitted size, so the picture is stretched over the client area.
    SizeClient(w, 100, 80);
    EXPECT_EQ(w.maxBmp, 0);
    // The 20 x 10 picture is stretched 5 times across and 8 times down, so (15, 5) comes from
    // source column 3, which is red. Drawn 1:1 that pixel would be blue, which tells the two modes
    // apart.
    EXPECT_EQ(w.memDC->GetPixel(15, 5), kRed);
    EXPECT_EQ(w.memDC->GetPixel(75, 70), kBlue);

    // With maxBmp set the picture goes 1:1 into the top-left corner.
    w.maxBmp = 1;
    // Setting the field draws nothing by itself, so the frame is composed again before the pixels
    // are read.
    w.ComposeFrame();
    EXPECT_EQ(w.memDC->GetPixel(9, 5), kRed);
    EXPECT_EQ(w.memDC->GetPixel(15, 5), kBlue);
    EXPECT_EQ(w.memDC->GetPixel(19, 9), kBlue);
}

TEST_F(PictureTest, SetPictureTakesTheDib) {
    TClockWindow& w = Start();
    auto dib = std::make_unique<TDib>(MakeDib(12, 6, 24, Halves(12, 6)));
    // Noted before the move, which leaves dib null; the window must hold this same object, not a
    // copy.
    const TDib* given = dib.get();
    w.SetPicture(std::move(dib));
    EXPECT_EQ(w.pictureDib.get(), given);
    EXPECT_EQ(w.picturePalette->GetNumEntries(), 0) << "no colour table above 8 bits";
    EXPECT_EQ(w.GetClientRect(), (RECT{0, 0, 12, 6}));
    // A null DIB is ignored and the current picture stays.
    w.SetPicture(nullptr);
    EXPECT_EQ(w.pictureDib.get(), given);
}

TEST_F(PictureTest, OldPaletteIsFreedWhereverItWasSelected) {
    TClockWindow& w = Start();
    w.palette = 1; // Force Palette: the picture palette goes into the window's DC too
    const std::vector<RGBQUAD> two = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    const auto dib = MakeDib(8, 8, 1, std::vector<std::uint32_t>(64, 0xFFFFFF), two);
    ASSERT_TRUE(w.LoadPictureFile(WriteBmp("a.bmp", BmpFileBytes(dib)).c_str()));
    // The bare handle is kept because the second load replaces the palette object that owns it.
    // The assertion after it makes sure that the palette really is selected in the window's DC,
    // without which the test would show nothing.
    const HGDIOBJ old = w.picturePalette->GetHandle();
    ASSERT_EQ(GetCurrentObject(*w.clientDC, OBJ_PAL), old);

    ASSERT_TRUE(w.LoadPictureFile(WriteBmp("b.bmp", BmpFileBytes(dib)).c_str()));
    EXPECT_EQ(GetCurrentObject(*w.clientDC, OBJ_PAL), w.picturePalette->GetHandle());
    WORD n = 0;
    // GetObject returns 0 for a handle that no longer exists; for a live palette it would return
    // 2, the size of the entry count.
    EXPECT_EQ(GetObject(old, sizeof n, &n), 0) << "the old palette is gone, not leaked";
}
