/*
 * Works out where the clock face sits and how large it is, keeping an analog radius and a digital
 * box at once. Update tries its cases in order: minimised, size kept, automatic layout, placed by
 * the user; faceSet and the window's floating flag steer the choice. Minimising puts the normal
 * geometry into the saved fields, and the first update afterwards brings it back. Not every case
 * of Update refreshes faceRect, so a caller that moves the centre sets it itself.
 */
#include "app/FaceGeometry.h"

#include "render/Truncate.h"

#include <algorithm>

namespace {

// Single-precision factors of the automatic digital layout: 0.9 and 5/13. The product is
// taken wider than single precision and then truncated: half of 100 gives 89, not 90.
constexpr float kDigitalWidthFactor = 0.9f;
constexpr float kDigitalHeightFactor = 0.38461539f;

std::int16_t Half(int v) {
    return std::int16_t(v / 2);
}
std::int16_t Scaled(int v, float factor) {
    return std::int16_t(mirelo::render::ScaleTruncated(v, factor));
}

} // namespace

SIZE TFaceGeometry::HalfSize(bool digital) const {
    return digital ? SIZE{extentX, extentY} : SIZE{radius, radius};
}

void TFaceGeometry::SetFaceRect(bool digital) {
    const SIZE half = HalfSize(digital);
    faceRect = {centerX - half.cx, centerY - half.cy, centerX + half.cx, centerY + half.cy};
}

void TFaceGeometry::SetNormal(int cx, int cy, int ex, int ey, int r) {
    centerX = std::int16_t(cx), centerY = std::int16_t(cy);
    extentX = std::int16_t(ex), extentY = std::int16_t(ey);
    radius = std::int16_t(r);
    savedCenterX = centerX, savedCenterY = centerY;
    savedExtentX = extentX, savedExtentY = extentY;
    savedRadius = radius;
    // Tested after the narrowing to 16 bits. An unset centre of -1 leaves faceSet 0, which hands
    // the face to the automatic layout.
    faceSet = (centerX > 0 && centerY > 0) ? 1 : 0;
}

// Back from the minimised geometry to the one the saved fields hold.
void TFaceGeometry::RestoreSaved(bool digital) {
    centerX = savedCenterX, centerY = savedCenterY;
    radius = savedRadius;
    extentX = savedExtentX, extentY = savedExtentY;
    iconGeometry = 0;
    SetFaceRect(digital);
}

bool TFaceGeometry::Update(const TFaceLayout& layout, std::int16_t& floating) {
    const int w = layout.width, h = layout.height;
    const bool digital = layout.digital;
    // Distance from the centre to the nearer edge: in a width of 400, a centre at 300 gives 100.
    const int dx = centerX <= w / 2 ? centerX : w - centerX;
    const int dy = centerY <= h / 2 ? centerY : h - centerY;
    const int m = std::min(dx, dy);

    if (layout.minimized) {
        // Only the first minimised pass saves; a second would overwrite the normal geometry with
        // the icon's.
        if (!iconGeometry) {
            savedCenterX = centerX, savedCenterY = centerY;
            savedRadius = radius;
            savedExtentX = extentX, savedExtentY = extentY;
        }
        radius = 12, extentX = 15, extentY = 10;
        centerX = 16, centerY = 16;
        iconGeometry = 1;
        return false;
    }

    if ((faceSet && layout.shiftDown) || floating == 1) {
        if (iconGeometry) {
            RestoreSaved(digital);
            return false;
        }
        const bool overflows = digital ? (extentX > dx || extentY > dy) : radius > m;
        if (!overflows) return false;
        // Dragging with Shift: the size stays, and the cursor is held where the face still fits.
        if (layout.shiftDown && layout.tracking) return true;
        // Shrunk to the nearer edges. With floating cleared, later updates size the face afresh
        // unless Shift holds it.
        radius = std::int16_t(m);
        extentX = std::int16_t(dx), extentY = std::int16_t(dy);
        floating = 0;
        return false;
    }

    // A client area of 200 x 100 gives radius 50, extents 89 and 19, and centre (100, 50).
    if (!faceSet) {
        radius = Half(std::min(w, h));
        extentX = Scaled(Half(w), kDigitalWidthFactor);
        extentY = Scaled(Half(h), kDigitalHeightFactor);
        centerX = Half(w);
        centerY = Half(h);
        SetFaceRect(digital);
        // Later updates keep this size until the box no longer fits.
        if (digital) floating = 1;
        return false;
    }

    if (iconGeometry) {
        RestoreSaved(digital);
        return false;
    }

    radius = std::int16_t(m);
    extentX = std::int16_t(dx), extentY = std::int16_t(dy);
    return false;
}

void TFaceGeometry::ScaleWithClient(SIZE before, SIZE after, bool digital) {
    const int w0 = before.cx, h0 = before.cy;
    // Single precision, as the proportions have always been kept.
    const float fx = w0 ? float(centerX) / float(w0) : 0.0f;
    const float fy = h0 ? float(centerY) / float(h0) : 0.0f;
    const float fex = w0 ? float(extentX) / float(w0) : 0.0f;
    const float fey = h0 ? float(extentY) / float(h0) : 0.0f;
    // An automatic analog face needs no scaling, since Update derives it from the new client size.
    if (!faceSet && !digital) return;
    // The factors are single precision, their products wider: 400 x (89 / 200) is 177.
    if (w0) centerX = Scaled(after.cx, fx), extentX = Scaled(after.cx, fex);
    if (h0) centerY = Scaled(after.cy, fy), extentY = Scaled(after.cy, fey);
}
