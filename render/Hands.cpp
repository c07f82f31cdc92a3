/*
 * Turns a time into hand positions and draws them. The time becomes angles, clockwise from 12
 * o'clock; the angles place kite polygons or line ends around the face's centre, and the draw
 * functions put those on the DC. Normally the hour and minute hands are filled kites that grow in
 * whole steps of the radius; minimised they are plain lines. The second hand inverts what lies
 * under it instead of painting over it.
 */
#include "render/Hands.h"

#include "app/FaceGeometry.h"
#include "platform/owl/DC.h"
#include "platform/owl/GdiObjects.h"
#include "render/Selection.h"
#include "render/Truncate.h"

#include <cmath>

namespace {

// Evaluated wide, rounded to single precision once.
float angleOf(double steps, double perTurn) {
    // 15 steps of 60 give 6.283184 / 4 = 1.570796, a quarter turn.
    return float(steps * double(FullTurn) / perTurn);
}

using Matrix = std::array<std::array<float, 3>, 3>;

// Points are row vectors here, so the left matrix of a product acts first.
Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += double(a[i][k]) * double(b[k][j]);
            m[i][j] = float(sum);
        }
    return m;
}

} // namespace

float MinuteAngle(int minute) {
    return angleOf(minute, 60);
}

float SecondAngle(int second) {
    return angleOf(second, 60);
}

float HourAngle(int hour, int minute) {
    // The hour hand moves on with every minute: a twelfth of the minute hand's angle.
    const double turn = FullTurn;
    // At 15:30 this is 1.570796 for 3 hours plus 0.261799 for the half hour, about 1.832595.
    return float(double(hour % 12) * turn / 12 + double(minute) * turn / 60 / 12);
}

int HandScale(int radius) {
    // A radius of 100 gives 2; below 35 the result is 0, which shrinks a kite to its centre point.
    return radius / HandUnit;
}

THandPolygon TransformHandPolygon(const THandShape& shape, int a, POINT centre, float angle) {
    const float c = float(std::cos(double(angle)));
    const float s = float(std::sin(double(angle)));
    const float fa = float(a);
    const Matrix scale{{{fa, 0, 0}, {0, fa, 0}, {0, 0, 1}}};
    const Matrix turnAndMove{{{c, s, 0}, {-s, c, 0}, {float(centre.x), float(centre.y), 1}}};
    // Scaling comes first; after the move it would multiply the centre too.
    const Matrix m = multiply(scale, turnAndMove);

    THandPolygon points{};
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const double x = shape[i].x, y = shape[i].y, w = shape[i].weight;
        points[i].x = mirelo::render::TruncateCoordinate(x * m[0][0] + y * m[1][0] + w * m[2][0]);
        // With a = 2 and centre (100, 100), the minute tip (0, -30) lands on (100, 40) at angle 0.
        // At a quarter turn its y comes to about 99.99998 and is cut to 99.
        points[i].y = mirelo::render::TruncateCoordinate(x * m[0][1] + y * m[1][1] + w * m[2][1]);
    }
    return points;
}

POINT HandEndPoint(POINT centre, double length, float angle) {
    const double s = std::sin(double(angle)), c = std::cos(double(angle));
    return {mirelo::render::TruncateCoordinate(s * length + centre.x),
            mirelo::render::TruncateCoordinate(c * -length + centre.y)};
}

TSecondHandLine SecondHandLine(POINT centre, int radius, int second, bool minimized) {
    const float angle = SecondAngle(second);
    const POINT tip = HandEndPoint(centre, radius * 0.8, angle);
    // With radius 100, centre (100, 100) and second 0, the tip is (100, 20) and the tail (100,
    // 120).
    const POINT from = minimized ? centre : HandEndPoint(centre, radius * -0.2, angle);
    return {from, tip};
}

TMinimizedHands MinimizedHandEnds(POINT centre, int radius, TClockTime time) {
    return {HandEndPoint(centre, radius / 1.2, HourAngle(time.hour, time.minute)),
            HandEndPoint(centre, radius, MinuteAngle(time.minute))};
}

namespace mirelo::render {

void DrawHands(TDC& dc, const TFaceGeometry& face, const THandColours& colours, TClockTime time,
               bool minimized) {
    const POINT centre{face.centerX, face.centerY};
    // Lines do not use HandScale, so they still show at radii where a kite would be a point.
    if (minimized) {
        const TPen hourPen(colours.hour, 1);
        const TPen minutePen(colours.minute, 1);
        const TMinimizedHands ends = MinimizedHandEnds(centre, face.radius, time);
        dc.SetROP2(R2_COPYPEN);
        Selection hour(dc, HPEN(hourPen));
        dc.MoveTo(centre);
        dc.LineTo(ends.hourEnd);
        // The selections end in reverse order, so the hour pen goes back before the DC's own.
        Selection minute(dc, HPEN(minutePen));
        dc.MoveTo(centre);
        dc.LineTo(ends.minuteEnd);
        return;
    }

    const TPen hourPen(colours.border, 1);
    const TPen minutePen(colours.border, 1);
    const int scale = HandScale(face.radius);
    const THandPolygon minuteHand =
        TransformHandPolygon(MinuteHandShape, scale, centre, MinuteAngle(time.minute));
    const THandPolygon hourHand =
        TransformHandPolygon(HourHandShape, scale, centre, HourAngle(time.hour, time.minute));

    // The pens and brushes outlive their selections, which put back what the DC had.
    const TBrush minuteBrush(colours.minute);
    const TBrush hourBrush(colours.hour);

    Selection minuteFill(dc, HBRUSH(minuteBrush));
    // DrawSecondHand leaves the DC inverting, so the mode is set again before filling.
    dc.SetROP2(R2_COPYPEN);
    Selection minuteOutline(dc, HPEN(minutePen));
    dc.Polygon(minuteHand.data(), int(minuteHand.size()));

    Selection hourFill(dc, HBRUSH(hourBrush));
    dc.SetROP2(R2_COPYPEN);
    Selection hourOutline(dc, HPEN(hourPen));
    dc.Polygon(hourHand.data(), int(hourHand.size()));
}

// Taking the hand away needs the same second, centre, radius and minimised flag, with nothing
// drawn over the line in between.
void DrawSecondHand(TDC& dc, const TFaceGeometry& face, TClockTime time, bool minimized) {
    const TPen secondPen(RGB(0, 0, 0), 1);
    const TSecondHandLine line =
        SecondHandLine({face.centerX, face.centerY}, face.radius, time.second, minimized);
    // Inverting, so that the same line drawn again takes the hand away.
    dc.SetROP2(R2_NOT);
    Selection pen(dc, HPEN(secondPen));
    dc.MoveTo(line.from);
    dc.LineTo(line.to);
}

} // namespace mirelo::render
