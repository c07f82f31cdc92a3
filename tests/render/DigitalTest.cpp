/*
 * Checks how big the digital clock's text is, which parts of the time it shows and where its
 * pixels land. The geometry tests call plain functions of the box, the character count and the
 * window's state. The fixture tests set the face box by hand, draw on a Canvas of one grey, then
 * read either the font left in visual.font or the pixels themselves.
 */
#include "render/Digital.h"
#include "RenderFixture.h"
#include "timefmt/SystemTime.h"

#include <algorithm>

// The height is twice extentY whatever the text. The width drops its fraction twice: four
// characters give 178 / 4 = 44, then 44 x 0.8 = 35.2, so 35.
TEST(DigitalGeometry, FontSizes) {
    const struct {
        int extentX, extentY, characters;
        int height, width;
    } cases[] = {
        {89, 25, 8, 50, 17},  // 10:25 AM: 178 / 8 = 22, 22 x 0.8 = 17.6
        {89, 25, 11, 50, 12}, // 10:25:07 AM: 16 x 0.8
        {15, 10, 5, 20, 4},   // minimised 10:25: 6 x 0.8
        {89, 25, 20, 50, 6},  // longer: narrower, not lower
        {89, 25, 4, 50, 35},
    };
    for (const auto& c : cases) {
        const TDigitalFontSize size = DigitalFontSize(c.extentX, c.extentY, c.characters);
        EXPECT_EQ(size.height, c.height) << c.characters << " characters";
        EXPECT_EQ(size.width, c.width) << c.characters << " characters";
    }
}

TEST(DigitalGeometry, CharactersOfTheText) {
    EXPECT_EQ(CharacterCount("10:25 AM"), 8);
    // Twelve bytes of UTF-8 but eight characters; a count of bytes would make the font too narrow.
    EXPECT_EQ(CharacterCount("10:25 \xE5\x8D\x88\xE5\xBE\x8C"), 8); // a two-character designator
    EXPECT_EQ(CharacterCount(""), 0);
}

// Being minimised outweighs showSec: the style is then TimeNoDesignator for 0 and 1 alike.
TEST(DigitalGeometry, TimeStyle) {
    const struct {
        bool minimized;
        int showSec, style;
    } cases[] = {
        {false, 1, TSystem_time::TimeWithSeconds},  {false, 0, TSystem_time::TimeHoursMinutes},
        {false, 2, TSystem_time::TimeHoursMinutes}, // only exactly 1 shows seconds
        {true, 1, TSystem_time::TimeNoDesignator},  {true, 0, TSystem_time::TimeNoDesignator},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DigitalTimeStyle(c.minimized, c.showSec), c.style)
            << "minimised " << c.minimized << " showSec " << c.showSec;
}

namespace {

constexpr COLORREF kGrey = RGB(90, 90, 90);
constexpr COLORREF kText = RGB(250, 240, 10);

class DigitalTest : public RenderFixture {
  protected:
    // The text is drawn in hourColor, so kText goes there and can be looked for among the pixels.
    TClockWindow& StartDigital() {
        TClockWindow& w = Start();
        w.digital = 1;
        w.visual.hourColor = kText;
        return w;
    }
    // x and y are the centre, ex and ey half the size: (100, 65, 89, 25) is 178 wide and runs from
    // y 40 to 90.
    static void Box(TClockWindow& w, int x, int y, int ex, int ey) {
        w.face.centerX = std::int16_t(x), w.face.centerY = std::int16_t(y);
        w.face.extentX = std::int16_t(ex), w.face.extentY = std::int16_t(ey);
    }
};

} // namespace

TEST_F(DigitalTest, FontFillsTheBox) {
    TClockWindow& w = StartDigital(); // 12-hour locale with AM and PM, no leading zero
    const struct {
        const char* name;
        // Minutes come first, then hours, with seconds last: {5, 21, 0, 7} is 21:05:07.
        TClockTime time;
        std::int16_t showSec;
        int height, width;
    } cases[] = {
        {"10:25 AM", {25, 10, 0, 7}, 0, 50, 17},
        {"10:25:07 AM", {25, 10, 0, 7}, 1, 50, 12},
        {"9:05 PM", {5, 21, 0, 7}, 0, 50, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Box(w, 100, 65, 89, 25);
        w.visual.showSec = c.showSec;
        Canvas canvas(*w.clientDC, 200, 130, kGrey);
        w.DrawDigital(*canvas.dc, c.time);
        // Seven characters, as in 9:05 PM, give 178 / 7 = 25, then 25 x 0.8 = 20.
        EXPECT_EQ(w.visual.font.lfHeight, c.height);
        EXPECT_EQ(w.visual.font.lfWidth, c.width);
    }
}

TEST_F(DigitalTest, MinimizedTextHasNoDesignatorNorSeconds) {
    TClockWindow& w = StartDigital();
    w.Show(SW_MINIMIZE);
    ASSERT_TRUE(w.IsIconic());
    Box(w, 16, 16, 15, 10);
    // Asked for but not shown: 10:25:07 has eight characters and would give 30 / 8 = 3, then 2,
    // not 4.
    w.visual.showSec = 1;
    Canvas canvas(*w.clientDC, 32, 32, kGrey);
    w.DrawDigital(*canvas.dc, {25, 10, 0, 7}); // "10:25"
    EXPECT_EQ(w.visual.font.lfHeight, 20);
    EXPECT_EQ(w.visual.font.lfWidth, 4);
}

TEST_F(DigitalTest, TextHangsFromTheTopOfTheBoxOverThePicture) {
    TClockWindow& w = StartDigital();
    Box(w, 100, 65, 89, 25);
    w.visual.showSec = 0;
    Canvas c(*w.clientDC, 200, 130, kGrey);
    w.DrawDigital(*c.dc, {25, 10, 0, 7});

    // Starts inside out, so the first pixel of text sets all four sides. Without text, left stays
    // 200 and right 0, which the assertion after the loop catches.
    RECT ink{200, 130, 0, 0};
    bool textColour = false;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const COLORREF p = c.At(x, y);
            if (p == kGrey) continue;
            ink = {std::min<int>(ink.left, x), std::min<int>(ink.top, y),
                   std::max<int>(ink.right, x + 1), std::max<int>(ink.bottom, y + 1)};
            textColour = textColour || p == kText;
        }
    ASSERT_LT(ink.left, ink.right) << "some text was drawn";
    EXPECT_TRUE(textColour);
    EXPECT_GE(ink.top, 40) << "nothing above the box";
    EXPECT_LE(ink.bottom, 90) << "nothing below the box";
    EXPECT_LE(std::abs((ink.left + ink.right) / 2 - 100), 4) << "centred on the box";
    // Transparent: the picture still shows between the strokes.
    int between = 0;
    for (int y = ink.top; y < ink.bottom; ++y)
        for (int x = ink.left; x < ink.right; ++x)
            between += c.At(x, y) == kGrey;
    EXPECT_GT(between, 0);
}
