/*
 * Exercises the C++ wrappers over the GDI layer, chiefly the question of who frees an object and
 * when a DC lets go of it. The tests select wrapped pens, brushes and bitmaps into DCs on small
 * surfaces, then ask the underlying GDI functions whether a handle is current, selected or
 * deletable. Further tests cover palettes and bitmaps made from DIBs, and the results for absent
 * files and resources.
 */
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Pixels.h"
#include "platform/owl/DC.h"
#include "platform/owl/GdiObjects.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using mirelo::gdi::Surface;

// TClientDC's shape: a TDC on a surface.
class TSurfaceDC : public TDC {
  public:
    // The surface must outlive the DC, so the tests declare it first.
    explicit TSurfaceDC(Surface& s) : TDC(mirelo::gdi::CreateSurfaceDC(s)) {}
};

TEST(Wrappers, ADcPutsBackWhatItReplacedBeforeItGoes) {
    Surface surface(4, 4);
    auto pen = std::make_unique<TPen>(RGB(255, 0, 0));
    auto brush = std::make_unique<TBrush>(RGB(0, 0, 255));
    {
        TSurfaceDC dc(surface);
        dc.SelectObject(*pen);
        dc.SelectObject(*brush);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush->GetHandle());
    }
    // Nothing holds them any more: they can be freed.
    EXPECT_TRUE(DeleteObject(pen->GetHandle()));
    EXPECT_TRUE(DeleteObject(brush->GetHandle()));
    // The handles are already deleted, so the wrappers are let go without running destructors that
    // would delete them again.
    std::ignore = pen.release();
    std::ignore = brush.release();
}

// A wrapper that goes while a DC still has its object selected is a program error: a debug
// build stops at it; a release build keeps the object, which the DC still draws with.
TEST(Wrappers, AWrapperFreedWhileSelectedLeavesItsObjectInTheDc) {
    Surface surface(4, 4);
    TSurfaceDC dc(surface);
#ifdef NDEBUG
    // The temporary pen is destroyed at the end of this statement, while still selected.
    dc.SelectObject(TPen(RGB(0, 255, 0)));
    HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN);
    EXPECT_TRUE(mirelo::gdi::IsSelected(pen));
    EXPECT_TRUE(dc.LineTo(3, 0));
    EXPECT_EQ(surface.row(0)[0], 0x00FF00u);
    dc.RestorePen();
    // Once deselected, the pen has no wrapper left to free it, so the test does.
    EXPECT_TRUE(DeleteObject(pen));
#else
    // The statement runs in a child process, so the abort does not end the test run.
    EXPECT_DEATH(dc.SelectObject(TPen(RGB(0, 255, 0))), "still selected");
#endif
}

TEST(Wrappers, RestoreBrushLetsTheBrushBeFreed) {
    Surface surface(4, 4);
    TSurfaceDC dc(surface);
    auto brush = std::make_unique<TBrush>(RGB(1, 2, 3));
    dc.SelectObject(*brush);
    dc.RestoreBrush();
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_FALSE(mirelo::gdi::IsSelected(brush->GetHandle()));
    // Saved first, because the wrapper is gone after reset().
    HGDIOBJ handle = brush->GetHandle();
    brush.reset();
    EXPECT_FALSE(DeleteObject(handle)); // freed by the wrapper
}

TEST(Wrappers, MemoryDcOwnsItsFrameBitmapAndCopiesToTheWindow) {
    Surface window(6, 4);
    TSurfaceDC client(window);
    {
        TMemoryDC frame(client);
        frame.SetStretchBltMode(COLORONCOLOR);
        // The bitmap arrives as a temporary, yet the blits below still need it, so the frame DC
        // has to keep it.
        frame.SelectObject(TBitmap::Compatible(client, 6, 4));
        TBrush red(RGB(255, 0, 0));
        frame.SelectObject(red);
        EXPECT_TRUE(frame.PatBlt(RECT{0, 0, 6, 4}, PATCOPY));
        EXPECT_TRUE(client.BitBlt(RECT{0, 0, 6, 4}, frame, POINT{0, 0}, SRCCOPY));
        // Declared after the frame, the brush is destroyed before it and must be deselected by
        // then.
        frame.RestoreBrush();
    }
    EXPECT_EQ(window.row(3)[5], 0xFF0000u);
    EXPECT_TRUE(window.hasDamage());
}

TEST(Wrappers, PaletteFromADibHasOneEntryPerColour) {
    const std::uint32_t rgb[] = {0x000000, 0xFFFFFF};
    TDib dib(mirelo::gdi::DibImage::fromRgb32(rgb, 2, 1, 2, 1));
    TPalette palette(dib);
    EXPECT_EQ(palette.GetNumEntries(), 2);
    PALETTEENTRY e[2];
    EXPECT_EQ(palette.GetPaletteEntries(0, 2, e), 2u);
    EXPECT_EQ(e[1], (PALETTEENTRY{255, 255, 255, 0}));
    TBitmap bitmap(dib, &palette);
    EXPECT_EQ(bitmap.Width(), 2);
    EXPECT_EQ(bitmap.Height(), 1);
    const std::uint32_t wide[] = {0x123456};
    TDib trueColour(mirelo::gdi::DibImage::fromRgb32(wide, 1, 1, 1, 24));
    EXPECT_EQ(TPalette(trueColour).GetNumEntries(), 0); // no colour table, an empty palette
}

TEST(Wrappers, MissingFilesAndResourcesGiveNoObject) {
    mirelo::gdi::BmpError error{};
    EXPECT_EQ(TDib::FromFile("/nonexistent/picture.bmp", &error), nullptr);
    EXPECT_EQ(error, mirelo::gdi::BmpError::CannotOpen);
    EXPECT_EQ(TDib::FromResource(nullptr, 1701), nullptr);
    // Constructors cannot return null as the factories above do, so failure shows through
    // IsValid().
    EXPECT_FALSE(TIcon(nullptr, "background").IsValid());
    EXPECT_FALSE(TBitmap(nullptr, 1702).IsValid());
}

} // namespace
