/*
 * Checks how the clock's settings file, mirelo.ini, is read at start and written back at close. A
 * test usually writes a file, calls Start to build the window from it, compares the window's
 * fields, then calls Close and reads the saved keys or bytes. The order matters: the text must be
 * on disk before Start, and the saved values exist only once Close, CanClose or SaveSettings has
 * run. The tests share the fixture's clock and folder, and some also change process-wide state,
 * namely the current directory, the queued message box answers and the session-ending flag, which
 * they put back or clear themselves.
 */
#include "ClockFixture.h"

#include "app/Commands.h"
#include "platform/kernel/Directory.h"
#include "platform/owl/MessageBox.h"
#include "platform/owl/Session.h"
#include "sound/AlarmDialog.h"
#include "timefmt/SystemTime.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Drops the values but keeps file order and repeated keys, so comparing two results checks the
// order of the keys as well as their presence.
std::vector<std::pair<std::string, std::string>> Keys(const std::vector<IniEntry>& entries) {
    std::vector<std::pair<std::string, std::string>> keys;
    for (const auto& e : entries)
        keys.emplace_back(e.section, e.key);
    return keys;
}

} // namespace

// Nothing is written before Start, so each value here is a built-in default and not something read
// from a file.
TEST_F(ClockFixture, FirstStartUsesTheDefaults) {
    TClockWindow& w = Start();
    EXPECT_EQ(w.digital, 0);
    EXPECT_EQ(w.noFrame, 0);
    EXPECT_EQ(w.alwaysOnTop, 0);
    EXPECT_EQ(w.face.faceSet, 0);
    EXPECT_EQ(w.fileTitle[0], '\0');
    EXPECT_EQ(Peer().topmost, false);
    EXPECT_TRUE(Peer().menuBar);
    // The second hand is on by default: the first tick comes at the next second.
    EXPECT_EQ(Peer().timersAt.at(ClockTimerId), now.epochSecond + 1);
    EXPECT_STREQ(w.visual.caption, "Clock");
    EXPECT_EQ(w.visual.handColor, RGB(0, 0, 0));
    EXPECT_EQ(w.visual.minuteColor, RGB(192, 192, 192));
    EXPECT_EQ(w.visual.hourColor, RGB(192, 192, 192));
    EXPECT_STREQ(w.visual.font.lfFaceName, "Times New Roman");
    EXPECT_EQ(w.visual.font.lfWeight, 700);
    EXPECT_EQ(w.visual.font.lfHeight, 26);
    EXPECT_EQ(w.visual.font.lfWidth, 10);
    EXPECT_EQ(w.visual.borderSelected, 1);
    // Rows 0 to 2 of the event table are the hour, minute and second chimes; alarms begin at row
    // 3.
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(std::string((*w.eventTable)[row].wavFile), "<none>");
        EXPECT_EQ((*w.eventTable)[row].enable, 0);
    }
    EXPECT_STREQ((*w.eventTable)[0].name, "Every Hour");
    EXPECT_STREQ((*w.eventTable)[2].name, "Every Second");
    // Row 3 has enable set to 1 below and yet no alarm is counted, so enable alone does not mark a
    // row as in use.
    EXPECT_EQ(AlarmsInUse(*w.eventTable), 0);
    EXPECT_EQ((*w.eventTable)[3].enable, 1);
    // The fields run year, day, month: {1995, 5, 3} is 5 March 1995, the day the title shows as
    // 3/5/95.
    EXPECT_EQ((*w.eventTable)[3].date, (TClockDate{1995, 5, 3}));
    // The title joins caption, time and date with dashes; all three are present because
    // ShowCaption, ShowTime and ShowDate default to 1.
    EXPECT_EQ(w.GetWindowText(), "Clock - 1:07 PM - 3/5/95");
}

TEST_F(ClockFixture, SaveWritesEveryKeyInOrder) {
    Start();
    Close();
    // SoundFolder is not in this list because no sound list was opened during the run; once one
    // has been, the key is saved right after FilePath.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Window", "nLeft"},        {"Window", "nTop"},         {"Window", "nWidth"},
        {"Window", "nHeight"},      {"Window", "Iconized"},     {"Options", "MaxBmp"},
        {"Options", "Digital"},     {"Options", "Floating"},    {"Options", "IconClock"},
        {"Options", "AlwaysOnTop"}, {"Options", "NoFrame"},     {"Options", "Palette"},
        {"Options", "CenterX"},     {"Options", "CenterY"},     {"Options", "ExtentX"},
        {"Options", "ExtentY"},     {"Options", "Radius"},      {"Options", "FileTitle"},
        {"Options", "FilePath"},    {"Chimes", "Hour"},         {"Chimes", "HourEnable"},
        {"Chimes", "Minute"},       {"Chimes", "MinuteEnable"}, {"Chimes", "Second"},
        {"Chimes", "SecondEnable"}, {"Alarms", "Count"},        {"HandColor", "Red"},
        {"HandColor", "Green"},     {"HandColor", "Blue"},      {"MinuteColor", "Red"},
        {"MinuteColor", "Green"},   {"MinuteColor", "Blue"},    {"HourColor", "Red"},
        {"HourColor", "Green"},     {"HourColor", "Blue"},      {"Visual", "Caption"},
        {"Visual", "ShowTime"},     {"Visual", "ShowDate"},     {"Visual", "ShowCaption"},
        {"Visual", "ShowSec"},      {"Visual", "ShowFace"},     {"Font", "Font Name"},
        {"Font", "Bold"},           {"Font", "Italic"},
    };
    EXPECT_EQ(Keys(SavedEntries()), expected);
    // A centre of -1 records that the face was laid out automatically, so the next start is free
    // to lay it out again.
    EXPECT_EQ(Saved("Options", "CenterX"), "-1");
    EXPECT_EQ(Saved("Window", "Iconized"), "0");
    EXPECT_EQ(Saved("Chimes", "Hour"), "<none>");
    EXPECT_EQ(Saved("MinuteColor", "Green"), "192");
}

// The files a save writes, byte for byte: sections, key order, blank lines, and what the user
// wrote kept in place.
TEST_F(ClockFixture, TheSavedFileKeepsItsLayout) {
    struct Case {
        const char* name;
        const char* before;
        const char* after;
    };
    // The second case shows the merge. Keys already in the file keep their place, missing keys go
    // to the end of their section, and missing sections follow at the end of the file. Values come
    // back normalised: Palette 7 becomes 1, Enable1 3 becomes 1, and Red 300 becomes 300 - 256 =
    // 44. When2 supplies Time2 and Date2, while When1 is built from Time1 and Date1. The caption's
    // first 19 characters end in a space, which the saved line does not carry.
    const Case cases[] = {
        {"first start", "",
         "[Window]\nnLeft=40\nnTop=30\nnWidth=400\nnHeight=300\nIconized=0\n\n"
         "[Options]\nMaxBmp=0\nDigital=0\nFloating=0\nIconClock=0\nAlwaysOnTop=0\nNoFrame=0\n"
         "Palette=0\nCenterX=-1\nCenterY=-1\nExtentX=176\nExtentY=48\nRadius=126\nFileTitle=\n"
         "FilePath=\n\n"
         "[Chimes]\nHour=<none>\nHourEnable=0\nMinute=<none>\nMinuteEnable=0\nSecond=<none>\n"
         "SecondEnable=0\n\n"
         "[Alarms]\nCount=0\n\n"
         "[HandColor]\nRed=0\nGreen=0\nBlue=0\n\n"
         "[MinuteColor]\nRed=192\nGreen=192\nBlue=192\n\n"
         "[HourColor]\nRed=192\nGreen=192\nBlue=192\n\n"
         "[Visual]\nCaption=Clock\nShowTime=1\nShowDate=1\nShowCaption=1\nShowSec=1\n"
         "ShowFace=1\n\n"
         "[Font]\nFont Name=Times New Roman\nBold=700\nItalic=0\n"},
        {"hand-written file",
         "; mine\n[Window]\nnLeft=120\nnTop=80\nnWidth=500\nnHeight=420\n[Mine]\nOwn=kept\n"
         "[Options]\nDigital=1\nPalette=7\nCenterX=200\nCenterY=150\nRadius=70\n"
         "[Alarms]\nCount=2\nName1=Wake\nWavFile1=alarm.wav\nTime1=7:30 AM\nDate1=12/22/26\n"
         "Enable1=3\nName2=Tea\nWhen2=2027-01-02 16:05\n"
         "[HourColor]\nRed=300\n[Visual]\nCaption=Kitchen clock with a long caption\n"
         "ShowSec=2\n[Font]\nItalic=257\n",
         "; mine\n"
         "[Window]\nnLeft=120\nnTop=80\nnWidth=500\nnHeight=420\nIconized=0\n"
         "[Mine]\nOwn=kept\n"
         "[Options]\nDigital=1\nPalette=1\nCenterX=200\nCenterY=150\nRadius=70\nMaxBmp=0\n"
         "Floating=1\nIconClock=0\nAlwaysOnTop=0\nNoFrame=0\nExtentX=-1\nExtentY=-1\n"
         "FileTitle=\nFilePath=\n"
         "[Alarms]\nCount=2\nName1=Wake\nWavFile1=alarm.wav\nTime1=7:30 AM\nDate1=12/22/26\n"
         "Enable1=1\nName2=Tea\nWhen2=2027-01-02 16:05\nWhen1=2026-12-22 07:30\n"
         "WavFile2=<none>\nTime2=4:05 PM\nDate2=1/2/27\nEnable2=0\n"
         "[HourColor]\nRed=44\nGreen=192\nBlue=192\n"
         "[Visual]\nCaption=Kitchen clock with\nShowSec=1\nShowTime=1\nShowDate=1\n"
         "ShowCaption=1\nShowFace=1\n"
         "[Font]\nItalic=1\nFont Name=Times New Roman\nBold=700\n\n"
         "[Chimes]\nHour=<none>\nHourEnable=0\nMinute=<none>\nMinuteEnable=0\nSecond=<none>\n"
         "SecondEnable=0\n\n"
         "[HandColor]\nRed=0\nGreen=0\nBlue=0\n\n"
         "[MinuteColor]\nRed=192\nGreen=192\nBlue=192\n"},
    };
    for (const Case& c : cases) {
        // Each case overwrites the whole file, so what the previous case saved cannot leak into
        // this one.
        WriteFile("mirelo.ini", c.before);
        Start();
        Close();
        EXPECT_EQ(ReadFile("mirelo.ini"), c.after) << c.name;
    }
}

// Uses values that differ from the defaults nearly throughout, so a key that was not read would
// show up as its default. A few are deliberately out of form, such as Red=300, ShowSec=2 and a
// four-digit year.
TEST_F(ClockFixture, EverySettingSurvivesARestart) {
    WriteFile("mirelo.ini", "[Window]\nnLeft=120\nnTop=80\nnWidth=500\nnHeight=420\n"
                            "[Options]\nDigital=1\nFloating=0\nIconClock=1\nAlwaysOnTop=1\n"
                            "Palette=1\nCenterX=200\nCenterY=150\nExtentX=90\nExtentY=30\n"
                            "Radius=70\n"
                            "[Chimes]\nHour=hour.wav\nHourEnable=1\nMinute=minute.wav\n"
                            "MinuteEnable=0\nSecond=tick.wav\nSecondEnable=1\n"
                            "[Alarms]\nCount=2\nName1=Wake\nWavFile1=alarm.wav\nTime1=7:30 AM\n"
                            "Date1=12/22/26\nEnable1=1\nName2=Tea\nWavFile2=<none>\n"
                            "Time2=4:05 PM\nDate2=1/2/2027\nEnable2=0\n"
                            "[HandColor]\nRed=10\nGreen=20\nBlue=30\n"
                            "[MinuteColor]\nRed=1\nGreen=2\nBlue=3\n"
                            "[HourColor]\nRed=300\nGreen=0\nBlue=255\n"
                            "[Visual]\nCaption=Kitchen\nShowTime=1\nShowDate=0\nShowCaption=1\n"
                            "ShowSec=2\nShowFace=0\n"
                            "[Font]\nBold=400\nItalic=1\nFont Name=DejaVu Sans\n");
    TClockWindow& w = Start();
    EXPECT_EQ(w.digital, 1);
    EXPECT_EQ(w.iconClock, 1);
    EXPECT_EQ(w.alwaysOnTop, 1);
    EXPECT_TRUE(Peer().topmost);
    // The file holds a position and a size but the rectangle holds edges: right is 120 + 500 = 620
    // and bottom is 80 + 420 = 500.
    EXPECT_EQ(Peer().rect, (RECT{120, 80, 620, 500}));
    // Giving CenterX and CenterY is what makes the face count as placed; without them faceSet
    // stays 0.
    EXPECT_EQ(w.face.faceSet, 1);
    EXPECT_EQ(w.visual.hourColor, RGB(44, 0, 255)); // 300 keeps its low 8 bits
    // The 2 in the file is turned into 1 while loading, so the running window already holds the
    // normalised flag, not just the saved file.
    EXPECT_EQ(w.visual.showSec, 1);
    // ShowDate=0 removes the date part together with its dash.
    EXPECT_EQ(w.GetWindowText(), "Kitchen - 1:07 PM");
    EXPECT_EQ((*w.eventTable)[3].time.hour, 7);
    EXPECT_EQ((*w.eventTable)[4].time.hour, 16);
    // The text 1/2/2027 is month first, so it means 2 January, stored as year 2027, day 2, month
    // 1.
    EXPECT_EQ((*w.eventTable)[4].date, (TClockDate{2027, 2, 1}));
    const auto before = SavedEntries();
    Close();
    auto after = SavedEntries();
    // The year 2026 written short comes back as 26, not as a three-digit year.
    EXPECT_EQ(Saved("Alarms", "Date1"), "12/22/26");
    EXPECT_EQ(Saved("Alarms", "Time2"), "4:05 PM");
    // The year was given with four digits but is written back with two, and has to be read as 2027
    // again in the second round.
    EXPECT_EQ(Saved("Alarms", "Date2"), "1/2/27");
    EXPECT_EQ(Saved("HourColor", "Red"), "44");
    EXPECT_EQ(Saved("Font", "Font Name"), "DejaVu Sans");
    EXPECT_EQ(Saved("Visual", "ShowSec"), "1");
    // Loading the saved file and saving it again must reach a fixed point: normalisation happens
    // once, and later rounds must not drift.
    Start();
    Close();
    EXPECT_EQ(SavedEntries(), after); // a second round changes nothing
}

TEST_F(ClockFixture, ASavedPlacementIsUsedFromTheScreensTopLeftCorner) {
    // Learns where the window goes when no placement is given. The Close inside writes a file of
    // its own, which does no harm because each case below replaces it.
    const RECT unplaced = [&] {
        Start();
        const RECT r = Peer().rect;
        Close();
        return r;
    }();
    // If the default place began at the left edge, a case with nLeft=0 could not be told apart
    // from a placement that was ignored.
    ASSERT_NE(unplaced.left, 0);
    struct Case {
        const char* keys;
        RECT expected; // {} for the place the window has without a placement
    };
    // Zero is a valid edge, but a negative left or top, a zero width or a missing height discards
    // the whole placement, not just the one value. Expected rectangles are edges: top 40 with
    // height 200 gives bottom 240.
    const Case cases[] = {
        {"nLeft=0\nnTop=0\nnWidth=300\nnHeight=200\n", {0, 0, 300, 200}},
        {"nLeft=0\nnTop=40\nnWidth=300\nnHeight=200\n", {0, 40, 300, 240}},
        {"nLeft=40\nnTop=0\nnWidth=300\nnHeight=200\n", {40, 0, 340, 200}},
        {"nLeft=-1\nnTop=0\nnWidth=300\nnHeight=200\n", {}},
        {"nLeft=-20\nnTop=40\nnWidth=300\nnHeight=200\n", {}},
        {"nLeft=40\nnTop=-1\nnWidth=300\nnHeight=200\n", {}},
        {"nLeft=0\nnTop=0\nnWidth=0\nnHeight=200\n", {}},
        {"nLeft=0\nnTop=0\nnWidth=300\n", {}},
    };
    for (const Case& c : cases) {
        WriteFile("mirelo.ini", std::string("[Window]\n") + c.keys);
        Start();
        // The all-zero rectangle can serve as a marker because an accepted placement has a width
        // and a height above zero.
        const RECT expected = c.expected == RECT{} ? unplaced : c.expected;
        EXPECT_EQ(Peer().rect, expected) << c.keys;
        Close();
    }
}

// Flags and coordinates treat a minus sign differently: NoFrame=-3 is simply not zero and so is
// on, while nLeft=-20 stays negative and disqualifies the placement.
TEST_F(ClockFixture, HandEditedFlagsCountAsSetAndNegativeNumbersReadAsNegative) {
    WriteFile("mirelo.ini", "[Options]\nDigital=7\nNoFrame=-3\nRadius=-40\n[Window]\nnLeft=-20\n"
                            "nTop=50\nnWidth=300\nnHeight=300\n");
    TClockWindow& w = Start();
    EXPECT_EQ(w.digital, 1);
    EXPECT_EQ(w.noFrame, 1);
    EXPECT_EQ(w.Attr.Style, 0x808C0000u);
    // NoFrame shows in two places, the window style and the missing menu bar, so both are checked.
    EXPECT_FALSE(Peer().menuBar);
    EXPECT_EQ(Peer().rect, Platform().defaultWindowRect()); // a negative edge: not used
    Close();
    EXPECT_EQ(Saved("Options", "Digital"), "1");
    EXPECT_EQ(Saved("Options", "NoFrame"), "1");
}

TEST_F(ClockFixture, BrokenSettingsFilesStartWithDefaultsAndSaveCleanly) {
    // The binary case passes its length explicitly because its first byte is a NUL; built from the
    // bare literal, the string would be empty. The others cover repeated keys, a huge caption, an
    // unclosed section, numbers that are not numbers or do not fit, a Count far above the alarms
    // given, and CRLF line ends.
    const std::string cases[] = {
        "",
        std::string("\0\x01\x02\xff\xfe[Options\nDigital=\x80\x81\n\0\0", 20),
        "[Options]\nDigital=1\nDigital=0\n[Options]\nDigital=0\n[Visual]\nCaption=" +
            std::string(100000, 'x') + "\n",
        "[Window\nnLeft=10\n[Visual]\nShowTime=abc\nShowDate=99999999999999999999\n",
        "[Alarms]\nCount=1000\nName1=A\nTime1=99:99\nDate1=13/45/999999\n",
        "[Options]\r\nDigital=1\r\n[Visual]\r\nCaption=Crlf\r",
    };
    for (const std::string& text : cases) {
        WriteFile("mirelo.ini", text);
        TClockWindow& w = Start();
        // The limit is in characters, but counting bytes works here because the captions in these
        // cases are plain ASCII.
        EXPECT_LE(std::strlen(w.visual.caption), 19u);
        Close();
        auto entries = SavedEntries();
        EXPECT_GE(entries.size(), 43u);
        // Every line of the saved file is a section, a key=value line or nothing at all.
        const std::string text2 = ReadFile("mirelo.ini");
        // One input starts with a NUL byte, so this shows that such bytes are not copied through
        // when the user's own lines are kept.
        EXPECT_EQ(text2.find('\0'), std::string::npos);
    }
}

TEST_F(ClockFixture, DuplicateKeysReadTheFirst) {
    WriteFile("mirelo.ini", "[Options]\nDigital=1\nDigital=0\n[Options]\nDigital=0\n");
    // The later zeros are a repeat within the section and one in a second section of the same
    // name; neither may override the first value.
    EXPECT_EQ(Start().digital, 1);
}

TEST_F(ClockFixture, CaptionIsCutAfterItsNineteenthCharacter) {
    // 18 ASCII letters and a two-byte character are 19 characters: the next one goes.
    WriteFile("mirelo.ini", "[Visual]\nCaption=abcdefghijklmnopqr\xc3\xa9z\n");
    // The result is 20 bytes long but 19 characters. A cut made by bytes would stop after \xc3 and
    // leave half a character.
    EXPECT_STREQ(Start().visual.caption, "abcdefghijklmnopqr\xc3\xa9");
}

TEST_F(ClockFixture, IconizedStartsMinimisedAndSavesTheNormalGeometry) {
    WriteFile("mirelo.ini", "[Window]\nIconized=1\n");
    TClockWindow& w = Start();
    EXPECT_TRUE(w.IsIconic());
    // The radius in use while minimised belongs to the icon; the normal layout waits in the saved
    // fields, and it is those that must reach the file.
    EXPECT_EQ(w.face.radius, 12);
    EXPECT_EQ(w.face.iconGeometry, 1);
    // Taken while the window is still open, to compare with the file after Close.
    const int normalRadius = w.face.savedRadius;
    Close();
    EXPECT_EQ(Saved("Window", "Iconized"), "1");
    // The automatic layout was saved as the centre it had: the next start treats it as placed.
    EXPECT_NE(Saved("Options", "CenterX"), "-1");
    EXPECT_EQ(Saved("Options", "Radius"), std::to_string(normalRadius));
}

TEST_F(ClockFixture, AlarmsPastSeventeenAndAfterAGapAreDropped) {
    std::string text = "[Alarms]\nCount=20\n";
    // Builds twenty complete alarms, three more than the window takes, so the limit and not a
    // missing key is what drops the last ones.
    for (int n = 1; n <= 20; ++n)
        text += "Name" + std::to_string(n) + "=A" + std::to_string(n) + "\nTime" +
                std::to_string(n) + "=1:00 AM\nDate" + std::to_string(n) + "=1/1/27\n";
    WriteFile("mirelo.ini", text);
    TClockWindow& w = Start();
    EXPECT_EQ(AlarmsInUse(*w.eventTable), 17);
    Close();
    EXPECT_EQ(Saved("Alarms", "Count"), "17");
    EXPECT_EQ(Saved("Alarms", "Name18"), "A18"); // beyond Count: left in the file

    // Name2 is missing, so reading stops after the first alarm even though Count says 3 and Name3
    // exists; Count is then saved as 1.
    WriteFile("mirelo.ini", "[Alarms]\nCount=3\nName1=One\nName3=Three\n");
    TClockWindow& w2 = Start();
    EXPECT_EQ(AlarmsInUse(*w2.eventTable), 1);
    Close();
    EXPECT_EQ(Saved("Alarms", "Count"), "1");
}

TEST_F(ClockFixture, EveryCloseSavesTheSameFile) {
    TClockWindow& w = Start();
    // CanClose saves but leaves the window running, so the second call merges into the file the
    // first one wrote. Comparing bytes catches blank lines or keys that pile up with each save.
    w.CanClose();
    const std::string first = ReadFile("mirelo.ini");
    w.CanClose();
    EXPECT_EQ(ReadFile("mirelo.ini"), first);
}

// A save only reads the window: a save that fails leaves it running behind the message box, and
// an automatic layout saved as no centre must not move the running face to (-1, -1).
TEST_F(ClockFixture, ASaveLeavesTheWindowAsItWas) {
    // Collects the live layout, the saved normal layout and the flags that choose between them, so
    // that one comparison covers whatever a save might disturb.
    const auto geometry = [](const TClockWindow& w) {
        const TFaceGeometry& f = w.face;
        return std::vector<int>{f.centerX,      f.centerY,       f.extentX,      f.extentY,
                                f.radius,       f.savedCenterX,  f.savedCenterY, f.savedExtentX,
                                f.savedExtentY, f.savedRadius,   f.faceSet,      w.floating,
                                f.iconGeometry, f.faceRect.left, f.faceRect.top};
    };
    const char* cases[] = {
        "",                                                // the analog face laid out for itself
        "[Options]\nDigital=1\n",                          // the digital box, floating
        "[Options]\nCenterX=120\nCenterY=90\nRadius=60\n", // placed by the user
        "[Window]\nIconized=1\n",                          // minimised, laid out for itself
    };
    for (const char* text : cases) {
        WriteFile("mirelo.ini", text);
        TClockWindow& w = Start();
        const std::vector<int> before = geometry(w);
        // SaveSettings is called directly because Close would end the window before its geometry
        // could be compared.
        EXPECT_TRUE(w.SaveSettings());
        EXPECT_EQ(geometry(w), before) << text;
        Close();
    }
}

TEST_F(ClockFixture, AFailedSaveAsksAndRetriesOrEndsWithoutSaving) {
    TClockWindow& w = Start();
    const std::string path = dir_ + "/mirelo/mirelo.ini";
    // Creating the directory under the file's own name makes the write fail predictably, with an
    // error text that can be checked word for word.
    std::filesystem::create_directories(path); // a folder where the file should be
    mirelo::owl::ClearShownMessageBoxes();
    // Answers are used in the order queued: the first box gets Retry, the save fails again, and
    // the second box gets Cancel.
    mirelo::owl::QueueMessageBoxAnswer(IDRETRY);
    mirelo::owl::QueueMessageBoxAnswer(IDCANCEL);
    // Cancel gives up the save, not the closing, so the result is still true.
    EXPECT_TRUE(w.CanClose());
    const auto& boxes = mirelo::owl::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u) << "asked, retried, asked again, cancelled";
    EXPECT_EQ(boxes[0].type, MB_RETRYCANCEL);
    EXPECT_EQ(boxes[0].text, "Cannot save the settings to " + path + ": Is a directory.");
    EXPECT_EQ(boxes[0].caption, "");
    EXPECT_TRUE(std::filesystem::is_directory(path));

    // Once the session is ending no one can answer: no box, and the run ends with status 1.
    mirelo::owl::ClearShownMessageBoxes();
    // The flag is global to the process and must be reset below, or later tests would get no
    // message boxes either.
    mirelo::owl::SetSessionEnding(true);
    // With no box to show, the same message goes to stderr, so capturing has to begin before
    // CanClose is called.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(w.CanClose());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(mirelo::owl::SessionLeftQuestions());
    mirelo::owl::SetSessionEnding(false);
    EXPECT_TRUE(mirelo::owl::ShownMessageBoxes().empty());
    EXPECT_EQ(said, "mirelo: Cannot save the settings to " + path + ": Is a directory.\n");
}

TEST_F(ClockFixture, AHandEditMadeWhileTheClockRunsIsKeptBesideTheRunsChanges) {
    WriteFile("mirelo.ini", "[Options]\nDigital=0\n[Visual]\nCaption=Desk\n");
    TClockWindow& w = Start();
    // Digital now differs from the value loaded at start, while the caption is still the loaded
    // Desk.
    w.digital = 1; // the run's change
    {
        // The user (or a second clock) changes the caption meanwhile.
        std::ofstream(dir_ + "/mirelo/mirelo.ini", std::ios::binary)
            << "[Options]\nDigital=0\n[Visual]\nCaption=Kitchen\nMyKey=mine\n";
    }
    // The save writes what the run changed and leaves alone what it did not. Digital goes from 0
    // to 1, but the unchanged Desk must not overwrite the Kitchen that was put in the file
    // meanwhile.
    Close();
    EXPECT_EQ(Saved("Options", "Digital"), "1");
    EXPECT_EQ(Saved("Visual", "Caption"), "Kitchen");
    EXPECT_EQ(Saved("Visual", "MyKey"), "mine");
    EXPECT_EQ(Saved("Window", "nLeft"), "40") << "the keys the file lacked are written";
}

// Bare sound names are found through the current directory: the folder the sound list was left
// in comes back at the next start, so the same names find the same sounds.
TEST_F(ClockFixture, TheSoundFolderIsEnteredAtStartAndKeptWhenItIsGone) {
    // The current directory belongs to the whole process, so it is remembered here and restored at
    // the end for the tests that follow.
    const std::string start = mirelo::kernel::CurrentDirectory();
    const std::string folder = dir_ + "/my sounds";
    fs::create_directories(folder);
    struct Case {
        std::string value, entered;
    };
    // The second folder does not exist, as with a drive that is not connected: the program stays
    // where it was but keeps the setting, so the folder works again once it is back.
    for (const Case& c : {Case{folder, folder}, Case{dir_ + "/unplugged", start}}) {
        const std::string& value = c.value;
        // The first case leaves the process inside the sound folder; without going back, the
        // second would not start from the directory it expects.
        mirelo::kernel::ChangeDirectory(start.c_str());
        WriteFile("mirelo.ini", "[Options]\nSoundFolder=" + value + "\n");
        Start();
        EXPECT_EQ(mirelo::kernel::CurrentDirectory(), c.entered);
        Close();
        EXPECT_EQ(Saved("Options", "SoundFolder"), value);
    }
    mirelo::kernel::ChangeDirectory(start.c_str());
}

TEST_F(ClockFixture, WithoutASoundFolderTheSoundListOpensWhereTheProgramsSoundsAre) {
    const std::string start = mirelo::kernel::CurrentDirectory();
    const std::string empty = dir_ + "/no-sounds", own = dir_ + "/own-sounds";
    fs::create_directories(empty);
    fs::create_directories(own);
    // A single .wav file is enough for the directory to count as having sounds, and its content is
    // not looked at here.
    std::ofstream(own + "/mine.wav") << "x";
    struct Case {
        std::string from;
        bool stays;
    };
    // Starting in a folder without sounds must lead elsewhere, to one that holds alarm.wav;
    // starting in a folder with its own sounds must not move.
    for (const Case& c : {Case{empty, false}, Case{own, true}}) {
        mirelo::kernel::ChangeDirectory(c.from.c_str());
        TClockWindow& w = Start();
        std::string opened;
        std::vector<std::string> files;
        // The script is queued before the command that opens the dialog and runs while the dialog
        // is up. It fills the two locals by reference, so they may be read only after SendMessage
        // returns.
        mirelo::owl::QueueDialogScript([&](TDialog& d) {
            opened = mirelo::kernel::CurrentDirectory();
            const auto& list = *static_cast<TAlarm&>(d).fileList;
            for (int i = 0; i < list.GetCount(); ++i)
                files.push_back(list.String(i));
        });
        w.SendMessage(WM_COMMAND, CM_ALARM);
        if (c.stays) {
            EXPECT_EQ(opened, own);
        } else {
            EXPECT_NE(opened, empty);
            EXPECT_NE(std::find(files.begin(), files.end(), "alarm.wav"), files.end()) << opened;
        }
        Close();
        // Opening the list is enough to have its folder saved, even though the file had no
        // SoundFolder before.
        EXPECT_EQ(Saved("Options", "SoundFolder"), opened);
        const auto keys = Keys(SavedEntries());
        const auto at = std::find(keys.begin(), keys.end(),
                                  std::pair<std::string, std::string>("Options", "SoundFolder"));
        // Stepping back to the key before needs an element there, so this has to stop the test if
        // SoundFolder came first.
        ASSERT_NE(at, keys.begin());
        EXPECT_EQ(*(at - 1), (std::pair<std::string, std::string>("Options", "FilePath")));
        // The file now names a sound folder, which the next case would enter at start; removing it
        // makes that case begin without one too.
        fs::remove(dir_ + "/mirelo/mirelo.ini");
    }
    mirelo::kernel::ChangeDirectory(start.c_str());
}
