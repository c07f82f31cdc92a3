/*
 * Checks the window title against exact strings: which pieces it joins, when the date and time
 * formats are read again, and where a long title is cut. The tests change the visual switches or
 * write ini files, then let UpdateTitle, a settings message or Start build the title, and read it
 * back with GetWindowText.
 */
#include "ClockFixture.h"

#include "platform/kernel/Utf8.h"

#include <cstring>

TEST_F(ClockFixture, TitleShowsThePiecesThatAreSwitchedOn) {
    struct Case {
        int caption, time, date;
        const char* title;
    };
    const Case cases[] = {
        {1, 1, 1, "Clock - 1:07 PM - 3/5/95"},
        {1, 0, 1, "Clock - 3/5/95"},
        {0, 1, 1, "1:07 PM - 3/5/95"},
        {0, 0, 1, "3/5/95"},
        {1, 0, 0, "Clock"},
        {0, 1, 0, "1:07 PM"},
        {0, 0, 0, ""},
    };
    TClockWindow& w = Start();
    for (const Case& c : cases) {
        w.visual.showCaption = std::int16_t(c.caption);
        w.visual.showTime = std::int16_t(c.time);
        w.visual.showDate = std::int16_t(c.date);
        w.UpdateTitle(w.currentTime, w.currentDate, false);
        EXPECT_EQ(w.GetWindowText(), c.title) << c.caption << c.time << c.date;
    }
    // The last case left all three switches off. With the caption on but empty its separator
    // stays, so the switches decide the joins, not the text.
    w.visual.showCaption = w.visual.showTime = w.visual.showDate = 1;
    w.visual.caption[0] = '\0';
    w.UpdateTitle(w.currentTime, w.currentDate, false);
    EXPECT_EQ(w.GetWindowText(), " - 1:07 PM - 3/5/95");
}

TEST_F(ClockFixture, LocaleChangeRereadsOnlyForIntl) {
    TClockWindow& w = Start();
    WriteFile("win.ini", "[intl]\niTime=1\ns1159=\ns2359=\nsTime=:\nsDate=/\nsShortDate=M/d/yy\n");
    // The section name is matched by case: "Intl" requests a repaint but leaves the 12-hour title,
    // although the file already says iTime=1.
    w.SendMessage(WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("Intl"));
    EXPECT_EQ(w.GetWindowText(), "Clock - 1:07 PM - 3/5/95");
    EXPECT_TRUE(Peer().paintPending());
    w.SendMessage(WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("intl"));
    EXPECT_EQ(w.GetWindowText(), "Clock - 13:07 - 3/5/95");
}

TEST_F(ClockFixture, LongTitlesAreCutOnAWholeCharacter) {
    // Nine-character designators and separators of two-byte characters make a title over 49
    // characters.
    WriteFile(
        "win.ini",
        "[intl]\niTime=0\ns2359=\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9x\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\n"
        "sTime=\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9x\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\nsDate="
        "\xc3\xa9\xc3\xa9\xc3\xa9"
        "\xc3\xa9x\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\nsShortDate=MM/dd/yyyy\n");
    // Ten characters in 19 bytes. With all pieces whole the title would have 10 + 3 + 22 + 3 + 26
    // = 64 characters.
    WriteFile("mirelo.ini", "[Visual]\nCaption=\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                            "\xc3\xa9\xc3\xa9\xc3\xa9x\n");
    TClockWindow& w = Start();
    const std::string& title = w.GetWindowText();
    EXPECT_EQ(mirelo::kernel::Utf8CharacterCount(title.c_str(), title.size()), 49u);
    // No half character at the end.
    EXPECT_EQ(mirelo::kernel::DropInvalidUtf8(title), title);
}
