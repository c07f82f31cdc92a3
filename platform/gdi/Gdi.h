// The drawing calls of the system, as it spells them. Every call runs on the window thread.
// A failure is a null handle, FALSE or 0, never an exception.
#pragma once

#include "platform/gdi/GdiDefs.h"
#include "platform/gdi/LogFont.h"
#include "platform/gdi/Objects.h" // complete handle types: HPEN converts to HGDIOBJ

#include <span>

namespace mirelo::gdi {
class DibImage;
class Surface;

// Entry points for the window layer and the tests (not part of the system's calls).
// A DC that draws on a window's client surface; the surface must outlive the DC.
HDC CreateSurfaceDC(Surface& surface);
// Simulates a two-colour screen: NUMCOLORS 2 and 1-bit compatible bitmaps. Tests only.
void SetSimulatedMonochromeScreen(bool mono);
bool IsMonochromeScreen();
// The target of a DC: its window surface or its selected bitmap; null for the screen DC.
Surface* SurfaceOf(HDC hdc);
// The surface of a bitmap (null for an invalid handle): its size and format always, its pixels
// only while a DC holds it, since a large bitmap made from a picture drops them while idle.
Surface* SurfaceOf(HBITMAP bitmap);
// Whether a live object is selected in at least one DC. Freeing such an object is a program
// error: DeleteObject asserts it in debug builds and refuses it (FALSE) in release builds.
bool IsSelected(HGDIOBJ object);
} // namespace mirelo::gdi

// Device contexts.
HDC CreateCompatibleDC(HDC hdc); // null: compatible with the screen
HDC GetDC(std::nullptr_t);       // the screen DC; release it with ReleaseDC or DeleteDC
int ReleaseDC(std::nullptr_t, HDC hdc);
BOOL DeleteDC(HDC hdc);
int GetDeviceCaps(HDC hdc, int index);
COLORREF GetSysColor(int index);

// Objects.
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HFONT CreateFontIndirect(const LOGFONT* font);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HPALETTE CreatePalette(const LOGPALETTE* palette);
HGDIOBJ GetStockObject(int index);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
// Typed forms: the previous object of the same kind comes back as its own handle type.
HPEN SelectObject(HDC hdc, HPEN pen);
HBRUSH SelectObject(HDC hdc, HBRUSH brush);
HFONT SelectObject(HDC hdc, HFONT font);
HBITMAP SelectObject(HDC hdc, HBITMAP bitmap);
HGDIOBJ GetCurrentObject(HDC hdc, UINT kind);
// Refuses (FALSE) stock objects and handles that are not live; an object selected in a DC is
// refused too, after a failed assertion in debug builds (see IsSelected).
BOOL DeleteObject(HGDIOBJ object);
// Palettes: the entry count (a WORD) for a palette, a BITMAP for a bitmap, a LOGPEN for a pen.
int GetObject(HGDIOBJ object, int size, void* buffer);
constexpr UINT OBJ_PEN = 1;
constexpr UINT OBJ_BRUSH = 2;
constexpr UINT OBJ_PAL = 5;
constexpr UINT OBJ_FONT = 6;
constexpr UINT OBJ_BITMAP = 7;

// Palettes. The screen is true colour: realising changes no entries.
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC hdc);
// Remaps the DC's pixels to a changed system palette: nothing to do on a true-colour screen.
BOOL UpdateColors(HDC hdc);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);

// DC state.
int SetROP2(HDC hdc, int mode);
int GetROP2(HDC hdc);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF SetBkColor(HDC hdc, COLORREF color);
int SetBkMode(HDC hdc, int mode);
UINT SetTextAlign(HDC hdc, UINT align);
int SetStretchBltMode(HDC hdc, int mode);
int SetPolyFillMode(HDC hdc, int mode);

// Lines and shapes. Lines leave out their last pixel; shapes are filled with the brush and
// outlined with the pen, all through the DC's ROP2 mode.
DWORD MoveTo(HDC hdc, int x, int y); // the previous position, x in the low word
BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous);
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* points, int count);
BOOL Polygon(HDC hdc, const POINT* points, int count);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
// Counter-clockwise from the start ray to the end ray; equal rays give the whole ellipse.
BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
         int yEnd);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
COLORREF GetPixel(HDC hdc, int x, int y);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);

// Blits.
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int srcWidth, int srcHeight, DWORD rop);

// Device-independent bitmaps, in the engine's DibImage form.
HBITMAP CreateDIBitmap(HDC hdc, const mirelo::gdi::DibImage& dib, DWORD init = CBM_INIT,
                       UINT usage = DIB_RGB_COLORS);
// The bitmap as a DIB of bitCount bits per pixel (0: the bitmap's own); colour tables come from
// the DC's palette. Returns the number of scan lines, 0 on failure.
int GetDIBits(HDC hdc, HBITMAP bitmap, int bitCount, mirelo::gdi::DibImage& dib);
// ySrc and the scan range count from the bottom of the DIB.
int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, int width, int height, int xSrc, int ySrc,
                      UINT startScan, UINT scanLines, const mirelo::gdi::DibImage& dib,
                      UINT usage = DIB_RGB_COLORS);

// Icons: (dest AND mask) XOR image.
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
BOOL DestroyIcon(HICON icon);
// Resources registered by the program (see Resources.h); null when there is none of that name.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);
HICON LoadIcon(HINSTANCE instance, LPCSTR name);

// Text, drawn with the selected font (implemented in Text.cpp).
BOOL TextOut(HDC hdc, int x, int y, const char* text, int count);
BOOL GetTextExtentPoint(HDC hdc, const char* text, int count, SIZE* size);
DWORD GetTextExtent(HDC hdc, const char* text, int count); // cx low word, cy high word
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics);
