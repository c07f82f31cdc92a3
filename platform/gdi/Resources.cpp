/*
 * Keeps one process-wide registry of bitmap and icon tables and turns an entry into a GDI handle
 * on request. A lookup searches the registered entries and, on a miss, lets the maker add the
 * resource before searching once more. Registration copies only names and spans, and the BMP bytes
 * are decoded afresh at each load, so those bytes must outlive their registration.
 */
#include "Resources.h"

#include "Bmp.h"
#include "DeviceContext.h"
#include "Gdi.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <type_traits>
#include <vector>

namespace mirelo::gdi {

namespace {

struct Registry {
    std::vector<BitmapResource> bitmaps;
    std::vector<IconResource> icons;
    ResourceMaker maker = nullptr;
};
Registry& registry() {
    static Registry r;
    return r;
}

bool sameName(const ResourceName& n, LPCSTR name) {
    if (!name) return false;
    // A number travels in the pointer itself: 101 cast to LPCSTR matches id 101 with a null name.
    // This test must precede strlen, which would read that number as an address.
    if (IS_INTRESOURCE(name)) return !n.name && n.id == int(std::uintptr_t(name));
    if (!n.name) return false;
    const std::size_t len = std::strlen(name);
    if (std::strlen(n.name) != len) return false;
    for (std::size_t i = 0; i < len; ++i)
        if (std::tolower((unsigned char)n.name[i]) != std::tolower((unsigned char)name[i]))
            return false;
    return true;
}

template <class T> const T* findIn(const std::vector<T>& list, LPCSTR name) {
    // The newest registration wins.
    auto it = std::find_if(list.rbegin(), list.rend(),
                           [&](const T& r) { return sameName(r.name, name); });
    // Points into the vector, so a later registration or clear can leave it dangling; use it at
    // once.
    return it == list.rend() ? nullptr : &*it;
}

template <class T> const T* find(const std::vector<T>& list, LPCSTR name) {
    if (const T* r = findIn(list, name)) return r;
    if (!registry().maker || !name) return nullptr;
    // The maker registers into the same vector that list refers to, so the second search sees what
    // it added.
    registry().maker(name, std::is_same_v<T, IconResource>);
    return findIn(list, name);
}

} // namespace

void RegisterBitmapResources(std::span<const BitmapResource> bitmaps) {
    registry().bitmaps.insert(registry().bitmaps.end(), bitmaps.begin(), bitmaps.end());
}
void RegisterIconResources(std::span<const IconResource> icons) {
    registry().icons.insert(registry().icons.end(), icons.begin(), icons.end());
}
void ClearResources() {
    // Drops the maker as well as both tables.
    registry() = {};
}

void SetResourceMaker(ResourceMaker maker) {
    registry().maker = maker;
}

std::optional<DibImage> FindBitmapResource(LPCSTR name) {
    const BitmapResource* r = find(registry().bitmaps, name);
    if (!r) return std::nullopt;
    return decodeBmp(r->bmp).image;
}

} // namespace mirelo::gdi

using namespace mirelo::gdi;

HBITMAP LoadBitmap(HINSTANCE, LPCSTR name) {
    const auto dib = FindBitmapResource(name);
    if (!dib) return nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBitmap(screen, *dib);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

HICON LoadIcon(HINSTANCE, LPCSTR name) {
    const IconResource* r = find(registry().icons, name);
    if (!r) return nullptr;
    const auto image = decodeBmp(r->image).image;
    if (!image) return nullptr;
    std::optional<DibImage> mask;
    if (!r->mask.empty()) {
        mask = decodeBmp(r->mask).image;
        // The loop below reads the mask at the image's coordinates, so the sizes must agree.
        if (!mask || mask->width() != image->width() || mask->height() != image->height())
            return nullptr;
    }
    auto icon = std::make_unique<Icon>(image->width(), image->height());
    image->toRgb32(icon->image.row(0), std::size_t(icon->image.stride()));
    for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x) {
            // Without a mask keep is false everywhere, which makes the icon opaque.
            const bool keep = mask && isNearerWhite(toColorRef(mask->pixelRgb(x, y)));
            setMonoBit(icon->mask, x, y, keep);
        }
    return table::add(std::move(icon));
}
