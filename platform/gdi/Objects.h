// The engine's drawing objects behind the handles, and the table that knows which handles are
// live, so that a stale or foreign handle is refused instead of followed.
#pragma once

#include "platform/gdi/Dib.h"
#include "platform/gdi/GdiDefs.h"
#include "platform/gdi/LogFont.h"
#include "platform/gdi/Surface.h"

#include <memory>
#include <optional>
#include <vector>

namespace mirelo::gdi {

class FontFace;

class GdiObject {
  public:
    enum class Kind { Pen, Brush, Font, Bitmap, Palette };

    explicit GdiObject(Kind kind) : kind_(kind) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    Kind kind() const { return kind_; }
    bool isStock() const { return stock_; }
    void markStock() { stock_ = true; }
    // How many DCs have this object selected; a selected object cannot be deleted.
    int selections() const { return selections_; }
    virtual void select() { ++selections_; }
    virtual void deselect();

  private:
    Kind kind_;
    bool stock_ = false;
    int selections_ = 0;
};

class Pen : public GdiObject {
  public:
    Pen(int style, int width, COLORREF color)
        : GdiObject(Kind::Pen), style(style), width(width < 1 ? 1 : width), color(color) {}
    bool isNull() const { return style == PS_NULL; }
    int style;
    int width;
    COLORREF color;
};

class Brush : public GdiObject {
  public:
    explicit Brush(COLORREF color, bool hollow = false)
        : GdiObject(Kind::Brush), color(color), hollow(hollow) {}
    COLORREF color;
    bool hollow;
};

class LogicalFont : public GdiObject {
  public:
    explicit LogicalFont(const LOGFONT& lf) : GdiObject(Kind::Font), logFont(lf) {}
    // The face, made on first use so that a DC's default font costs nothing until text is drawn.
    const FontFace& face();
    LOGFONT logFont;

  private:
    std::shared_ptr<FontFace> face_;
};

class Bitmap : public GdiObject {
  public:
    // From ownPagesBytes on, colour pixels are pages of the bitmap's own, given back to the
    // system when it goes: frames made and freed as the window is resized leave no heap behind.
    Bitmap(int width, int height, Surface::Format format);
    // A colour bitmap with the DIB's pixels. A large one keeps the DIB (whose scan lines it
    // shares) and makes its own pixels from it only while a DC holds it: a picture that is only
    // read when the frame is composed costs its DIB alone the rest of the time. Drawn on, the
    // bitmap keeps its pixels from then on.
    explicit Bitmap(const DibImage& dib);
    ~Bitmap() override;

    void select() override;
    void deselect() override;
    // Whether the pixels are in memory now: always, but for a large bitmap from a DIB that no
    // DC holds.
    bool holdsPixels() const { return !source_ || made_; }

    Surface surface;
    // At most one DC has a bitmap selected at a time.
    DeviceContext* selectedIn = nullptr;

  private:
    void allocate(int width, int height, Surface::Format format);
    void make();
    std::optional<DibImage> source_;
    void* pages_ = nullptr; // the pixels' own mapping, given back while unused
    std::size_t pageBytes_ = 0;
    bool made_ = false;
    std::uint64_t madeAt_ = 0; // the surface's generation once made: changed, it was drawn on
};

// Colour bitmaps of this many bytes of pixels or more have pages of their own.
constexpr std::size_t ownPagesBytes = std::size_t(1) << 20;

class Palette : public GdiObject {
  public:
    explicit Palette(std::vector<PALETTEENTRY> entries)
        : GdiObject(Kind::Palette), entries(std::move(entries)) {}
    std::vector<PALETTEENTRY> entries;
};

class Icon {
  public:
    Icon(int width, int height)
        : mask(width, height, Surface::Format::Mono1), image(width, height) {}
    Surface mask;  // 1 keeps the destination
    Surface image; // XOR-ed over the masked destination
};

// Ownership of every live object and DC; handles are valid while listed here.
namespace table {
HGDIOBJ add(std::unique_ptr<GdiObject> object);
bool isLive(const GdiObject* object);
void remove(GdiObject* object); // destroys it
HDC add(std::unique_ptr<DeviceContext> dc);
bool isLive(const DeviceContext* dc);
void remove(DeviceContext* dc);
HICON add(std::unique_ptr<Icon> icon);
bool isLive(const Icon* icon);
void remove(Icon* icon);
} // namespace table

// Typed access to a live handle; null for a dead one or one of another kind.
template <class T> T* live(GdiObject* object);
template <> Brush* live<Brush>(GdiObject* object);
template <> Bitmap* live<Bitmap>(GdiObject* object);
template <> Palette* live<Palette>(GdiObject* object);

Pen* stockPen(int index);
Brush* stockBrush(int index);
LogicalFont* stockFont(int index);
Palette* stockPalette();
// The 1 x 1 monochrome bitmap that a new memory DC starts with.
Bitmap* stockBitmap();

} // namespace mirelo::gdi
