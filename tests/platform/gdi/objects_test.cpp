/*
 * Exercises the life cycle of GDI objects and DCs: create, select, put the previous object back,
 * delete. Selecting returns what was held before, and that return value is how a test restores the
 * DC so that its own object can be freed. Deletion is refused for objects that are selected,
 * stock, already dead or null. Further tests cover palettes, DC state setters, damage rectangles
 * and icons, with the surface read back where pixels matter.
 */
#include "engine_fixture.h"

#include "platform/gdi/Resources.h"

#include <cstring>
#include <vector>

namespace mirelo::gdi::testing {
namespace {

class ObjectsTest : public SurfaceTest {
  protected:
    void SetUp() override { open(4, 4); }
};

// Freeing an object that a DC still has selected is a program error: a debug build stops at
// it, a release build refuses it and keeps the object.
void expectFreeingSelectedRefused(HGDIOBJ object) {
    EXPECT_TRUE(IsSelected(object));
#ifdef NDEBUG
    EXPECT_FALSE(DeleteObject(object));
#else
    // The death test runs the call in a child process, so the object stays alive and selected
    // here, just as after the release build's refusal. The text is matched against what the child
    // writes to stderr.
    EXPECT_DEATH(DeleteObject(object), "still selected");
#endif
}

TEST_F(ObjectsTest, SelectObjectReturnsThePreviousObjectOfItsKind) {
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    // A new DC starts with the stock black pen and white brush.
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    // Selecting stock objects returns the test's own ones and at the same time releases them,
    // which lets both deletions below succeed.
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), pen);
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_BRUSH)), brush);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(ObjectsTest, DeleteObjectRefusesSelectedStockAndDeadObjects) {
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HPEN old = SelectObject(dc, pen);
    expectFreeingSelectedRefused(pen); // kept alive, nothing freed
    MoveToEx(dc, 0, 0, nullptr);
    // The refused deletion must leave the pen fit for drawing.
    EXPECT_TRUE(LineTo(dc, 3, 0));
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen)); // already gone
    // Null reports that a dead handle was not selected.
    EXPECT_EQ(SelectObject(dc, pen), nullptr);
    for (int stock :
         {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, BLACK_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_PALETTE})
        EXPECT_FALSE(DeleteObject(GetStockObject(stock))) << stock;
    EXPECT_FALSE(DeleteObject(nullptr));
}

TEST_F(ObjectsTest, ABitmapLivesInOneDCAtATimeAndIsFreedOnlyWhenOut) {
    HDC a = CreateCompatibleDC(dc), b = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 3, 3);
    HBITMAP oldA = SelectObject(a, bitmap);
    // A fresh memory DC already holds a bitmap, so even the first selection has a previous one to
    // return.
    EXPECT_NE(oldA, nullptr);
    // Null is a refusal here, because the first DC still holds the bitmap. Pens may be shared
    // between DCs, as the next test shows.
    EXPECT_EQ(SelectObject(b, bitmap), nullptr);
    expectFreeingSelectedRefused(bitmap);
    EXPECT_TRUE(DeleteDC(a)); // deleting the DC lets go of what it held
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(b));
    EXPECT_FALSE(DeleteDC(b));
}

TEST_F(ObjectsTest, AnObjectIsSelectedUntilEveryDcHoldingItLetsGo) {
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 1, nullptr);
    // LOGPALETTE ends in an array of one entry, so its plain size is enough for a palette of one.
    // The vector zeroes the fields not set here.
    std::vector<unsigned char> storage(sizeof(LOGPALETTE));
    auto* lp = reinterpret_cast<LOGPALETTE*>(storage.data());
    lp->palNumEntries = 1;
    HPALETTE palette = CreatePalette(lp);
    HDC other = CreateCompatibleDC(dc);
    EXPECT_FALSE(IsSelected(pen)); // made, not selected yet

    // Replaced by another object of its kind.
    HPEN oldPen = SelectObject(dc, pen);
    EXPECT_TRUE(IsSelected(pen));
    SelectObject(other, pen);
    SelectObject(dc, oldPen);
    EXPECT_TRUE(IsSelected(pen)); // still held by the second DC
    SelectObject(other, oldPen);
    EXPECT_FALSE(IsSelected(pen));

    // Let go of when the DC holding it is deleted.
    SelectObject(other, brush);
    HPALETTE oldPalette = SelectPalette(other, palette, FALSE);
    EXPECT_EQ(oldPalette, GetStockObject(DEFAULT_PALETTE));
    SelectObject(other, bitmap);
    // The casts give handles of different kinds one element type for the list.
    for (HGDIOBJ object : {HGDIOBJ(brush), HGDIOBJ(palette), HGDIOBJ(bitmap)})
        EXPECT_TRUE(IsSelected(object));
    // Nothing was put back into this DC first; deleting it has to release the brush, palette and
    // bitmap by itself.
    EXPECT_TRUE(DeleteDC(other));
    for (HGDIOBJ object : {HGDIOBJ(pen), HGDIOBJ(brush), HGDIOBJ(palette), HGDIOBJ(bitmap)}) {
        EXPECT_FALSE(IsSelected(object));
        EXPECT_TRUE(DeleteObject(object));
        EXPECT_FALSE(IsSelected(object)); // a dead handle is selected nowhere
    }
    EXPECT_TRUE(IsSelected(GetStockObject(BLACK_PEN))); // the surface DC's own pen
    EXPECT_FALSE(IsSelected(nullptr));
}

TEST_F(ObjectsTest, CompatibleBitmapsFollowTheScreenOrTheSelectedBitmap) {
    HDC screen = GetDC(nullptr);
    EXPECT_GT(GetDeviceCaps(screen, NUMCOLORS), 2);
    HBITMAP colour = CreateCompatibleBitmap(screen, 5, 4);
    ASSERT_NE(colour, nullptr);
    EXPECT_FALSE(SurfaceOf(colour)->isMono());
    BITMAP bm;
    // GetObject returns the number of bytes it wrote.
    EXPECT_EQ(GetObject(colour, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 5);
    EXPECT_EQ(bm.bmHeight, 4);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    // A fresh memory DC holds the 1 x 1 monochrome bitmap, so its compatible bitmaps are too.
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP mono = CreateCompatibleBitmap(mem, 5, 4);
    EXPECT_TRUE(SurfaceOf(mono)->isMono());
    EXPECT_EQ(CreateCompatibleBitmap(screen, -1, 4), nullptr);
    // 2^20 x 2^20 is 2^40 pixels. A 32-bit product would wrap to 0 and look harmless, so the size
    // has to be checked in wider arithmetic.
    EXPECT_EQ(CreateCompatibleBitmap(screen, 1 << 20, 1 << 20), nullptr);
    DeleteDC(mem);
    DeleteObject(colour);
    DeleteObject(mono);
    ReleaseDC(nullptr, screen);
}

TEST_F(ObjectsTest, PaletteEntryCountAndEntries) {
    // The structure itself has room for one entry; two more make three.
    std::vector<unsigned char> storage(sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(storage.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 3;
    // Entry 0 lies inside the structure, entries 1 and 2 in the extra storage right behind it.
    lp->palPalEntry[0] = {255, 0, 0, 0};
    (&lp->palPalEntry[0])[1] = {0, 255, 0, 0};
    (&lp->palPalEntry[0])[2] = {0, 0, 255, 0};
    HPALETTE palette = CreatePalette(lp);
    WORD count = 0;
    // For a palette GetObject writes a WORD holding the number of entries, so it returns 2
    // whatever the count.
    EXPECT_EQ(GetObject(palette, sizeof count, &count), 2);
    EXPECT_EQ(count, 3);
    PALETTEENTRY entries[4] = {};
    // Four entries are asked for from index 1, but only 1 and 2 exist, so two are copied. A start
    // beyond the end copies none.
    EXPECT_EQ(GetPaletteEntries(palette, 1, 4, entries), 2u);
    EXPECT_EQ(entries[0], (PALETTEENTRY{0, 255, 0, 0}));
    EXPECT_EQ(entries[1], (PALETTEENTRY{0, 0, 255, 0}));
    EXPECT_EQ(GetPaletteEntries(palette, 5, 1, entries), 0u);
    // Realising on the true-colour screen changes no entries.
    HPALETTE old = SelectPalette(dc, palette, FALSE);
    EXPECT_EQ(old, GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(RealizePalette(dc), 0u);
    expectFreeingSelectedRefused(palette);
    // A palette is released through SelectPalette, and must be before it can be deleted.
    SelectPalette(dc, old, FALSE);
    EXPECT_TRUE(DeleteObject(palette));
    EXPECT_EQ(GetObject(GetStockObject(DEFAULT_PALETTE), sizeof count, &count), 2);
    EXPECT_EQ(count, 20);
}

TEST_F(ObjectsTest, DcStateSettersReturnThePreviousValue) {
    EXPECT_EQ(SetROP2(dc, R2_NOT), R2_COPYPEN);
    EXPECT_EQ(SetROP2(dc, 0), 0); // out of range: refused, unchanged
    EXPECT_EQ(GetROP2(dc), R2_NOT);
    // The first call to each setter returns the value a new DC starts with, so these lines also
    // pin down the defaults.
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SetBkColor(dc, RGB(4, 5, 6)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetTextAlign(dc, TA_CENTER | TA_TOP), TA_LEFT | TA_TOP);
    EXPECT_EQ(SetStretchBltMode(dc, COLORONCOLOR), BLACKONWHITE);
    EXPECT_EQ(MoveTo(dc, 3, 2), 0u);
    // The previous position comes back packed, x in the low word and y in the high: (3, 2) gives 3
    // + 2 * 65536 = 131075.
    EXPECT_EQ(MoveTo(dc, 0, 0), DWORD(3 | (2 << 16)));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(999), 0u);
}

TEST_F(ObjectsTest, DrawingMarksTheDamagedRectangle) {
    // Damage accumulates, so it is cleared before each drawing to see that drawing's share alone.
    surface.clearDamage();
    SetPixel(dc, 1, 2, RGB(9, 9, 9));
    EXPECT_EQ(surface.damage(), (std::vector<RECT>{{1, 2, 2, 3}}));
    surface.clearDamage();
    PatBlt(dc, -5, -5, 7, 20, PATCOPY);
    // The fill spans x -5 to 2 and y -5 to 15; clipped to the 4 x 4 surface that leaves columns 0
    // and 1 of all four rows.
    EXPECT_EQ(surface.damage(), (std::vector<RECT>{{0, 0, 2, 4}}));
    surface.clearDamage();
    PatBlt(dc, 10, 10, 2, 2, PATCOPY); // wholly outside
    EXPECT_FALSE(surface.hasDamage());
}

TEST_F(ObjectsTest, IconMasksTheDestinationThenXorsTheImage) {
    // A 2x1 icon: the left pixel opaque red (mask 0), the right transparent (mask 1, image 0).
    static const std::uint8_t image[] = {
        'B', 'M', 62,  0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, // file header
        40,  0,   0,   0, 2, 0, 0, 0, 1, 0, 0,  0, 1, 0, 32, 0, 0, 0, 0, 0, 8,
        0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0, // 40-byte header, 32 bits
        0,   0,   255, 0, 0, 0, 0, 0};                                   // red, black
    static const std::uint8_t mask[] = {'B',  'M', 66, 0, 0,   0,   0,   0, 0, 0, 62, 0, 0, 0, //
                                        40,   0,   0,  0, 2,   0,   0,   0, 1, 0, 0,  0, 1, 0,
                                        1,    0,   0,  0, 0,   0,   4,   0, 0, 0, 0,  0, 0, 0,
                                        0,    0,   0,  0, 2,   0,   0,   0, 0, 0, 0,  0, //
                                        0,    0,   0,  0, 255, 255, 255, 0, // black, white
                                        0x40, 0,   0,  0};                  // pixels 0 and 1
    const IconResource icons[] = {{{0, "dot"}, image, mask}};
    RegisterIconResources(icons);
    // The icon was registered as "dot", so finding it shows that names match regardless of case.
    HICON icon = LoadIcon(nullptr, "DOT");
    ASSERT_NE(icon, nullptr);
    // Green makes both steps visible: (0x00FF00 & 0) ^ 0xFF0000 is red, while (0x00FF00 &
    // 0xFFFFFF) ^ 0 stays green.
    fill(0x00FF00);
    EXPECT_TRUE(DrawIcon(dc, 1, 1, icon));
    EXPECT_EQ(at(1, 1), 0xFF0000u);
    EXPECT_EQ(at(2, 1), 0x00FF00u);
    EXPECT_EQ(at(0, 1), 0x00FF00u);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DrawIcon(dc, 0, 0, icon));
    EXPECT_EQ(LoadIcon(nullptr, "missing"), nullptr);
    // Registration is not tied to the DC, so it is undone here to keep the icon out of other
    // tests.
    ClearResources();
}

} // namespace
} // namespace mirelo::gdi::testing
