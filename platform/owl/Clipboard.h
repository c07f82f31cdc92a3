// The clipboard. A windowing backend reads the desktop's clipboard through the opener it
// installs; without one (the null platform) the clipboard holds what a test put there. One open
// at a time: OpenClipboard fails while another open of ours holds it. The data GetClipboardData
// gives is the clipboard's own and lives until CloseClipboard; a caller that keeps a picture
// copies it.
#pragma once

#include "ResponseTable.h" // HWND
#include "platform/gdi/Dib.h"
#include "platform/gdi/GdiDefs.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TDC;

constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_METAFILEPICT = 3;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_PALETTE = 9;

// Mapping modes of a metafile picture.
constexpr LONG MM_ISOTROPIC = 7;   // scaled to the size asked for, its proportions kept
constexpr LONG MM_ANISOTROPIC = 8; // stretched over the size asked for

namespace mirelo::owl {

// A vector picture (a metafile) that plays itself over 32-bit pixels.
class Metafile {
  public:
    virtual ~Metafile() = default;
    // Paints the picture stretched over dst, over what the pixels (0x00RRGGBB, rows stride
    // pixels apart) already show. False when nothing could be played.
    virtual bool play(std::uint32_t* pixels, int width, int height, int stride,
                      const RECT& dst) const = 0;
};

} // namespace mirelo::owl

using HANDLE = void*;
using HMETAFILE = const mirelo::owl::Metafile*;

// The data of CF_METAFILEPICT. The extents are the picture's size in 0.01 mm.
struct METAFILEPICT {
    LONG mm = MM_ANISOTROPIC;
    LONG xExt = 0;
    LONG yExt = 0;
    HMETAFILE hMF = nullptr;
};

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Asks what is offered only: nothing is converted.
BOOL IsClipboardFormatAvailable(UINT format);
// The clipboard's object in the format: CF_BITMAP an HBITMAP, CF_PALETTE an HPALETTE, CF_DIB a
// const mirelo::gdi::DibImage*, CF_METAFILEPICT a const METAFILEPICT*. Null when the clipboard
// is not open, lacks the format, or what it holds cannot be converted.
HANDLE GetClipboardData(UINT format);

// A metafile picture played into a bitmap of a given size.
class TMetaFilePict {
  public:
    explicit TMetaFilePict(const METAFILEPICT& pict) : pict_(pict) {}
    // Where the picture goes in a bitmap of the size: all of it for MM_ANISOTROPIC or without
    // extents, else the largest rectangle of the extents' proportions, centred.
    RECT PlayRect(SIZE size) const;
    // Plays the picture over the bitmap selected in dc, which has the size.
    bool PlayOnto(TDC& dc, SIZE size) const;

  private:
    METAFILEPICT pict_;
};

namespace mirelo::owl {

// The desktop's clipboard while it is open. What it offers is told from the kinds of data
// offered alone; data is converted when asked for.
class ClipboardSource {
  public:
    virtual ~ClipboardSource() = default;
    virtual bool offers(UINT format) = 0;
    // CF_BITMAP and CF_DIB: the picture; a 1-bit image stands for a monochrome bitmap. Empty
    // when it cannot be converted.
    virtual gdi::DibImage image(UINT format) = 0;
    // CF_PALETTE's entries.
    virtual std::vector<PALETTEENTRY> palette() = 0;
    // CF_METAFILEPICT; the picture (null when it cannot be read) lives as long as the source.
    virtual METAFILEPICT metafile() = 0;
};

using ClipboardOpener = std::function<std::unique_ptr<ClipboardSource>()>;
void SetClipboardOpener(ClipboardOpener opener);

// What the null platform's clipboard holds. An empty image stands for data offered in that
// format that cannot be converted.
struct ClipboardContent {
    std::optional<gdi::DibImage> bitmap;              // CF_BITMAP
    std::optional<gdi::DibImage> dib;                 // CF_DIB
    std::optional<std::vector<PALETTEENTRY>> palette; // CF_PALETTE
    std::shared_ptr<const Metafile> metafile;         // CF_METAFILEPICT
    LONG mapMode = MM_ANISOTROPIC;
    SIZE extent{};
};
void SetClipboardContent(ClipboardContent content);
bool ClipboardIsOpen();

} // namespace mirelo::owl
