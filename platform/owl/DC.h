// Device contexts. A TDC owns its DC; the objects selected through it are put back (the DC's
// own selected again) before it is destroyed, so that nothing selected in a DC is ever freed
// while there.
#pragma once

#include "GdiObjects.h"
#include "platform/gdi/Gdi.h"

#include <memory>
#include <string_view>

class TDC {
  public:
    TDC(const TDC&) = delete;
    TDC& operator=(const TDC&) = delete;
    virtual ~TDC();

    operator HDC() const { return hdc_; }

    // Selection; the first object of each kind replaced is kept to be put back.
    void SelectObject(const TPen& pen);
    void SelectObject(const TBrush& brush);
    void SelectObject(const TBitmap& bitmap);
    void SelectObject(const TPalette& palette, bool forceBackground = false);
    void RestorePen();
    void RestoreBrush();
    void RestoreBitmap();
    void RestorePalette();
    void RestoreObjects();
    UINT RealizePalette();

    int GetDeviceCaps(int index) const;
    int SetROP2(int mode);
    COLORREF SetTextColor(COLORREF color);
    COLORREF SetBkColor(COLORREF color);
    int SetBkMode(int mode);
    UINT SetTextAlign(UINT align);
    int SetStretchBltMode(int mode);

    bool MoveTo(int x, int y);
    bool MoveTo(const POINT& p) { return MoveTo(p.x, p.y); }
    bool LineTo(int x, int y);
    bool LineTo(const POINT& p) { return LineTo(p.x, p.y); }
    bool Polyline(const POINT* points, int count);
    bool Polygon(const POINT* points, int count);
    bool Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    bool Arc(const RECT& box, const POINT& start, const POINT& end) {
        return Arc(box.left, box.top, box.right, box.bottom, start.x, start.y, end.x, end.y);
    }
    bool FillRect(const RECT& rect, const TBrush& brush);
    COLORREF GetPixel(int x, int y) const;

    bool PatBlt(int x, int y, int width, int height, DWORD rop = PATCOPY);
    bool PatBlt(const RECT& r, DWORD rop = PATCOPY) {
        return PatBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, rop);
    }
    bool BitBlt(int x, int y, int width, int height, const TDC& src, int xSrc, int ySrc,
                DWORD rop = SRCCOPY);
    bool BitBlt(const RECT& dst, const TDC& src, const POINT& srcOrigin, DWORD rop = SRCCOPY) {
        return BitBlt(dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top, src,
                      srcOrigin.x, srcOrigin.y, rop);
    }
    bool StretchBlt(int x, int y, int width, int height, const TDC& src, int xSrc, int ySrc,
                    int srcWidth, int srcHeight, DWORD rop = SRCCOPY);
    bool StretchBlt(const RECT& dst, const TDC& src, const RECT& srcRect, DWORD rop = SRCCOPY) {
        return StretchBlt(dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top, src,
                          srcRect.left, srcRect.top, srcRect.right - srcRect.left,
                          srcRect.bottom - srcRect.top, rop);
    }
    bool DrawIcon(int x, int y, const TIcon& icon);

    bool TextOut(int x, int y, std::string_view text);

  protected:
    // Takes ownership of the DC (TClientDC, TMemoryDC, TScreenDC).
    explicit TDC(HDC hdc) : hdc_(hdc) {}

  private:
    HDC hdc_;
    HPEN origPen_ = nullptr;
    HBRUSH origBrush_ = nullptr;
    HBITMAP origBitmap_ = nullptr;
    HPALETTE origPalette_ = nullptr;
};

class TMemoryDC : public TDC {
  public:
    explicit TMemoryDC(const TDC& compatible);
    ~TMemoryDC() override;

    using TDC::SelectObject;
    // Selects a bitmap that the DC then owns and frees after putting its own back.
    void SelectObject(std::unique_ptr<TBitmap> bitmap);

  private:
    std::unique_ptr<TBitmap> ownedBitmap_;
};

class TScreenDC : public TDC {
  public:
    TScreenDC();
};
