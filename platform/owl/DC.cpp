/*
 * Forwards drawing calls to one owned GDI device context and keeps track of the objects that
 * selections displace from it. The first selection of a pen, brush, bitmap or palette records what
 * was there before, and the matching restore call selects that object again. Restoring comes
 * before deleting the DC, so an object the caller selected is no longer in use when the DC goes.
 * The memory variant can also own its bitmap, which makes the order of release matter there too.
 */
#include "DC.h"

TDC::~TDC() {
    RestoreObjects();
    if (hdc_) DeleteDC(hdc_);
}

namespace {
// Keeps the DC's own object the first time one of its kind is replaced.
template <class H> void selectKeeping(H previous, H& original) {
    // With the DC's own pen S, selecting A stores S; selecting B then displaces A, but S stays
    // stored. A null previous object leaves the slot empty for the next selection to fill.
    if (!original) original = previous;
}
} // namespace

void TDC::SelectObject(const TPen& pen) {
    selectKeeping(::SelectObject(hdc_, HPEN(pen)), origPen_);
}
void TDC::SelectObject(const TBrush& brush) {
    selectKeeping(::SelectObject(hdc_, HBRUSH(brush)), origBrush_);
}
void TDC::SelectObject(const TBitmap& bitmap) {
    selectKeeping(::SelectObject(hdc_, HBITMAP(bitmap)), origBitmap_);
}
void TDC::SelectObject(const TPalette& palette, bool forceBackground) {
    selectKeeping(::SelectPalette(hdc_, palette, forceBackground), origPalette_);
}

// Emptying the slot makes a second restore do nothing and lets the next selection record the DC's
// own pen again. The other three kinds work the same way.
void TDC::RestorePen() {
    if (origPen_) ::SelectObject(hdc_, origPen_);
    origPen_ = nullptr;
}
void TDC::RestoreBrush() {
    if (origBrush_) ::SelectObject(hdc_, origBrush_);
    origBrush_ = nullptr;
}
void TDC::RestoreBitmap() {
    if (origBitmap_) ::SelectObject(hdc_, origBitmap_);
    origBitmap_ = nullptr;
}
void TDC::RestorePalette() {
    // Palettes go back through SelectPalette, since the general SelectObject does not accept them.
    if (origPalette_) ::SelectPalette(hdc_, origPalette_, FALSE);
    origPalette_ = nullptr;
}
void TDC::RestoreObjects() {
    RestorePen();
    RestoreBrush();
    RestoreBitmap();
    RestorePalette();
}

UINT TDC::RealizePalette() {
    return ::RealizePalette(hdc_);
}
int TDC::GetDeviceCaps(int index) const {
    return ::GetDeviceCaps(hdc_, index);
}
int TDC::SetROP2(int mode) {
    return ::SetROP2(hdc_, mode);
}
COLORREF TDC::SetTextColor(COLORREF color) {
    return ::SetTextColor(hdc_, color);
}
COLORREF TDC::SetBkColor(COLORREF color) {
    return ::SetBkColor(hdc_, color);
}
int TDC::SetBkMode(int mode) {
    return ::SetBkMode(hdc_, mode);
}
UINT TDC::SetTextAlign(UINT align) {
    return ::SetTextAlign(hdc_, align);
}
int TDC::SetStretchBltMode(int mode) {
    return ::SetStretchBltMode(hdc_, mode);
}

bool TDC::MoveTo(int x, int y) {
    return ::MoveToEx(hdc_, x, y, nullptr);
}
bool TDC::LineTo(int x, int y) {
    return ::LineTo(hdc_, x, y);
}
bool TDC::Polyline(const POINT* points, int count) {
    return ::Polyline(hdc_, points, count);
}
bool TDC::Polygon(const POINT* points, int count) {
    return ::Polygon(hdc_, points, count);
}
bool TDC::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
              int yEnd) {
    return ::Arc(hdc_, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}
bool TDC::FillRect(const RECT& rect, const TBrush& brush) {
    return ::FillRect(hdc_, &rect, brush);
}
COLORREF TDC::GetPixel(int x, int y) const {
    return ::GetPixel(hdc_, x, y);
}

bool TDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
    return ::PatBlt(hdc_, x, y, width, height, rop);
}
bool TDC::BitBlt(int x, int y, int width, int height, const TDC& src, int xSrc, int ySrc,
                 DWORD rop) {
    return ::BitBlt(hdc_, x, y, width, height, src, xSrc, ySrc, rop);
}
bool TDC::StretchBlt(int x, int y, int width, int height, const TDC& src, int xSrc, int ySrc,
                     int srcWidth, int srcHeight, DWORD rop) {
    return ::StretchBlt(hdc_, x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight, rop);
}
bool TDC::DrawIcon(int x, int y, const TIcon& icon) {
    return ::DrawIcon(hdc_, x, y, icon);
}

bool TDC::TextOut(int x, int y, std::string_view text) {
    // A string_view need not end in a terminator, so the length is passed along.
    return ::TextOut(hdc_, x, y, text.data(), int(text.size()));
}

TMemoryDC::TMemoryDC(const TDC& compatible) : TDC(CreateCompatibleDC(compatible)) {}

TMemoryDC::~TMemoryDC() {
    // The owned bitmap leaves the DC before it is freed.
    RestoreObjects();
}

void TMemoryDC::SelectObject(std::unique_ptr<TBitmap> bitmap) {
    // A null pointer changes nothing: the current bitmap stays selected and owned.
    if (!bitmap) return;
    TDC::SelectObject(*bitmap);
    ownedBitmap_ = std::move(bitmap); // the previous one is no longer selected
}

TScreenDC::TScreenDC() : TDC(GetDC(nullptr)) {}
