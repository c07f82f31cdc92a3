#include "visual/VisualSettings.h"

#include "tests/platform/kernel/TempConfig.h"

#include <gtest/gtest.h>

#include <string>

using VisualSettingsRead = TempConfig;

TEST_F(VisualSettingsRead, HandEditedNumbersSaturateToSixteenBits) {
    // Every key of the five switches, the colours and the font set to one hand-edited value.
    struct Case {
        const char* value;
        std::int16_t flag; // ShowTime ... ShowFace
        BYTE component;    // the low 8 bits of the saturated value
        std::int16_t weight;
    } cases[] = {
        {"0", 0, 0, 0},
        {"1", 1, 1, 1},
        {"65536", 1, 0xFF, 32767},
        {"65636", 1, 0xFF, 32767},
        {"99999999", 1, 0xFF, 32767},
        {"-70000", 1, 0x00, -32768},
        {"2", 1, 2, 2},
        {"-1", 1, 0xFF, -1},
    };
    for (const Case& c : cases) {
        mirelo::kernel::DiscardProfileCache();
        const std::string v = c.value;
        std::string file = "[Visual]\nShowTime=" + v + "\nShowDate=" + v + "\nShowCaption=" + v +
                           "\nShowSec=" + v + "\nShowFace=" + v + "\n";
        for (const char* section : {"HandColor", "MinuteColor", "HourColor"})
            file +=
                std::string("[") + section + "]\nRed=" + v + "\nGreen=" + v + "\nBlue=" + v + "\n";
        file += "[Font]\nBold=" + v + "\nItalic=" + v + "\n";
        WriteFile(file);

        const TVisualSettings s;
        const std::int16_t flags[] = {s.showTime, s.showDate, s.showCaption, s.showSec, s.showFace};
        for (std::int16_t f : flags)
            EXPECT_EQ(f, c.flag) << v;
        const COLORREF grey = RGB(c.component, c.component, c.component);
        EXPECT_EQ(s.handColor, grey) << v;
        EXPECT_EQ(s.minuteColor, grey) << v;
        EXPECT_EQ(s.hourColor, grey) << v;
        EXPECT_EQ(s.font.lfWeight, c.weight) << v;
        EXPECT_EQ(s.font.lfItalic, c.component) << v;
    }
}

// The font dialog offers every face name a LOGFONT holds (31 bytes); one of 30 or 31 bytes comes
// back whole at the next start, where room for 29 would name another face.
TEST_F(VisualSettingsRead, AFaceNameAsLongAsTheFontRecordHoldsIsReadWhole) {
    for (const std::string& name : {std::string(29, 'a'), std::string(31, 'b')}) {
        mirelo::kernel::DiscardProfileCache();
        WriteFile("[Font]\nFont Name=" + name + "\n");
        EXPECT_EQ(std::string(TVisualSettings().font.lfFaceName), name);
    }
    mirelo::kernel::DiscardProfileCache();
    WriteFile("[Font]\nFont Name=" + std::string(40, 'c') + "\n");
    EXPECT_EQ(std::string(TVisualSettings().font.lfFaceName), std::string(31, 'c'));
}

// The caption is 19 characters of any script; a longer one, edited by hand, keeps 19.
TEST_F(VisualSettingsRead, TheCaptionIsNineteenCharactersOfAnyScript) {
    struct Case {
        std::string stored, kept;
    } cases[] = {
        {"\u0918\u0921\u093c\u0940", "\u0918\u0921\u093c\u0940"}, // घड़ी
        {"\u05e9\u05e2\u05d5\u05df \u05e9\u05dc \u05d4\u05de\u05d8\u05d1\u05d7 \u05e9\u05dc "
         "\u05e1\u05d1\u05ea\u05d0",
         "\u05e9\u05e2\u05d5\u05df \u05e9\u05dc \u05d4\u05de\u05d8\u05d1\u05d7 \u05e9\u05dc "
         "\u05e1\u05d1"},
        {"\u6642\u8a08\u6642\u8a08\u6642\u8a08\u6642\u8a08\u6642\u8a08\u6642\u8a08\u6642"
         "\u8a08\u6642\u8a08\u6642\u8a08\u6642\u8a08",
         "\u6642\u8a08\u6642\u8a08\u6642\u8a08\u6642\u8a08\u6642\u8a08\u6642\u8a08\u6642"
         "\u8a08\u6642\u8a08\u6642\u8a08\u6642"},
        {std::string(25, 'c'), std::string(19, 'c')},
    };
    for (const Case& c : cases) {
        WriteFile("[Visual]\nCaption=" + c.stored + "\n");
        mirelo::kernel::DiscardProfileCache();
        EXPECT_EQ(TVisualSettings().caption, c.kept) << c.stored;
    }
}
