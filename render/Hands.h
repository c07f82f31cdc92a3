// The analog hands: the kite shapes in hand units, the angles of the time, the transform that
// places a shape on the window, and the drawing. Single precision where the clock has always
// used it, so that every pixel lands where it always did.
#pragma once

#include "app/FaceGeometry.h"
#include "platform/kernel/WinDef.h"
#include "timefmt/ClockTime.h"

#include <array>
#include <cstdint>

// One vertex in hand units, y pointing down, with its homogeneous weight.
struct THandVertex {
    std::int16_t x, y, weight;
};
using THandShape = std::array<THandVertex, 4>;
using THandPolygon = std::array<POINT, 4>;

// Pivot, left shoulder, tip, right shoulder.
inline constexpr THandShape MinuteHandShape{{{0, 0, 1}, {-2, -3, 1}, {0, -30, 1}, {2, -3, 1}}};
inline constexpr THandShape HourHandShape{{{0, 0, 1}, {-2, -3, 1}, {0, -25, 1}, {2, -3, 1}}};

// Radius pixels for each hand unit; the polygons grow in whole steps of it.
inline constexpr int HandUnit = 35;
// Slightly less than 2 pi, and what every angle of the clock is measured against.
inline constexpr float FullTurn = 6.283184f;

// Angles in radians, 0 at 12 o'clock, clockwise.
float MinuteAngle(int minute);
float HourAngle(int hour, int minute); // the hour taken modulo 12
float SecondAngle(int second);

// Whole hand units for a radius: 0 below HandUnit.
int HandScale(int radius);

// Scales by a, turns by angle and moves to the centre; coordinates are cut toward zero.
THandPolygon TransformHandPolygon(const THandShape& shape, int a, POINT centre, float angle);

// The far end of a line of the given length from the centre at the angle, cut toward zero.
// A negative length points the other way (the second hand's tail).
POINT HandEndPoint(POINT centre, double length, float angle);

// The second hand: from its tail (or the centre, minimised) to its tip.
struct TSecondHandLine {
    POINT from, to;
};
TSecondHandLine SecondHandLine(POINT centre, int radius, int second, bool minimized);

// The line-drawn hands of the minimised window.
struct TMinimizedHands {
    POINT hourEnd, minuteEnd;
};
TMinimizedHands MinimizedHandEnds(POINT centre, int radius, TClockTime time);

class TDC;

namespace mirelo::render {

// The hands' colours: the border outlines both kites, and is not used minimised.
struct THandColours {
    COLORREF border, minute, hour;
};

// The hour and minute hands at the time, on the face's centre and radius: filled kites, or
// lines when minimised. Each draw makes its pens and brushes from the colours given.
void DrawHands(TDC& dc, const TFaceGeometry& face, const THandColours& colours, TClockTime time,
               bool minimized);
// The second hand by inverting its line: the same call twice leaves the DC as it was.
void DrawSecondHand(TDC& dc, const TFaceGeometry& face, TClockTime time, bool minimized);

} // namespace mirelo::render
