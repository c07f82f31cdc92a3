// The clock face: where each of the 60 marks goes for a radius and a centre, the drawing of the
// marks, and the outline that shows the face while it is dragged.
#pragma once

#include "app/FaceGeometry.h"
#include "platform/gdi/GdiDefs.h"
#include "platform/kernel/WinDef.h"

#include <array>

inline constexpr int HourMarkImageId = 1702;
inline constexpr int HourMarkMaskId = 1703;
inline constexpr int MinuteMarkId = 1704;
inline constexpr int FaceMarkCount = 60;

// The marks' scale for a radius: a radius of 400 shows them at their own size.
float FaceMarkScale(int radius);
// A bitmap's side after scaling, cut toward zero.
int ScaledMarkSide(int side, float scale);

// Mark i (0 at 12 o'clock, clockwise) of size w x h, centred on the ring of 0.9 radius.
RECT FaceMarkRect(int i, int w, int h, POINT centre, int radius);

inline bool IsHourMark(int i) {
    return i % 5 == 0;
}

class TDC;

namespace mirelo::render {

// The 60 marks around the face's centre, scaled for its radius, from the bitmaps of the
// program's resources; each is made in a memory DC compatible with `compatible` and copied
// with `rop`. A mark whose bitmap cannot be had is left out.
void DrawFace(TDC& dc, const TFaceGeometry& face, const TDC& compatible, HINSTANCE instance,
              DWORD rop);
// The drag outline around faceRect, inverting: a box when digital, else a circle.
void DrawRubberBand(TDC& dc, const TFaceGeometry& face, bool digital);

} // namespace mirelo::render
