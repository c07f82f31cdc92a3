// The engine's device context: a target surface and the drawing state the calls read.
// Drawing code (lines, blits, text) takes its colours and modes from here and reports what it
// touched through damage().
#pragma once

#include "platform/gdi/GdiDefs.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Pixels.h"
#include "platform/gdi/Surface.h"

namespace mirelo::gdi {

class DeviceContext {
  public:
    enum class Kind { Memory, Window, Screen };

    DeviceContext(Kind kind, Surface* window);
    ~DeviceContext(); // deselects everything it holds
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    Kind kind() const { return kind_; }
    // Where drawing goes: the window's surface, the selected bitmap's, or none (the screen).
    Surface* surface() const;
    bool isMono() const; // of the target; the screen's format when there is no surface
    // A colour as a pixel value of the target's format.
    std::uint32_t pixelFor(COLORREF c) const { return gdi::pixelFor(c, isMono()); }
    // The part of r that lies on the target; empty when there is no target.
    RECT clip(const RECT& r) const;
    void damage(const RECT& r) const;

    // Selection: each returns the previous object; the caller has checked the handle.
    Pen* select(Pen* pen);
    Brush* select(Brush* brush);
    LogicalFont* select(LogicalFont* font);
    Bitmap* select(Bitmap* bitmap); // null when bitmap is selected in another DC
    Palette* select(Palette* palette);

    Pen* pen() const { return pen_; }
    Brush* brush() const { return brush_; }
    LogicalFont* font() const { return font_; }
    Bitmap* bitmap() const { return bitmap_; }
    Palette* palette() const { return palette_; }

    int rop2 = R2_COPYPEN;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int stretchMode = BLACKONWHITE;
    int polyFillMode = ALTERNATE;
    POINT position{};

  private:
    Kind kind_;
    Surface* window_; // not owned
    Pen* pen_ = nullptr;
    Brush* brush_ = nullptr;
    LogicalFont* font_ = nullptr;
    Bitmap* bitmap_ = nullptr;
    Palette* palette_ = nullptr;
};

// The DC behind a handle, or null when the handle is not a live DC.
DeviceContext* liveDC(HDC hdc);

} // namespace mirelo::gdi
