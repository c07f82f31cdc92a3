/*
 * Checks the arithmetic that turns a time into hand positions, without any window or drawing.
 * Radius gives a whole-number scale, time gives an angle, and the two with a centre give polygon
 * points or line ends. Expected values are exact pixels, including the slight asymmetry that comes
 * from a full turn a little short of the true one and from cutting fractions. Changing the
 * constant, the rounding or the order of these steps therefore shows up here.
 */
#include "Printers.h"
#include "render/Hands.h"

#include <gtest/gtest.h>

namespace {

// The polygons are in window coordinates: the first point is the centre the hand turns on, the
// third its tip.
struct PolygonCase {
    const char* name;
    int radius;
    POINT centre;
    int hour, minute;
    THandPolygon minuteHand, hourHand;
};

} // namespace

TEST(HandGeometry, Polygons) {
    // At radius 100 the scale is 2, so the tips are 60 and 50 pixels from the centre: 100 - 60 =
    // 40 for the minute hand and 100 - 50 = 50 for the hour hand.
    const PolygonCase cases[] = {
        {"12:00 at radius 100",
         100,
         {100, 100},
         12,
         0,
         {{{100, 100}, {96, 94}, {100, 40}, {104, 94}}},
         {{{100, 100}, {96, 94}, {100, 50}, {104, 94}}}},
        // Scale 1 from radius 35: 30 and 25 pixels long.
        {"radius 35",
         35,
         {50, 50},
         0,
         0,
         {{{50, 50}, {48, 47}, {50, 20}, {52, 47}}},
         {{{50, 50}, {48, 47}, {50, 25}, {52, 47}}}},
        {"radius 69 still scale 1",
         69,
         {50, 50},
         0,
         0,
         {{{50, 50}, {48, 47}, {50, 20}, {52, 47}}},
         {{{50, 50}, {48, 47}, {50, 25}, {52, 47}}}},
        // Below one hand unit the hands shrink to the centre.
        {"radius 34",
         34,
         {50, 50},
         6,
         40,
         {{{50, 50}, {50, 50}, {50, 50}, {50, 50}}},
         {{{50, 50}, {50, 50}, {50, 50}, {50, 50}}}},
        // 3:00: the quarter turn falls a little short, so the tip sits at y 99, not 100.
        {"3:00 at radius 100",
         100,
         {100, 100},
         3,
         0,
         {{{100, 100}, {96, 94}, {100, 40}, {104, 94}}},
         {{{100, 100}, {105, 95}, {150, 99}, {106, 103}}}},
        // 18:30: the minute hand points down, the hour hand halfway between 6 and 7.
        {"18:30",
         100,
         {100, 100},
         18,
         30,
         {{{100, 100}, {104, 105}, {100, 160}, {96, 106}}},
         {{{100, 100}, {102, 106}, {87, 148}, {94, 104}}}},
    };
    for (const PolygonCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int scale = HandScale(c.radius);
        EXPECT_EQ(TransformHandPolygon(MinuteHandShape, scale, c.centre, MinuteAngle(c.minute)),
                  c.minuteHand);
        EXPECT_EQ(TransformHandPolygon(HourHandShape, scale, c.centre, HourAngle(c.hour, c.minute)),
                  c.hourHand);
    }
}

// The scale is the radius divided by 35 in whole numbers: 69 / 35 is still 1 and 400 / 35 is 11.
// Hands grow in jumps, not smoothly.
TEST(HandGeometry, ScaleStepsWithTheRadius) {
    const struct {
        int radius, scale;
    } cases[] = {{0, 0}, {34, 0}, {35, 1}, {69, 1}, {70, 2}, {104, 2}, {105, 3}, {400, 11}};
    for (const auto& c : cases) {
        EXPECT_EQ(HandScale(c.radius), c.scale) << "radius " << c.radius;
        // The tip lies 30 and 25 hand units above the pivot.
        const auto minute = TransformHandPolygon(MinuteHandShape, c.scale, {0, 1000}, 0);
        const auto hour = TransformHandPolygon(HourHandShape, c.scale, {0, 1000}, 0);
        // Screen y grows downward, so the height above the pivot is 1000 minus the tip's y.
        EXPECT_EQ(1000 - minute[2].y, 30 * c.scale);
        EXPECT_EQ(1000 - hour[2].y, 25 * c.scale);
    }
}

TEST(HandGeometry, HourAngle) {
    // Half past three: halfway between 3 and 4.
    EXPECT_FLOAT_EQ(HourAngle(3, 30), 3 * FullTurn / 12 + FullTurn / 24);
    EXPECT_EQ(HourAngle(0, 0), HourAngle(12, 0));
    EXPECT_EQ(HourAngle(0, 0), 0.0f);
    for (int hour = 13; hour <= 23; ++hour)
        for (int minute : {0, 17, 59})
            EXPECT_EQ(HourAngle(hour, minute), HourAngle(hour - 12, minute)) << hour;
    // Measured against FullTurn and not a true circle, so the short turn does not disturb these
    // checks.
    EXPECT_FLOAT_EQ(MinuteAngle(15), FullTurn / 4);
    EXPECT_FLOAT_EQ(SecondAngle(45), FullTurn * 3 / 4);
}

// The normal hand runs from a tail 0.2 of the radius behind the centre to a tip at 0.8: 120 and 20
// for radius 100. The minimised one has no tail and starts at the centre. At 30 s the tail's x is
// 100 less a tiny amount, which is cut to 99, so the centre is added before the cut.
TEST(HandGeometry, SecondHandLines) {
    const struct {
        const char* name;
        int radius;
        POINT centre;
        int second;
        bool minimized;
        TSecondHandLine line;
    } cases[] = {
        {"0 s", 100, {100, 100}, 0, false, {{100, 120}, {100, 20}}},
        // The short turn and truncation: one pixel off a symmetric 6 o'clock.
        {"30 s", 100, {100, 100}, 30, false, {{99, 80}, {100, 179}}},
        {"15 s", 100, {100, 100}, 15, false, {{80, 100}, {179, 99}}},
        {"minimised 0 s", 12, {16, 16}, 0, true, {{16, 16}, {16, 6}}},
        {"minimised 15 s", 12, {16, 16}, 15, true, {{16, 16}, {25, 15}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TSecondHandLine line = SecondHandLine(c.centre, c.radius, c.second, c.minimized);
        EXPECT_EQ(line.from, c.line.from);
        EXPECT_EQ(line.to, c.line.to);
    }
}

// The hour hand moves on with the minutes: at 0:30 its end is at x 18, halfway to 1 o'clock. The
// minute hand spans the radius, 16 - 12 = 4 at the top, but ends at 27 and not 28 at the bottom
// because of the short turn and the cut.
TEST(HandGeometry, MinimizedHands) {
    const struct {
        TClockTime time;
        POINT hourEnd, minuteEnd;
    } cases[] = {
        {{0, 12, 0, 0}, {16, 6}, {16, 4}},
        {{0, 3, 0, 0}, {25, 15}, {16, 4}},
        {{30, 0, 0, 0}, {18, 6}, {16, 27}},
    };
    for (const auto& c : cases) {
        const TMinimizedHands ends = MinimizedHandEnds({16, 16}, 12, c.time);
        EXPECT_EQ(ends.hourEnd, c.hourEnd) << int(c.time.hour) << ":" << int(c.time.minute);
        EXPECT_EQ(ends.minuteEnd, c.minuteEnd) << int(c.time.hour) << ":" << int(c.time.minute);
    }
}

TEST(HandGeometry, CoordinatesAreCutTowardZero) {
    // Left of the origin: -2.7 becomes -2, not -3.
    EXPECT_EQ(HandEndPoint({0, 0}, 2.7, SecondAngle(45)), (POINT{-2, 0}));
    EXPECT_EQ(HandEndPoint({0, 0}, 2.7, SecondAngle(0)), (POINT{0, -2}));
    // Far outside the 16-bit range, a coordinate stays at the range's edge.
    EXPECT_EQ(HandEndPoint({32767, 32767}, 32767, SecondAngle(15)).x, 32767);
    // The sum is about -65535; a plain 16-bit conversion would wrap it to a point near the origin
    // instead of holding it at the edge.
    EXPECT_EQ(HandEndPoint({-32768, 0}, 32767, SecondAngle(45)).x, -32768);
}
