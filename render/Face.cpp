#include "render/Face.h"

#include "platform/owl/DC.h"
#include "platform/owl/GdiObjects.h"
#include "render/Hands.h"
#include "render/Selection.h"
#include "render/Truncate.h"

#include <cmath>
#include <memory>

using mirelo::render::TruncateCoordinate;

float FaceMarkScale(int radius) {
    return float(radius * 0.0025);
}

int ScaledMarkSide(int side, float scale) {
    return TruncateCoordinate(float(side) * scale);
}

RECT FaceMarkRect(int i, int w, int h, POINT centre, int radius) {
    const float ring = float(radius * 0.9);
    const float angle = float(i * double(FullTurn) / FaceMarkCount);
    const double x = std::sin(double(angle)) * ring + centre.x;
    const double y = std::cos(double(angle)) * -ring + centre.y;
    return {TruncateCoordinate(x - w * 0.5), TruncateCoordinate(y - h * 0.5),
            TruncateCoordinate(x + w * 0.5), TruncateCoordinate(y + h * 0.5)};
}

namespace {

// One mark bitmap from the resources, scaled for the radius in a memory DC of its own.
class ScaledMark {
  public:
    ScaledMark(HINSTANCE instance, int id, const TDC& compatible, float scale, DWORD rop)
        : bitmap_(std::make_unique<TBitmap>(instance, id)), dc_(compatible) {
        if (!bitmap_->IsValid()) return;
        const int w = bitmap_->Width(), h = bitmap_->Height();
        width_ = ScaledMarkSide(w, scale);
        height_ = ScaledMarkSide(h, scale);
        dc_.SetStretchBltMode(COLORONCOLOR);
        if (width_ <= w && height_ <= h) {
            // Scaled down into the bitmap's own top-left corner.
            dc_.SelectObject(*bitmap_);
            dc_.StretchBlt(0, 0, width_, height_, dc_, 0, 0, w, h, rop);
            return;
        }
        // Enlarged marks need a bitmap of their size, or they would be cut at the original's.
        if (width_ <= 0 || height_ <= 0) return;
        TMemoryDC original(compatible);
        original.SelectObject(*bitmap_);
        enlarged_ = TBitmap::Compatible(compatible, width_, height_);
        if (!enlarged_ || !enlarged_->IsValid()) return;
        dc_.SelectObject(*enlarged_);
        dc_.StretchBlt(0, 0, width_, height_, original, 0, 0, w, h, rop);
    }

    bool IsValid() const { return bitmap_->IsValid(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const TDC& DC() const { return dc_; }

  private:
    // Declared before the DC, so that the DC lets go of them before they are freed.
    std::unique_ptr<TBitmap> bitmap_;
    std::unique_ptr<TBitmap> enlarged_;
    TMemoryDC dc_;
    int width_ = 0, height_ = 0;
};

} // namespace

namespace mirelo::render {

void DrawFace(TDC& dc, const TFaceGeometry& face, const TDC& compatible, HINSTANCE instance,
              DWORD rop) {
    const float scale = FaceMarkScale(face.radius);
    const ScaledMark mask(instance, HourMarkMaskId, compatible, scale, rop);
    const ScaledMark image(instance, HourMarkImageId, compatible, scale, rop);
    const ScaledMark minute(instance, MinuteMarkId, compatible, scale, rop);
    const POINT centre{face.centerX, face.centerY};

    for (int i = 0; i < FaceMarkCount; ++i) {
        if (IsHourMark(i)) {
            if (!mask.IsValid() || !image.IsValid()) continue;
            const RECT r = FaceMarkRect(i, mask.Width(), mask.Height(), centre, face.radius);
            // The mask clears the diamond, the image fills it; their surrounds keep the picture.
            dc.BitBlt(r, mask.DC(), {0, 0}, SRCAND);
            dc.BitBlt(r, image.DC(), {0, 0}, SRCPAINT);
        } else {
            if (!minute.IsValid()) continue;
            const RECT r = FaceMarkRect(i, minute.Width(), minute.Height(), centre, face.radius);
            dc.BitBlt(r, minute.DC(), {0, 0}, SRCCOPY);
        }
    }
}

void DrawRubberBand(TDC& dc, const TFaceGeometry& face, bool digital) {
    const TPen pen(RGB(0, 0, 0), 2);
    // Inverting, so that the same outline drawn again takes it away.
    dc.SetROP2(R2_NOT);
    Selection selected(dc, HPEN(pen));
    const RECT& r = face.faceRect;
    if (digital) {
        const POINT outline[] = {
            {r.left, r.bottom},  {r.left, r.top},    {r.right, r.top},
            {r.right, r.bottom}, {r.left, r.bottom},
        };
        dc.Polyline(outline, 5);
    } else {
        dc.Arc(r, {r.left, r.top}, {r.left, r.top});
    }
}

} // namespace mirelo::render
