// The program's bitmap and icon resources, which LoadBitmap and LoadIcon find by name or number.
// The resources folder registers its tables at start-up; the data stays where it is.
#pragma once

#include "platform/gdi/Dib.h"
#include "platform/gdi/GdiDefs.h"

#include <cstdint>
#include <optional>
#include <span>

namespace mirelo::gdi {

// A resource's name: a number (name null) or a text, matched without regard to case.
struct ResourceName {
    int id = 0;
    const char* name = nullptr;
};

// A bitmap as the bytes of a BMP file.
struct BitmapResource {
    ResourceName name;
    std::span<const std::uint8_t> bmp;
};

// An icon as two BMP files: the image, and the 1-bit AND mask (1 keeps the destination) of the
// same size; no mask makes the icon opaque.
struct IconResource {
    ResourceName name;
    std::span<const std::uint8_t> image;
    std::span<const std::uint8_t> mask;
};

// Adds to what is registered; a later entry of the same name wins.
void RegisterBitmapResources(std::span<const BitmapResource> bitmaps);
void RegisterIconResources(std::span<const IconResource> icons);
void ClearResources(); // for tests

// Asked for a resource that is not registered yet, before the lookup gives up: the program can
// make and register its resources one by one as they are first used.
using ResourceMaker = void (*)(LPCSTR name, bool icon);
void SetResourceMaker(ResourceMaker maker);

// The bitmap resource as a DIB (the About box's TDib), or none.
std::optional<DibImage> FindBitmapResource(LPCSTR name);

} // namespace mirelo::gdi
