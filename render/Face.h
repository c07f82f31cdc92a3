// The geometry of the clock face: where each of the 60 marks goes for a radius and a centre.
#pragma once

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
