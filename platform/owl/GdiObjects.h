// Drawing objects: each owns its handle and frees it when destroyed. A DC that has one selected
// must put its own back first (a TDC does when it is destroyed); freeing it while selected is a
// program error, which debug builds stop at (see mirelo::gdi::IsSelected).
#pragma once

#include "platform/gdi/Bmp.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Resources.h"

#include <memory>

class TDC;

class TGdiObject {
  public:
    TGdiObject(const TGdiObject&) = delete;
    TGdiObject& operator=(const TGdiObject&) = delete;
    virtual ~TGdiObject();

    HGDIOBJ GetHandle() const { return handle_; }
    bool IsValid() const { return handle_ != nullptr; }

  protected:
    // autoDelete false: a handle someone else owns (a stock object, say).
    explicit TGdiObject(HGDIOBJ handle, bool autoDelete = true)
        : handle_(handle), autoDelete_(autoDelete) {}

  private:
    HGDIOBJ handle_;
    bool autoDelete_;
};

class TPen : public TGdiObject {
  public:
    TPen(COLORREF color, int width = 1, int style = PS_SOLID);
    operator HPEN() const { return static_cast<HPEN>(GetHandle()); }
};

class TBrush : public TGdiObject {
  public:
    explicit TBrush(COLORREF color);
    operator HBRUSH() const { return static_cast<HBRUSH>(GetHandle()); }
};

class TFont : public TGdiObject {
  public:
    explicit TFont(const LOGFONT* logFont);
    explicit TFont(const LOGFONT& logFont) : TFont(&logFont) {}
    operator HFONT() const { return static_cast<HFONT>(GetHandle()); }
};

class TDib;

class TPalette : public TGdiObject {
  public:
    TPalette(const PALETTEENTRY* entries, int count);
    // One entry per colour of the DIB's table, flags 0; none for a DIB without a table.
    explicit TPalette(const TDib& dib);
    operator HPALETTE() const { return static_cast<HPALETTE>(GetHandle()); }

    int GetNumEntries() const;
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const;
    // The entry count, as GetObject reports it for a palette.
    bool GetObject(WORD& numEntries) const;
};

class TBitmap : public TGdiObject {
  public:
    // A device bitmap made from a DIB on the screen, with the palette selected when given.
    explicit TBitmap(const TDib& dib, const TPalette* palette = nullptr);
    // A bitmap resource of the program; invalid (IsValid false) when there is none.
    TBitmap(HINSTANCE instance, LPCSTR name);
    TBitmap(HINSTANCE instance, int id) : TBitmap(instance, MAKEINTRESOURCE(id)) {}
    TBitmap(HBITMAP handle, bool autoDelete) : TGdiObject(handle, autoDelete) {}
    static std::unique_ptr<TBitmap> Compatible(const TDC& dc, int width, int height);

    operator HBITMAP() const { return static_cast<HBITMAP>(GetHandle()); }
    int Width() const;
    int Height() const;
};

// A device-independent bitmap: the picture as read, kept apart from any device.
class TDib {
  public:
    explicit TDib(mirelo::gdi::DibImage image) : image_(std::move(image)) {}
    // Reads a BMP file; null with the reason when it cannot be read.
    static std::unique_ptr<TDib> FromFile(const char* name, mirelo::gdi::BmpError* error = nullptr);
    // A bitmap resource of the program, or null.
    static std::unique_ptr<TDib> FromResource(HINSTANCE instance, LPCSTR name);
    static std::unique_ptr<TDib> FromResource(HINSTANCE instance, int id) {
        return FromResource(instance, MAKEINTRESOURCE(id));
    }

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    // Entries of the colour table; 0 above 8 bits, where there is none.
    int NumColors() const { return image_.colorsUsed(); }
    const mirelo::gdi::DibImage& Image() const { return image_; }

  private:
    mirelo::gdi::DibImage image_;
};

class TIcon {
  public:
    TIcon(HINSTANCE instance, LPCSTR name);
    TIcon(HINSTANCE instance, int id) : TIcon(instance, MAKEINTRESOURCE(id)) {}
    ~TIcon();
    TIcon(const TIcon&) = delete;
    TIcon& operator=(const TIcon&) = delete;

    operator HICON() const { return handle_; }
    bool IsValid() const { return handle_ != nullptr; }

  private:
    HICON handle_;
};
