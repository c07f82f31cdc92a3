// The Sound Settings dialog on the null platform, driven as a user drives it: clicks, selections,
// typing, the spins' arrows with the focus in a field, Enter and Escape.
#include "sound/AlarmDialog.h"

#include "platform/audio/SndPlaySound.h"
#include "platform/kernel/Clock.h"
#include "platform/kernel/Directory.h"
#include "platform/kernel/Exec.h"
#include "platform/kernel/Profile.h"
#include "platform/owl/MessageBox.h"
#include "platform/owl/NullPlatform.h"
#include "resources/Dialogs.h"
#include "tests/timefmt/IntlFixture.h"
#include "timefmt/SystemTime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Today, for the test: 22 December 2026, 10:30.
mirelo::kernel::LocalClock Today() {
    // This type is filled year, month, day, then hour and minute, while TClockDate further down is
    // filled year, day, month: the same day is written {2026, 22, 12} there. Changing this date
    // also moves the window of five years, 2026 to 2030, that the year tests count on.
    return {2026, 12, 22, 10, 30, 0, 0};
}

// One call of the play sink. A null name is stored as an empty string, because a std::string
// cannot be built from a null pointer.
struct Played {
    std::string name;
    UINT flags;
};

// Sets up a fixed clock, locale, sound folder and event table around each test, and takes them
// down again. The dialog works on the fixture's table through a pointer, so a test can look at the
// rows while the script runs as well as after Run returns.
class AlarmDialogTest : public IntlFixture {
  protected:
    void SetUp() override {
        IntlFixture::SetUp();
        WriteIntl(kLocaleA);
        mirelo::kernel::SetClockSource(&Today);
        mirelo::owl::InstallPlatform(std::make_unique<mirelo::owl::NullPlatform>());
        mirelo::resources::RegisterProgramDialogs();
        mirelo::owl::ClearShownMessageBoxes();
        // This hook and the program starter below hold a pointer to the fixture, so TearDown has
        // to unset both before the fixture is destroyed.
        mirelo::audio::SetPlaySink([this](const char* name, UINT flags) {
            played.push_back({name ? name : "", flags});
        });
        // Stands in for starting a program: the command line and the show value are joined by a
        // space, so one entry reads "soundrec.exe 5", and no process is started.
        mirelo::kernel::SetProgramStarter([this](const char* line, UINT show) {
            started.push_back(std::string(line) + " " + std::to_string(show));
            return UINT(33);
        });
        // Read before the change of directory below; TearDown needs it to get back out of the work
        // folder.
        start_ = mirelo::kernel::CurrentDirectory();
        // mkdtemp writes the unique letters over the six X in place, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/mirelo-sounds-XXXXXX";
        work_ = mkdtemp(pattern);
        // The capital extension checks that files are matched without regard to case, and
        // notes.txt checks that other files stay out of the list.
        for (const char* f : {"bell.wav", "chime.WAV", "notes.txt"})
            std::ofstream(work_ + "/" + f) << "x";
        fs::create_directory(work_ + "/quiet");
        // This folder has a hyphen in its name, and its Bell.wav differs from the outer bell.wav
        // in case alone. The folder test relies on both.
        fs::create_directory(work_ + "/my-sounds");
        for (const char* f : {"Bell.wav", "other.wav"})
            std::ofstream(work_ + "/my-sounds/" + f) << "x";
        mirelo::kernel::ChangeDirectory(work_.c_str());
        // getenv gives null when the variable is not set; that case is kept as an empty string.
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        // The search path is narrowed to one empty folder, so a recorder installed on the machine
        // that runs the tests cannot enable the Record button. The recorder test puts its own
        // program into this folder.
        setenv("PATH", (work_ + "/quiet").c_str(), 1); // no sound recorder
        // A global that outlives the dialog and the test, so it is set back to row 0, the hour
        // chime; otherwise the row chosen by an earlier test would be selected at the first
        // opening.
        currentEvent = 0;
        // Fills rows 0 to 2 with the three chimes, which leaves row 3 as the place of the first
        // alarm. The tests count on these row numbers.
        LoadEventTable(table, TSystem_time());
    }

    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        // Leaves the work folder before it is deleted, so that the process does not stay in a
        // directory that no longer exists.
        mirelo::kernel::ChangeDirectory(start_.c_str());
        fs::remove_all(work_);
        // Drops scripts that were queued but not run. They refer to locals of Run, which are gone
        // by now.
        mirelo::owl::ClearDialogScripts();
        mirelo::kernel::SetProgramStarter(nullptr);
        mirelo::audio::SetPlaySink(nullptr);
        mirelo::owl::InstallPlatform(nullptr);
        mirelo::kernel::SetClockSource(nullptr);
        IntlFixture::TearDown();
    }

    // An alarm in the next free row.
    TSoundEvent& Alarm(const char* name, int hour, int minute, TClockDate date,
                       const char* sound = "<none>") {
        // Rows are taken in order from 3 up, so the first alarm of a test is table[3]. The date is
        // given as year, day, month. The row is returned by reference, which lets a caller change
        // it in the same statement, as with .enable = 0.
        TSoundEvent& e = table[std::size_t(AddAlarm(table, name))];
        e.time.hour = std::uint8_t(hour);
        e.time.minute = std::uint8_t(minute);
        e.date = date;
        e.wavFile = sound;
        return e;
    }

    // Opens the dialog with the locale now in win.ini; the script is its user.
    int Run(const std::function<void(TAlarm&)>& script) {
        // Built anew for each opening, because a test may have called WriteIntl since the last
        // one. It is a member, not a local of the script, as the dialog is handed its address.
        format = TSystem_time();
        TAlarm dialog(nullptr, &table, MAKEINTRESOURCE(500), &format);
        // Queued before Execute, since Execute does not come back until the dialog is done; the
        // script runs inside it, with the dialog open. A script may end without closing the
        // dialog, and Run still returns. The captured reference is good for that long because Run
        // waits for Execute.
        mirelo::owl::QueueDialogScript([&](TDialog&) { script(dialog); });
        return dialog.Execute();
    }

    // Replaces the whole text of the field rather than adding to it: "8" typed over "7" gives 8,
    // not 78.
    static void Type(TEdit& field, const char* text) { field.userEdited(text); }
    static void Click(TControl& control) { control.userClicked(); }
    static std::vector<std::string> Items(const TListBox& list) {
        std::vector<std::string> items;
        for (int i = 0; i < list.GetCount(); ++i)
            items.push_back(list.String(i));
        return items;
    }
    // The order here is fixed as hour, minute, day half, day, month, year, whatever order the
    // locale gives the fields on screen.
    static std::vector<std::string> FieldTexts(const TAlarm& d) {
        return {d.hourEdit->GetWindowText(),       d.minuteEdit->GetWindowText(),
                d.designatorEdit->GetWindowText(), d.dayEdit->GetWindowText(),
                d.monthEdit->GetWindowText(),      d.yearEdit->GetWindowText()};
    }
    // Compares exactly, case included, so an entry has to be spelled as the list shows it:
    // "chime.WAV", not "chime.wav". Gives -1 when there is no such entry.
    static int Find(const TListBox& list, const std::string& text) {
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.String(i) == text) return i;
        return -1;
    }

    // Shared with the dialog, which changes it directly. A test that loops over cases has to
    // reload it itself, since SetUp runs once for the whole test.
    TEventTable table;
    TSystem_time format;
    std::vector<Played> played;
    std::vector<std::string> started;
    std::string work_;

  private:
    std::string start_, oldPath_;
};

using V = std::vector<std::string>;

// Pins the order of the items as well as their values, because the checks at the end look items up
// by position: 1 is control 505, 2 is 503, 3 is 5502 and 12 is 515, the OK button.
TEST_F(AlarmDialogTest, TheTemplateIsTheSoundSettingsBox) {
    const auto* d = mirelo::owl::FindDialogResource(MAKEINTRESOURCE(500));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->caption, "Sound Settings");
    EXPECT_EQ((std::vector<short>{d->x, d->y, d->cx, d->cy}),
              (std::vector<short>{27, 21, 271, 203}));
    EXPECT_EQ(d->faceName, "MS Sans Serif");
    EXPECT_EQ(d->pointSize, 8);
    EXPECT_EQ(d->helpTopic, "sound-settings");
    std::vector<int> ids;
    for (const auto& item : d->items)
        ids.push_back(item.id);
    EXPECT_EQ(ids, (std::vector<int>{504, 505, 503, 5502, 5501, 5504, 506,  5505, 5509, 5508,
                                     507, 510, 515, 999,  514,  501,  509,  508,  513,  -1,
                                     -1,  -1,  -1,  -1,   516,  5503, 5506, 5507}));
    // Button types are numbers, not separate flags, so the type is masked out and compared whole.
    // BS_AUTOCHECKBOX is 3 and BS_DEFPUSHBUTTON is 1: a plain test of the bit would take a check
    // box for a default button.
    EXPECT_EQ(d->items[12].style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(d->items[2].style & BS_TYPEMASK, BS_AUTOCHECKBOX);
    EXPECT_FALSE(d->items[3].style & WS_VISIBLE); // a layout slot
    EXPECT_EQ(d->items[1].x, 103);
    EXPECT_EQ(d->items[1].cy, 86);
}

TEST_F(AlarmDialogTest, FirstOpeningListsTheEventsAndFilesSelectsTheHourChimeAndCollapses) {
    Alarm("Wake", 7, 30, {2027, 5, 12});
    // currentEvent is 0 from SetUp, so the dialog opens on a chime: its time and date fields are
    // empty and disabled, and it cannot be deleted, although the table also holds an alarm.
    Run([&](TAlarm& d) {
        EXPECT_EQ(Items(*d.eventList), (V{"Every Hour", "Every Minute", "Every Second", "Wake"}));
        EXPECT_EQ(Items(*d.fileList),
                  (V{"<none>", "bell.wav", "chime.WAV", "[..]", "[my-sounds]", "[quiet]"}));
        EXPECT_EQ(d.eventList->GetSelIndex(), 0);
        EXPECT_EQ(d.fileList->GetSelIndex(), 0);
        EXPECT_FALSE(d.deleteButton->IsWindowEnabled());
        EXPECT_TRUE(d.testButton->IsWindowEnabled());
        EXPECT_EQ(FieldTexts(d), (V{"", "", "", "", "", ""}));
        EXPECT_FALSE(d.hourEdit->IsWindowEnabled());
        EXPECT_FALSE(d.yearEdit->IsWindowEnabled());
        EXPECT_EQ(d.enableBox->GetCheck(), BF_UNCHECKED);
        // The outer height of the template, divided by 1.5 and truncated.
        const SIZE u = d.BaseUnits();
        const auto frame = d.Backend()->frame();
        // Template heights count in eighths of the base unit and widths in quarters. With a base
        // height of 16 and no frame, 203 becomes 203 * 16 / 8 = 406 pixels, and the collapsed
        // height is 406 * 2 / 3 = 270. The frame is added before the division, so it is scaled
        // too.
        const int full = 203 * u.cy / 8 + frame.top + frame.bottom;
        const RECT r = d.GetWindowRect();
        EXPECT_EQ(r.bottom - r.top, full * 2 / 3);
        // The collapse changes the height alone; the width is the template's full width.
        EXPECT_EQ(r.right - r.left, 271 * u.cx / 4 + frame.left + frame.right);
        EXPECT_EQ(d.expanded, 0);
        // A short directory is shown; the work folder is /tmp/mirelo-sounds-XXXXXX.
        EXPECT_EQ(d.directoryLabel->GetWindowText(), work_);
        // Every control can be named by a reader.
        EXPECT_EQ(d.eventList->AccessibleName(), "Events");
        EXPECT_EQ(d.fileList->AccessibleName(), "Files");
        EXPECT_EQ(d.messageEdit->AccessibleName(), "Alarm Message");
        EXPECT_EQ(d.timeSpin->AccessibleName(), "Change time");
        EXPECT_EQ(d.dateSpin->AccessibleName(), "Change date");
    });
}

// The names Tab reaches from the control, once round.
std::vector<std::string> TabWalk(TAlarm& d, TControl& from) {
    // Holds the stops in the order they are reached, without the starting control. The count of 40
    // is above the 28 items of the template, so a focus that never comes back to the start ends in
    // a wrong list instead of an endless loop.
    std::vector<std::string> names;
    from.SetFocus();
    for (int i = 0; i < 40; ++i) {
        d.tabPressed(false);
        // The cast is not checked, so Tab must land on a control of the dialog. Buttons without an
        // accessible name of their own, are listed by their caption instead.
        auto* at = static_cast<TControl*>(GetFocus());
        if (at == &from) break;
        names.push_back(at->AccessibleName().empty() ? at->GetWindowText() : at->AccessibleName());
    }
    return names;
}

TEST_F(AlarmDialogTest, TabSkipsWhatTheCollapseHidesAndGoesThroughTheFieldsAsTheyStand) {
    // Covers the third order, year first. The fifth value is the date separator and the last one
    // the short date picture, from which the order of the date fields follows.
    const IntlValues ymd{"0", "0", "AM", "PM", "/", ":", "yy/M/d"};
    struct Case {
        const IntlValues* locale;
        V fields; // after Delete Alarm, Record being disabled
    };
    // The expected lists differ in two ways: the date fields follow the locale's order, and under
    // locale B the day half is missing because its field is disabled there.
    for (const Case& c :
         {Case{&kLocaleA,
               {"Alarm hour", "Alarm minute", "Alarm day half", "Alarm month", "Alarm day",
                "Alarm year"}},
          Case{&kLocaleB, {"Alarm hour", "Alarm minute", "Alarm day", "Alarm month", "Alarm year"}},
          Case{&ymd,
               {"Alarm hour", "Alarm minute", "Alarm day half", "Alarm year", "Alarm month",
                "Alarm day"}}}) {
        WriteIntl(*c.locale);
        // SetUp does not run between the cases, so the table is emptied and loaded again;
        // otherwise the second "Wake" would land in row 4 and not in row 3.
        table = TEventTable{};
        LoadEventTable(table, TSystem_time());
        Alarm("Wake", 7, 30, {2027, 5, 12});
        // Opens on the alarm. On a chime the time and date fields and Delete Alarm would be
        // disabled, and Tab would pass them by.
        currentEvent = 3;
        Run([&](TAlarm& d) {
            // Collapsed: the alarm part is out of reach and not showing.
            EXPECT_EQ(TabWalk(d, *d.eventList),
                      (V{"Files", "Enable Event", "OK", "Help", "Test", "Alarm >>"}));
            // Control 509 is the Set Alarm button. The casts give the members of the braced list
            // one common type, without which the loop would not compile.
            for (TControl* hidden : {static_cast<TControl*>(d.messageEdit.get()), d.Control(509),
                                     static_cast<TControl*>(d.hourEdit.get())})
                EXPECT_FALSE(hidden->IsShowing()) << hidden->AccessibleName();
            EXPECT_TRUE(d.enableBox->IsShowing());
            Click(*d.alarmButton);
            EXPECT_TRUE(d.messageEdit->IsShowing());
            // Starts with "Events", the control the walk begins at. TabWalk leaves that one out,
            // so the comparison below begins at the second entry.
            V expected{"Events", "Files", "Enable Event", "Alarm Message", "OK",
                       "Help",   "Test",  "<< Alarm",     "Set Alarm",     "Delete Alarm"};
            expected.insert(expected.end(), c.fields.begin(), c.fields.end());
            const V walk = TabWalk(d, *d.eventList);
            EXPECT_EQ(V(walk.begin(), walk.end()), V(expected.begin() + 1, expected.end()));
            // Shift+Tab goes back the same way.
            d.eventList->SetFocus();
            // One step back from the first control goes round to the last stop: the year under
            // locale A, the day where the year comes first.
            d.tabPressed(true);
            EXPECT_EQ(static_cast<TControl*>(GetFocus())->AccessibleName(), c.fields.back());
            // Where the locale has no day half there is nothing to type into.
            EXPECT_EQ(d.designatorEdit->IsWindowEnabled(), c.locale != &kLocaleB);
            EXPECT_EQ(d.designatorEdit->GetWindowText(), c.locale == &kLocaleB ? "" : "AM");
        });
    }
}

// Enter depends on the entry selected in the file list. On a folder it changes the directory and
// the dialog stays open; on a file it closes the dialog as OK and applies the fields, so the hour
// typed just before is stored.
TEST_F(AlarmDialogTest, EnterOnAFolderEntryGoesIntoItAndOnAFileItIsOk) {
    Alarm("Wake", 7, 30, {2027, 5, 12});
    currentEvent = 3;
    const int result = Run([&](TAlarm& d) {
        d.fileList->SetFocus();
        d.fileList->userSelected(Find(*d.fileList, "[my-sounds]"));
        d.enterPressed();
        EXPECT_TRUE(d.IsOpen());
        EXPECT_EQ(Items(*d.fileList), (V{"<none>", "Bell.wav", "other.wav", "[..]"}));
        d.fileList->userSelected(Find(*d.fileList, "[..]"));
        d.enterPressed();
        EXPECT_EQ(Items(*d.fileList),
                  (V{"<none>", "bell.wav", "chime.WAV", "[..]", "[my-sounds]", "[quiet]"}));
        d.fileList->userSelected(Find(*d.fileList, "bell.wav"));
        Type(*d.hourEdit, "8");
        d.enterPressed();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(table[3].wavFile, "bell.wav");
    EXPECT_EQ(table[3].time.hour, 8);
}

TEST_F(AlarmDialogTest, TheRowSelectedLastTimeIsSelectedAgainAndShown) {
    Alarm("Wake", 7, 30, {2027, 5, 12}, "bell.wav");
    // Stored in small letters while the file on disk is chime.WAV, and switched off through the
    // returned reference. The date is 24 December 2026.
    Alarm("Tea", 16, 5, {2026, 24, 12}, "chime.wav").enable = 0;
    currentEvent = 4;
    Run([&](TAlarm& d) {
        EXPECT_EQ(d.eventList->GetSelIndex(), 4);
        // 16:05 under locale A: the hour is shown as 16 - 12 = 4 without a leading zero, the
        // minute keeps two digits, and the year is cut to its last two.
        EXPECT_EQ(FieldTexts(d), (V{"4", "05", "PM", "24", "12", "26"}));
        EXPECT_EQ(d.messageEdit->GetWindowText(), "Tea");
        EXPECT_TRUE(d.deleteButton->IsWindowEnabled());
        EXPECT_TRUE(d.hourEdit->IsWindowEnabled());
        EXPECT_EQ(d.enableBox->GetCheck(), BF_UNCHECKED);
        // The sound is found without regard to case.
        EXPECT_EQ(d.fileList->String(d.fileList->GetSelIndex()), "chime.WAV");
        d.eventList->userSelected(3);
        // The global follows the selection at once, not when the dialog closes.
        EXPECT_EQ(currentEvent, 3);
        EXPECT_EQ(d.fileList->String(d.fileList->GetSelIndex()), "bell.wav");
        EXPECT_EQ(d.enableBox->GetCheck(), BF_CHECKED);
    });
    EXPECT_EQ(currentEvent, 3); // kept for the next opening
}

TEST_F(AlarmDialogTest, SetAlarmWithAFullTableShowsTheMessageAndAddsNothing) {
    // With the three chimes, 17 alarms fill the 20 rows of the table.
    for (int i = 0; i < 17; ++i)
        Alarm(("A" + std::to_string(i + 1)).c_str(), 6, i, {2027, 1, 1});
    Run([&](TAlarm& d) {
        Type(*d.messageEdit, "One more");
        Click(*d.Control(509));
        // An ASSERT inside the script leaves the lambda, not the test, but that is enough to keep
        // the index below from reading an empty list.
        ASSERT_EQ(mirelo::owl::ShownMessageBoxes().size(), 1u);
        const auto& box = mirelo::owl::ShownMessageBoxes()[0];
        EXPECT_EQ(box.text, "No more space for events. Delete one or more events first.");
        EXPECT_EQ(box.caption, "ERROR!");
        EXPECT_EQ(box.type, MB_OK);
        EXPECT_EQ(d.eventList->GetCount(), 20);
        EXPECT_EQ(AlarmsInUse(table), 17);

        // Deleting row 5 moves the later alarms up by one, which frees the last row, 19; that is
        // where the new alarm goes. The count of message boxes stays at 1, so the second Set Alarm
        // was accepted without a message.
        d.eventList->userSelected(5);
        Click(*d.deleteButton);
        Type(*d.messageEdit, "Tea");
        Click(*d.Control(509));
        EXPECT_EQ(mirelo::owl::ShownMessageBoxes().size(), 1u);
        EXPECT_EQ(d.eventList->String(19), "Tea");
        EXPECT_EQ(d.eventList->GetSelIndex(), 19);
        EXPECT_EQ(currentEvent, 19);
        EXPECT_STREQ(table[19].name, "Tea");
        EXPECT_EQ(table[19].wavFile, "<none>");
    });
}

TEST_F(AlarmDialogTest, SetAlarmTakesTheFieldsAsTheyStandAndAnEmptyMessageGivesAlarm) {
    Alarm("Wake", 7, 30, {2027, 5, 12});
    Run([&](TAlarm& d) {
        // From a chime the fields are empty: midnight today.
        Click(*d.Control(509));
        // The name given to an empty message ends in a space, and it is stored, listed and put
        // back into the message field with that space.
        EXPECT_EQ(d.eventList->String(4), "Alarm ");
        EXPECT_STREQ(table[4].name, "Alarm ");
        EXPECT_EQ(table[4].wavFile, "<none>");
        EXPECT_EQ(table[4].time.hour, 0);
        EXPECT_EQ(table[4].time.minute, 0);
        EXPECT_EQ(table[4].date, (TClockDate{2026, 22, 12}));
        EXPECT_EQ(d.messageEdit->GetWindowText(), "Alarm ");

        // From an alarm: its fields, edits included; it keeps its own stored values.
        d.eventList->userSelected(3);
        // Set Alarm stores what the fields show into a new row: 9 typed over 7 gives row 5 the
        // time 9:30 and Wake's date. Row 3 must keep its hour 7, so the typed text may not be
        // written to the row it came from.
        Type(*d.hourEdit, "9");
        Type(*d.messageEdit, "Tea");
        Click(*d.Control(509));
        EXPECT_EQ(currentEvent, 5);
        EXPECT_EQ(table[5].time.hour, 9);
        EXPECT_EQ(table[5].time.minute, 30);
        EXPECT_EQ(table[5].date, (TClockDate{2027, 5, 12}));
        EXPECT_EQ(table[3].time.hour, 7);
    });
}

TEST_F(AlarmDialogTest, APastedLineBreakOrTabInTheMessageIsSavedAsASpace) {
    Run([&](TAlarm& d) {
        // Pasting can bring in characters that typing would not. The line break and the tab each
        // turn into one space.
        Type(*d.messageEdit, "a\nb\tc");
        Click(*d.Control(509));
    });
    EXPECT_STREQ(table[3].name, "a b c");
    SaveEventTable(table, TSystem_time());
    // Written out and then read into a new table, so the name compared below comes from the saved
    // settings and not from the table in memory. A line break left in the name would split its
    // entry in the profile.
    ASSERT_TRUE(mirelo::kernel::FlushProfiles());
    TEventTable read;
    LoadEventTable(read, TSystem_time());
    EXPECT_STREQ(read[3].name, "a b c");
}

// The message takes 19 characters in every script, and the name is kept whole.
TEST_F(AlarmDialogTest, MessagesAreCutToNineteenCharactersInEveryScript) {
    // The limit counts code points, not bytes: 19 Devanagari letters take 57 bytes and 19 of the
    // emoji take 76. The accented, Devanagari, Japanese and emoji texts of 20 characters each lose
    // exactly one, and no character is cut in the middle of its bytes.
    struct Case {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"R\u00e9veil \u00e0 l'aube \u00f4 !!", "R\u00e9veil \u00e0 l'aube \u00f4 !"},
        // चाय तैयार है, 12 characters in 34 bytes.
        {"\u091a\u093e\u092f \u0924\u0948\u092f\u093e\u0930 \u0939\u0948",
         "\u091a\u093e\u092f \u0924\u0948\u092f\u093e\u0930 \u0939\u0948"},
        // 20 Devanagari characters keep 19 (57 bytes).
        {"\u0905\u0906\u0907\u0908\u0909\u090a\u090f\u0910\u0913\u0914"
         "\u0905\u0906\u0907\u0908\u0909\u090a\u090f\u0910\u0913\u0914",
         "\u0905\u0906\u0907\u0908\u0909\u090a\u090f\u0910\u0913\u0914"
         "\u0905\u0906\u0907\u0908\u0909\u090a\u090f\u0910\u0913"},
        // شاي جاهز للشرب الآن, Arabic of 19 characters.
        {"\u0634\u0627\u064a \u062c\u0627\u0647\u0632 \u0644\u0644\u0634\u0631\u0628 "
         "\u0627\u0644\u0622\u0646!",
         "\u0634\u0627\u064a \u062c\u0627\u0647\u0632 \u0644\u0644\u0634\u0631\u0628 "
         "\u0627\u0644\u0622\u0646"},
        {"\u65e9\u8d77\u304d\u306e\u6642\u9593\u3067\u3059\u3088\u65e9\u8d77\u304d\u306e"
         "\u6642\u9593\u3067\u3059\u3088\u3088\u3088",
         "\u65e9\u8d77\u304d\u306e\u6642\u9593\u3067\u3059\u3088\u65e9\u8d77\u304d\u306e"
         "\u6642\u9593\u3067\u3059\u3088\u3088"},
        {"\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375"
         "\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375"
         "\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375",
         "\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375"
         "\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375"
         "\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375"},
    };
    Run([&](TAlarm& d) {
        // Each Set Alarm fills the next free row, so the row counts up with the cases. The six
        // cases fit in the 17 rows for alarms.
        int row = FirstAlarmRow;
        for (const Case& c : cases) {
            Type(*d.messageEdit, c.typed);
            Click(*d.Control(509));
            // The stored name is compared as a C string, so its terminating zero has to fit behind
            // the longest text kept.
            EXPECT_STREQ(table[std::size_t(row)].name, c.kept) << c.typed;
            EXPECT_EQ(d.eventList->String(row), c.kept);
            ++row;
        }
    });
}

// After a delete the row above becomes the selected one, and the alarms below close the gap. What
// was typed belongs to the deleted alarm and must go with it, as the row number now stands for
// another alarm.
TEST_F(AlarmDialogTest, DeleteMovesTheSelectionUpAndDiscardsTheDeletedAlarmsEdits) {
    Alarm("Wake", 7, 30, {2027, 5, 12});
    Alarm("Tea", 16, 5, {2026, 24, 12});
    Alarm("Bed", 22, 45, {2026, 31, 12});
    Run([&](TAlarm& d) {
        d.eventList->userSelected(4);
        // This edit is never applied. If the delete wrote the fields back too late, the 11 would
        // show up in Bed, which moves into row 4, or in Wake, the new selection.
        Type(*d.hourEdit, "11");
        Click(*d.deleteButton);
        EXPECT_EQ(Items(*d.eventList),
                  (V{"Every Hour", "Every Minute", "Every Second", "Wake", "Bed"}));
        EXPECT_EQ(currentEvent, 3);
        EXPECT_EQ(d.eventList->GetSelIndex(), 3);
        EXPECT_EQ(FieldTexts(d), (V{"7", "30", "AM", "5", "12", "27"}));
        EXPECT_EQ(table[4].time.hour, 22); // Bed moved up, not overwritten
        EXPECT_EQ(table[3].time.hour, 7);

        // Deletes the last two alarms from the bottom: Bed takes the selection to row 3, then Wake
        // takes it to row 2, "Every Second". That is a chime, so Delete and the fields are
        // switched off and emptied.
        d.eventList->userSelected(4);
        Click(*d.deleteButton);
        Click(*d.deleteButton);
        EXPECT_EQ(AlarmsInUse(table), 0);
        EXPECT_EQ(currentEvent, 2);
        EXPECT_EQ(d.eventList->GetSelIndex(), 2);
        EXPECT_FALSE(d.deleteButton->IsWindowEnabled());
        EXPECT_FALSE(d.hourEdit->IsWindowEnabled());
        EXPECT_EQ(FieldTexts(d), (V{"", "", "", "", "", ""}));
    });
}

// Whether a row is a chime follows from its place in the table, not from its name. A check by name
// would lock the user out of editing or deleting such an alarm.
TEST_F(AlarmDialogTest, AnAlarmNamedLikeAChimeIsAnAlarm) {
    Alarm("Every Hour", 7, 30, {2027, 5, 12});
    Run([&](TAlarm& d) {
        d.eventList->userSelected(3);
        EXPECT_TRUE(d.deleteButton->IsWindowEnabled());
        EXPECT_TRUE(d.hourEdit->IsWindowEnabled());
        EXPECT_EQ(FieldTexts(d), (V{"7", "30", "AM", "5", "12", "27"}));
        // One named so by the user is one too.
        Type(*d.messageEdit, "Every Minute");
        Click(*d.Control(509));
        EXPECT_EQ(currentEvent, 4);
        EXPECT_TRUE(d.deleteButton->IsWindowEnabled());
        EXPECT_TRUE(d.minuteEdit->IsWindowEnabled());
        // Removes the alarm called "Every Minute" in row 4; one alarm is left, the one called
        // "Every Hour", and the chimes do not count as alarms.
        Click(*d.deleteButton);
        EXPECT_EQ(AlarmsInUse(table), 1);
    });
}

TEST_F(AlarmDialogTest, PickingAFileSetsTheSoundAndTheTestButton) {
    Alarm("Wake", 7, 30, {2027, 5, 12});
    Run([&](TAlarm& d) {
        d.eventList->userSelected(3);
        // The entries are picked one after the other in the same dialog, so the order matters:
        // picking "[quiet]" leaves the sound at "chime.WAV" from the pick before and just disables
        // Test.
        struct Case {
            const char* entry;
            const char* sound; // the row's sound afterwards
            bool test;
        };
        for (const Case& c :
             {Case{"chime.WAV", "chime.WAV", true}, Case{"[quiet]", "chime.WAV", false},
              Case{"<none>", "<none>", false}, Case{"bell.wav", "bell.wav", true}}) {
            d.fileList->userSelected(Find(*d.fileList, c.entry));
            EXPECT_EQ(table[3].wavFile, c.sound) << c.entry;
            EXPECT_EQ(d.testButton->IsWindowEnabled(), c.test) << c.entry;
        }
        Click(*d.testButton);
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].name, "bell.wav");
        // Compared for equality, so SND_ASYNC must be the one flag passed; the sound plays without
        // holding up the dialog.
        EXPECT_EQ(played[0].flags, SND_ASYNC);
        // A chime takes a sound the same way.
        d.eventList->userSelected(1);
        d.fileList->userSelected(Find(*d.fileList, "chime.WAV"));
        EXPECT_EQ(table[1].wavFile, "chime.WAV");
    });
}

TEST_F(AlarmDialogTest, FoldersAreEnteredHyphensAndAllAndTheSoundIsKeptOnlyWhereItIsListed) {
    Alarm("Wake", 7, 30, {2027, 5, 12}, "bell.wav");
    Alarm("Tea", 16, 5, {2026, 24, 12}, "bell.wav");
    Run([&](TAlarm& d) {
        d.eventList->userSelected(3);
        // The double click changes the directory of the whole process, and the files of the new
        // folder are listed. The name with its hyphen has to come out of the brackets unchanged.
        d.fileList->userDoubleClicked(Find(*d.fileList, "[my-sounds]"));
        EXPECT_EQ(mirelo::kernel::CurrentDirectory(), work_ + "/my-sounds");
        EXPECT_EQ(Items(*d.fileList), (V{"<none>", "Bell.wav", "other.wav", "[..]"}));
        EXPECT_EQ(d.fileList->String(d.fileList->GetSelIndex()), "Bell.wav");
        EXPECT_EQ(table[3].wavFile, "bell.wav"); // a name that begins the listed one stays

        d.fileList->userDoubleClicked(Find(*d.fileList, "[..]"));
        d.fileList->userDoubleClicked(Find(*d.fileList, "[quiet]"));
        EXPECT_EQ(Items(*d.fileList), (V{"<none>", "[..]"}));
        EXPECT_EQ(table[3].wavFile, "<none>");
        EXPECT_EQ(d.fileList->GetSelIndex(), 0);
        EXPECT_EQ(table[4].wavFile, "bell.wav"); // only the selected row is checked

        // A file entry enters nothing: the list is read again as it was.
        d.fileList->userDoubleClicked(Find(*d.fileList, "[..]"));
        // Made while the dialog is open. Its appearance in the list proves that the double click
        // below read the folder again, although the directory did not change.
        std::ofstream(work_ + "/new.wav") << "x";
        d.fileList->userDoubleClicked(Find(*d.fileList, "chime.WAV"));
        EXPECT_EQ(mirelo::kernel::CurrentDirectory(), work_);
        EXPECT_EQ(Items(*d.fileList), (V{"<none>", "bell.wav", "chime.WAV", "new.wav", "[..]",
                                         "[my-sounds]", "[quiet]"}));
    });
    EXPECT_EQ(mirelo::kernel::CurrentDirectory(), work_); // left where the user left it
}

TEST_F(AlarmDialogTest, ADirectoryTooLongToShowEmptiesTheLabelAtSetupAndKeepsItOnARefresh) {
    // The work folder is /tmp/mirelo-sounds-XXXXXX, 25 characters.
    const std::string shortOne = work_ + "/q", deep = shortOne + "/a-long-name";
    // The deep path has 25 + 2 + 12 = 39 characters. The test shows that 27 fit the label and 39
    // do not; it does not fix the exact limit between them.
    fs::create_directories(deep);
    Run([&](TAlarm& d) {
        d.fileList->userDoubleClicked(Find(*d.fileList, "[q]"));
        EXPECT_EQ(d.directoryLabel->GetWindowText(), shortOne); // 27 characters
        d.fileList->userDoubleClicked(Find(*d.fileList, "[a-long-name]"));
        EXPECT_EQ(mirelo::kernel::CurrentDirectory(), deep);
        // The label still shows the folder above, although the current directory has moved on.
        EXPECT_EQ(d.directoryLabel->GetWindowText(), shortOne);
    });
    // The directory is kept by the process, so this second dialog opens in the deep folder. There
    // is no earlier text to keep here, and the label is empty.
    Run([&](TAlarm& d) { EXPECT_EQ(d.directoryLabel->GetWindowText(), ""); });
}

TEST_F(AlarmDialogTest, EnableEventTogglesTheRowOfChimesAndAlarmsAlike) {
    Alarm("Wake", 7, 30, {2027, 5, 12}).enable = 0;
    Run([&](TAlarm& d) {
        // Row 0 is selected at opening, and the chime is switched off in the freshly loaded table.
        // The click goes into the table at once, without waiting for OK.
        Click(*d.enableBox);
        EXPECT_EQ(table[0].enable, 1);
        EXPECT_EQ(d.enableBox->GetCheck(), BF_CHECKED);
        // The box shows the state of the newly selected row, not the one just clicked for row 0.
        d.eventList->userSelected(3);
        EXPECT_EQ(d.enableBox->GetCheck(), BF_UNCHECKED);
        Click(*d.enableBox);
        EXPECT_EQ(table[3].enable, 1);
        Click(*d.enableBox);
        EXPECT_EQ(table[3].enable, 0);
        EXPECT_EQ(d.enableBox->GetCheck(), BF_UNCHECKED);
    });
}

TEST_F(AlarmDialogTest, AlarmButtonExpandsAndCollapsesByOneAndAHalf) {
    Run([&](TAlarm& d) {
        // Measured anew at each call, as the window changes its size between the checks.
        const auto height = [&] { return d.GetWindowRect().bottom - d.GetWindowRect().top; };
        const int collapsed = height();
        Click(*d.alarmButton);
        EXPECT_EQ(height(), collapsed * 3 / 2);
        EXPECT_EQ(d.alarmButton->GetWindowText(), "<< Alarm");
        Click(*d.alarmButton);
        // The whole-number steps are repeated in the same order on purpose, because a round trip
        // may lose a pixel: 270 goes to 405 and back to 270, but 271 goes to 406 and back to 270.
        EXPECT_EQ(height(), collapsed * 3 / 2 * 2 / 3);
        EXPECT_EQ(d.alarmButton->GetWindowText(), "Alarm >>");
        EXPECT_EQ(d.expanded, 0);
    });
}

TEST_F(AlarmDialogTest, RecordStartsTheRecorderOrSaysWhyItCannot) {
    Run([&](TAlarm& d) {
        // The search path holds one empty folder at this point, so none of the four recorders is
        // found, and the tooltip gives the reason.
        EXPECT_FALSE(d.recordButton->IsWindowEnabled());
        EXPECT_EQ(d.recordButton->ToolTip(),
                  "No sound recorder is installed (looked for gnome-sound-recorder, krecorder, "
                  "audio-recorder, audacity).");
    });
    const std::string recorder = work_ + "/quiet/audacity";
    // Placed on the search path between the two openings, under one of the names that are looked
    // for, and made executable. Its contents do not matter: the click ends in the fixture's
    // starter, which just writes the call down.
    std::ofstream(recorder) << "#!/bin/sh\n";
    fs::permissions(recorder, fs::perms::owner_all);
    Run([&](TAlarm& d) {
        EXPECT_TRUE(d.recordButton->IsWindowEnabled());
        EXPECT_EQ(d.recordButton->ToolTip(), "");
        Click(*d.recordButton);
    });
    // The starter gets the name soundrec.exe and not the path of the audacity found on the search
    // path. There is one entry, so a single click asks for a single start.
    EXPECT_EQ(started, (V{"soundrec.exe 5"}));
}

TEST_F(AlarmDialogTest, OkAndEnterApplyTheFieldsEscapeDoesNot) {
    Alarm("Wake", 7, 30, {2027, 5, 12});
    currentEvent = 3;
    // The three openings share one table, so each starts from what the last one left: Escape
    // leaves 30, Enter stores 45, and the OK button, control 515, then stores 50.
    EXPECT_EQ(Run([&](TAlarm& d) {
                  Type(*d.minuteEdit, "45");
                  d.cancelRequested();
              }),
              IDCANCEL);
    EXPECT_EQ(table[3].time.minute, 30);
    EXPECT_EQ(Run([&](TAlarm& d) {
                  Type(*d.minuteEdit, "45");
                  d.hourEdit->SetFocus();
                  d.enterPressed();
              }),
              IDOK);
    EXPECT_EQ(table[3].time.minute, 45);
    EXPECT_EQ(Run([&](TAlarm& d) {
                  Type(*d.minuteEdit, "50");
                  Click(*d.Control(515));
              }),
              IDOK);
    EXPECT_EQ(table[3].time.minute, 50);
}

TEST_F(AlarmDialogTest, AValueOutOfRangeOrADayPastItsMonthIsToldAndNothingIsStored) {
    // Today is 22 December 2026: years 2026 to 2030 may be typed.
    struct Case {
        // Typed in the order hour, minute, day, month, year. The month is checked for its own
        // range, so 13 is told as a month; the day's upper bound follows the typed month and year:
        // 31 in month 4 is told as 1 to 30, and 29 in month 2 passes for 2028 but not for 2027.
        const char *hour, *minute, *day, *month, *year;
        int told; // the field named, or -1: stored
        const char* text;
    } cases[] = {
        {"24", "30", "5", "12", "27", HourField, "The alarm hour must be a number from 0 to 23."},
        {"99", "30", "5", "12", "27", HourField, "The alarm hour must be a number from 0 to 23."},
        {"ab", "30", "5", "12", "27", HourField, "The alarm hour must be a number from 0 to 23."},
        {"", "30", "5", "12", "27", HourField, "The alarm hour must be a number from 0 to 23."},
        {"7", "60", "5", "12", "27", MinuteField,
         "The alarm minute must be a number from 0 to 59."},
        {"7", "-1", "5", "12", "27", MinuteField,
         "The alarm minute must be a number from 0 to 59."},
        {"7", "3x", "5", "12", "27", MinuteField,
         "The alarm minute must be a number from 0 to 59."},
        {"7", "30", "5", "13", "27", MonthField, "The alarm month must be a number from 1 to 12."},
        {"7", "30", "0", "12", "27", DayField, "The alarm day must be a number from 1 to 31."},
        {"7", "30", "31", "2", "27", DayField, "The alarm day must be a number from 1 to 28."},
        {"7", "30", "31", "4", "27", DayField, "The alarm day must be a number from 1 to 30."},
        {"7", "30", "29", "2", "27", DayField, "The alarm day must be a number from 1 to 28."},
        {"7", "30", "5", "12", "2031", YearField,
         "The alarm year must be a number from 2026 to 2030."},
        {"7", "30", "29", "2", "28", -1, nullptr}, // a leap year
        {"23", "59", "30", "4", "2030", -1, nullptr},
        {" 0", "00 ", "31", "12", "26", -1, nullptr},
    };
    for (const Case& c : cases) {
        // Each case needs a table with Wake alone in row 3, as an accepted case leaves a second
        // alarm behind.
        table = TEventTable();
        LoadEventTable(table, TSystem_time());
        Alarm("Wake", 7, 30, {2027, 5, 12});
        currentEvent = 3;
        const std::string what =
            std::string(c.hour) + ":" + c.minute + " " + c.month + "/" + c.day + "/" + c.year;
        mirelo::owl::ClearShownMessageBoxes();
        const int result = Run([&](TAlarm& d) {
            // Indexed by c.told, so the order has to match the values of HourField to YearField.
            // The day half has its place here although no case types into it; it stays "AM" from
            // 7:30.
            TEdit* fields[] = {d.hourEdit.get(), d.minuteEdit.get(), d.designatorEdit.get(),
                               d.dayEdit.get(),  d.monthEdit.get(),  d.yearEdit.get()};
            Type(*d.hourEdit, c.hour);
            Type(*d.minuteEdit, c.minute);
            Type(*d.dayEdit, c.day);
            Type(*d.monthEdit, c.month);
            Type(*d.yearEdit, c.year);
            // Moves the focus away from the fields, so finding it in the wrong field later shows
            // that the dialog put it there.
            d.messageEdit->SetFocus();
            // Set Alarm, then OK.
            for (int button : {509, 515}) {
                // Both buttons must refuse a wrong value by themselves. With good values Set Alarm
                // adds row 4 and the OK after it closes the dialog.
                Click(*d.Control(button));
                if (c.told < 0) continue;
                ASSERT_EQ(mirelo::owl::ShownMessageBoxes().size(), 1u) << what;
                const auto& box = mirelo::owl::ShownMessageBoxes()[0];
                EXPECT_EQ(box.text, c.text) << what;
                EXPECT_EQ(box.caption, "Mirelo") << what;
                TEdit& field = *fields[c.told];
                EXPECT_EQ(static_cast<TControl*>(GetFocus()), &field) << what;
                // The whole text is selected, so the next typing replaces the wrong value. For the
                // empty hour both ends are 0.
                EXPECT_EQ(field.SelectionStart(), 0) << what;
                EXPECT_EQ(field.SelectionEnd(), int(field.GetWindowText().size())) << what;
                EXPECT_EQ(AlarmsInUse(table), 1) << what;
                // Cleared so that the second button's message is counted as 1 again, and so that
                // the check after Run finds nothing left over.
                mirelo::owl::ClearShownMessageBoxes();
            }
            // The refused OK has left the dialog open, so it is closed by Escape, which stores
            // nothing either.
            if (c.told >= 0) d.cancelRequested();
        });
        EXPECT_TRUE(mirelo::owl::ShownMessageBoxes().empty()) << what;
        if (c.told >= 0) {
            EXPECT_EQ(result, IDCANCEL) << what;
            EXPECT_EQ(AlarmsInUse(table), 1) << what;
            EXPECT_EQ(table[3].time.hour, 7) << what;
            EXPECT_EQ(table[3].time.minute, 30) << what;
            EXPECT_EQ(table[3].date, (TClockDate{2027, 5, 12})) << what;
            continue;
        }
        EXPECT_EQ(result, IDOK) << what;
        ASSERT_EQ(AlarmsInUse(table), 2) << what;
        // A year below 100 is taken as of this century: "28" becomes 2028, while "2030" stands as
        // it is.
        const int year = std::atoi(c.year) < 100 ? 2000 + std::atoi(c.year) : std::atoi(c.year);
        // Set Alarm makes a new alarm of the fields; the one they came from keeps its own.
        EXPECT_EQ(table[4].time.hour, std::atoi(c.hour)) << what;
        EXPECT_EQ(table[4].time.minute, std::atoi(c.minute)) << what;
        EXPECT_EQ(table[4].date, (TClockDate{std::int16_t(year), std::int8_t(std::atoi(c.day)),
                                             std::int8_t(std::atoi(c.month))}))
            << what;
        // Set Alarm moved the selection to row 4, so the OK that followed wrote the fields there
        // and not into row 3.
        EXPECT_EQ(table[3].date, (TClockDate{2027, 5, 12})) << what;
    }
}

TEST_F(AlarmDialogTest, SwitchingProgramsAppliesTheFieldsAndReadsTheFolderAgain) {
    Alarm("Wake", 7, 30, {2027, 5, 12}, "late.wav");
    currentEvent = 3;
    Run([&](TAlarm& d) {
        // Opening the dialog checks the selected row's sound against the folder; late.wav does not
        // exist yet, so it was replaced. The next two lines put the name back and then create the
        // file, both before the switch, so that reading the folder again can find it.
        EXPECT_EQ(table[3].wavFile, "<none>"); // not listed at setup
        table[3].wavFile = "late.wav";
        std::ofstream(work_ + "/late.wav") << "x"; // a new recording
        Type(*d.hourEdit, "8");
        // The argument false stands for leaving the program. The typed hour is stored, although
        // neither OK nor Set Alarm was clicked.
        mirelo::owl::ActivateApp(false);
        EXPECT_EQ(table[3].time.hour, 8);
        EXPECT_EQ(Find(*d.fileList, "late.wav"), 3);
        EXPECT_EQ(d.fileList->GetSelIndex(), 3);
        EXPECT_EQ(table[3].wavFile, "late.wav");
    });
}

// Writing the fields back: a row of the table with what is typed, in locales A, B and C.
TEST_F(AlarmDialogTest, ApplyFieldsReadsEachFieldByItsRules) {
    // ApplyFields shows no message and makes do with what it finds, unlike the buttons. An hour or
    // minute out of range leaves the row's value, a day or month out of range becomes today's, a
    // day past the month's end becomes its last, and a year outside 2026 to 2030 becomes 2026.
    // With a 12-hour clock 12 AM is 0 and 1 PM is 13; under locale C, 21 with PM stays 21.
    struct Case {
        const IntlValues* locale;
        const char *hour, *minute, *designator, *day, *month, *year;
        int wantHour, wantMinute, wantDay, wantMonth, wantYear;
    };
    // The row starts at 7:30 on 12 May 2027; today is 22 December 2026.
    const Case cases[] = {
        {&kLocaleA, "12", "30", "AM", "12", "5", "27", 0, 30, 12, 5, 2027},
        {&kLocaleA, "12", "30", "PM", "12", "5", "27", 12, 30, 12, 5, 2027},
        {&kLocaleA, "1", "05", "PM", "12", "5", "27", 13, 5, 12, 5, 2027},
        {&kLocaleA, "1", "05", "pm", "12", "5", "27", 1, 5, 12, 5, 2027}, // exact designator
        {&kLocaleB, "08", "15", "", "12", "5", "27", 8, 15, 12, 5, 2027},
        {&kLocaleC, "21", "30", "PM", "12", "5", "27", 21, 30, 12, 5, 2027},
        {&kLocaleC, "9", "30", "AM", "12", "5", "27", 9, 30, 12, 5, 2027},
        {&kLocaleA, "25", "61", "AM", "12", "5", "27", 7, 30, 12, 5, 2027}, // out of range: kept
        {&kLocaleA, "x", " 7", "AM", "12", "5", "27", 0, 7, 12, 5, 2027},   // no digits: 0
        {&kLocaleA, "7", "30", "AM", "0", "13", "27", 7, 30, 22, 12, 2027}, // today's day, month
        {&kLocaleA, "7", "30", "AM", "31", "2", "27", 7, 30, 28, 2, 2027},  // to the month's end
        // Years: a window of five from this year; short years as a saved date reads them.
        {&kLocaleA, "7", "30", "AM", "12", "5", "26", 7, 30, 12, 5, 2026},
        {&kLocaleA, "7", "30", "AM", "12", "5", "30", 7, 30, 12, 5, 2030},
        {&kLocaleA, "7", "30", "AM", "12", "5", "2030", 7, 30, 12, 5, 2030},
        {&kLocaleA, "7", "30", "AM", "12", "5", "2031", 7, 30, 12, 5, 2026},
        {&kLocaleA, "7", "30", "AM", "12", "5", "25", 7, 30, 12, 5, 2026},
        {&kLocaleA, "7", "30", "AM", "12", "5", "2003", 7, 30, 12, 5, 2026},
        {&kLocaleA, "7", "30", "AM", "12", "5", "03", 7, 30, 12, 5, 2026},
        {&kLocaleA, "7", "30", "AM", "12", "5", "96", 7, 30, 12, 5, 2026},
        {&kLocaleA, "7", "30", "AM", "12", "5", "-27", 7, 30, 12, 5, 2026},
    };
    for (const Case& c : cases) {
        WriteIntl(*c.locale);
        table = TEventTable();
        LoadEventTable(table, TSystem_time());
        // Day 12 of month 5, in the order year, day, month. The row must start from values that
        // differ from today's, so that a kept value can be told from one taken from the clock.
        Alarm("Wake", 7, 30, {2027, 12, 5});
        currentEvent = 3;
        Run([&](TAlarm& d) {
            Type(*d.hourEdit, c.hour);
            Type(*d.minuteEdit, c.minute);
            Type(*d.designatorEdit, c.designator);
            Type(*d.dayEdit, c.day);
            Type(*d.monthEdit, c.month);
            Type(*d.yearEdit, c.year);
            // Called directly, past the range check of OK and Set Alarm, which would refuse some
            // of these values before they were read.
            d.ApplyFields();
        });
        const TSoundEvent& e = table[3];
        const std::string what = std::string(c.hour) + " " + c.minute + " " + c.designator + " " +
                                 c.day + " " + c.month + " " + c.year;
        EXPECT_EQ(e.time.hour, c.wantHour) << what;
        EXPECT_EQ(e.time.minute, c.wantMinute) << what;
        // The casts are needed because braces do not allow an int variable to be narrowed to the
        // smaller types of the date.
        EXPECT_EQ(e.date, (TClockDate{std::int16_t(c.wantYear), std::int8_t(c.wantDay),
                                      std::int8_t(c.wantMonth)}))
            << what;
    }
}

TEST_F(AlarmDialogTest, ShownTimesApplyBackUnchanged) {
    // A time is shown and then read back with no typing in between. The awkward ones are 0:30,
    // shown as 12 AM, and 21:30 under locale C, shown as 21 with PM, which must not gain another
    // 12 hours.
    struct Case {
        const IntlValues* locale;
        int hour, minute;
        V shown; // hour, minute, designator
    };
    // Tamil's afternoon is 8 characters, 24 bytes: the field holds it whole.
    const IntlValues tamil{"0",
                           "0",
                           "\u0bae\u0bc1\u0bb1\u0bcd\u0baa\u0b95\u0bb2\u0bcd",
                           "\u0baa\u0bbf\u0bb1\u0bcd\u0baa\u0b95\u0bb2\u0bcd",
                           "/",
                           ":",
                           "d/M/yy"};
    const Case cases[] = {
        {&kLocaleA, 0, 30, {"12", "30", "AM"}},
        {&kLocaleA, 12, 30, {"12", "30", "PM"}},
        {&kLocaleA, 13, 5, {"1", "05", "PM"}},
        {&kLocaleB, 8, 15, {"08", "15", ""}},
        {&kLocaleC, 21, 30, {"21", "30", "PM"}},
        {&tamil, 13, 5, {"1", "05", "\u0baa\u0bbf\u0bb1\u0bcd\u0baa\u0b95\u0bb2\u0bcd"}},
    };
    for (const Case& c : cases) {
        WriteIntl(*c.locale);
        table = TEventTable();
        LoadEventTable(table, TSystem_time());
        Alarm("Wake", c.hour, c.minute, {2027, 12, 5});
        currentEvent = 3;
        Run([&](TAlarm& d) {
            const V texts = FieldTexts(d);
            EXPECT_EQ(V(texts.begin(), texts.begin() + 3), c.shown) << c.hour;
            // The day half is matched exactly, so a Tamil text cut short on its way through the
            // field would not count as afternoon, and 13:05 would come back as 1:05.
            d.ApplyFields();
        });
        EXPECT_EQ(table[3].time.hour, c.hour);
        EXPECT_EQ(table[3].time.minute, c.minute);
        EXPECT_EQ(table[3].date, (TClockDate{2027, 12, 5}));
    }
}

TEST_F(AlarmDialogTest, SpinsStepTheFocusedFieldAndWrapWithoutCarrying) {
    // A step changes one part of the time or date and wraps at its ends: 23 up gives 0 on the same
    // day, and minute 59 up gives 0 in the same hour. The day half moves the hour by 12, so 7
    // becomes 19. A stored year outside the window, 1995, steps down to its last year, 2030.
    struct Case {
        int field; // AlarmField; AllFields stands for the message field
        UINT code;
        int hour, minute, day, month, year; // before
        int wantHour, wantMinute, wantDay, wantMonth, wantYear;
        V shown; // hour, minute, day half, day, month, year
    };
    // "77" is typed into the focused field first: a spin starts from the stored value, and only
    // what it shows again replaces the typing.
    const Case cases[] = {
        {HourField,
         SB_LINEUP,
         23,
         10,
         5,
         6,
         2027,
         0,
         10,
         5,
         6,
         2027,
         {"12", "10", "AM", "5", "6", "27"}},
        {HourField,
         SB_LINEDOWN,
         0,
         10,
         5,
         6,
         2027,
         23,
         10,
         5,
         6,
         2027,
         {"11", "10", "PM", "5", "6", "27"}},
        {HourField,
         SB_ENDSCROLL,
         9,
         10,
         5,
         6,
         2027,
         9,
         10,
         5,
         6,
         2027,
         {"9", "10", "AM", "5", "6", "27"}},
        {MinuteField,
         SB_LINEUP,
         9,
         59,
         5,
         6,
         2027,
         9,
         0,
         5,
         6,
         2027,
         {"9", "00", "AM", "5", "6", "27"}},
        {MinuteField,
         SB_LINEDOWN,
         9,
         0,
         5,
         6,
         2027,
         9,
         59,
         5,
         6,
         2027,
         {"9", "59", "AM", "5", "6", "27"}},
        {DesignatorField,
         SB_LINEUP,
         7,
         0,
         5,
         6,
         2027,
         19,
         0,
         5,
         6,
         2027,
         {"7", "00", "PM", "5", "6", "27"}},
        {DesignatorField,
         SB_LINEDOWN,
         19,
         0,
         5,
         6,
         2027,
         7,
         0,
         5,
         6,
         2027,
         {"7", "00", "AM", "5", "6", "27"}},
        {DesignatorField,
         SB_ENDSCROLL,
         7,
         0,
         5,
         6,
         2027,
         7,
         0,
         5,
         6,
         2027,
         {"7", "00", "77", "5", "6", "27"}},
        {DayField,
         SB_LINEUP,
         9,
         10,
         31,
         5,
         2027,
         9,
         10,
         1,
         5,
         2027,
         {"9", "10", "AM", "1", "5", "27"}},
        {DayField,
         SB_LINEDOWN,
         9,
         10,
         1,
         5,
         2027,
         9,
         10,
         31,
         5,
         2027,
         {"9", "10", "AM", "31", "5", "27"}},
        {MonthField,
         SB_LINEUP,
         9,
         10,
         5,
         12,
         2027,
         9,
         10,
         5,
         1,
         2027,
         {"9", "10", "AM", "5", "1", "27"}},
        {MonthField,
         SB_LINEDOWN,
         9,
         10,
         5,
         1,
         2027,
         9,
         10,
         5,
         12,
         2027,
         {"9", "10", "AM", "5", "12", "27"}},
        // The years wrap within the five from this one.
        {YearField,
         SB_LINEUP,
         9,
         10,
         5,
         6,
         2026,
         9,
         10,
         5,
         6,
         2027,
         {"9", "10", "AM", "5", "6", "27"}},
        {YearField,
         SB_LINEUP,
         9,
         10,
         5,
         6,
         2030,
         9,
         10,
         5,
         6,
         2026,
         {"9", "10", "AM", "5", "6", "26"}},
        {YearField,
         SB_LINEDOWN,
         9,
         10,
         5,
         6,
         2026,
         9,
         10,
         5,
         6,
         2030,
         {"9", "10", "AM", "5", "6", "30"}},
        {YearField,
         SB_LINEDOWN,
         9,
         10,
         5,
         6,
         1995,
         9,
         10,
         5,
         6,
         2030,
         {"9", "10", "AM", "5", "6", "30"}},
        {AllFields,
         SB_LINEUP,
         9,
         10,
         5,
         6,
         2027,
         9,
         10,
         5,
         6,
         2027,
         {"9", "10", "AM", "5", "6", "27"}},
    };
    for (const Case& c : cases) {
        table = TEventTable();
        LoadEventTable(table, TSystem_time());
        Alarm("Wake", c.hour, c.minute,
              {std::int16_t(c.year), std::int8_t(c.day), std::int8_t(c.month)});
        currentEvent = 3;
        const std::string what = std::to_string(c.field) + " code " + std::to_string(c.code);
        Run([&](TAlarm& d) {
            // Indexed by c.field, so the order has to follow the AlarmField values; the message
            // field stands last, at the place of AllFields.
            TEdit* fields[] = {d.hourEdit.get(),   d.minuteEdit.get(), d.designatorEdit.get(),
                               d.dayEdit.get(),    d.monthEdit.get(),  d.yearEdit.get(),
                               d.messageEdit.get()};
            TEdit& focus = *fields[c.field];
            focus.SetFocus();
            // Must not reach the row. SB_ENDSCROLL steps nothing, yet it shows the stored hour 9
            // again over this text, while in the day half the 77 stays.
            Type(focus, "77");
            d.timeSpin->userScrolled(c.code);
            // Both spins get the same code, and the one that does not belong to the focused field
            // must do nothing. If both moved the hour, 23 would end at 1 and not at 0.
            d.dateSpin->userScrolled(c.code);
            // The end of the scroll, sent to both spins after the step. It must not step again.
            d.timeSpin->userScrolled(SB_ENDSCROLL);
            d.dateSpin->userScrolled(SB_ENDSCROLL);
            EXPECT_EQ(FieldTexts(d), c.shown) << what;
            // Outside the fields nothing is shown again: the typed message stays.
            EXPECT_EQ(d.messageEdit->GetWindowText(), c.field == AllFields ? "77" : "Wake") << what;
        });
        const TSoundEvent& e = table[3];
        EXPECT_EQ(e.time.hour, c.wantHour) << what;
        EXPECT_EQ(e.time.minute, c.wantMinute) << what;
        EXPECT_EQ(e.date, (TClockDate{std::int16_t(c.wantYear), std::int8_t(c.wantDay),
                                      std::int8_t(c.wantMonth)}))
            << what;
    }
}

TEST_F(AlarmDialogTest, TheDateFieldsFollowTheLocalesOrderInTheirSlots) {
    struct Case {
        IntlValues locale;
        V shown; // the texts in slots date 1, 2 and 3
    };
    // Here the locales are held by value, as they are made for this test. Together they cover the
    // three orders of day, month and year, and with the long picture a year of four digits and a
    // month of two.
    const Case cases[] = {
        {{"0", "0", "AM", "PM", "/", ":", "M/d/yy"}, {"3", "5", "28"}},
        {{"1", "1", "", "", ".", ".", "d.M.yy"}, {"5", "3", "28"}},
        {{"1", "1", "", "", "-", ":", "yyyy-MM-dd"}, {"2028", "03", "5"}}, // cut to yyyy-MM-d
    };
    for (const Case& c : cases) {
        WriteIntl(c.locale);
        table = TEventTable();
        LoadEventTable(table, TSystem_time());
        // Day 5 of month 3: the two differ, so fields put in each other's slots would show.
        Alarm("Wake", 7, 30, {2028, 5, 3});
        currentEvent = 3;
        Run([&](TAlarm& d) {
            // The placeholders keep the places of the template: 3 to 5 are the date slots from
            // left to right, and 7 and 8 the separators between them. The fields are moved, so
            // their places are checked against these.
            const RECT date1 = d.placeholders[3]->Place(), date2 = d.placeholders[4]->Place(),
                       date3 = d.placeholders[5]->Place(), sep1 = d.placeholders[7]->Place(),
                       sep2 = d.placeholders[8]->Place();
            // One row for each value of dateOrder: month first, day first, year first. The rows
            // have to stay in the order of those values.
            TEdit* byOrder[3][3] = {{d.monthEdit.get(), d.dayEdit.get(), d.yearEdit.get()},
                                    {d.dayEdit.get(), d.monthEdit.get(), d.yearEdit.get()},
                                    {d.yearEdit.get(), d.monthEdit.get(), d.dayEdit.get()}};
            TEdit** slots = byOrder[d.timeFormat->dateOrder];
            EXPECT_EQ((V{slots[0]->GetWindowText(), slots[1]->GetWindowText(),
                         slots[2]->GetWindowText()}),
                      c.shown);
            EXPECT_EQ(d.dateSeparator1->GetWindowText(), c.locale.sDate);
            EXPECT_EQ(d.dateSeparator2->GetWindowText(), c.locale.sDate);
            // ES_LEFT is 0 and has no bit to test, so both alignment bits are masked out and the
            // rest compared. The outer fields lean towards the middle one: right, centre, left.
            const DWORD align = ES_CENTER | ES_RIGHT;
            EXPECT_EQ(slots[0]->Attr.Style & align, ES_RIGHT);
            EXPECT_EQ(slots[1]->Attr.Style & align, ES_CENTER);
            EXPECT_EQ(slots[2]->Attr.Style & align, ES_LEFT);
            EXPECT_TRUE(slots[0]->Attr.Style & ES_MULTILINE);
            EXPECT_FALSE(slots[0]->Attr.Style & WS_BORDER);
            if (d.timeFormat->dateOrder != TSystem_time::YearMonthDay) {
                EXPECT_EQ(slots[0]->Place(), date1);
                EXPECT_EQ(slots[1]->Place(), date2);
                EXPECT_EQ(slots[2]->Place(), date3);
                EXPECT_EQ(d.dateSeparator1->Place(), sep1);
                EXPECT_EQ(d.dateSeparator2->Place(), sep2);
            } else {
                // The wide year first; the rest moves right by the difference of the widths.
                const int k = (date3.right - date3.left) - (date1.right - date1.left);
                // With a first slot 20 wide and a third one 34 wide, k is 14. The year takes the
                // 34 from the left edge, the month and both separators move right by 14, and the
                // day gets 20, ending at the old right edge. The gaps and the outer edges stay as
                // they were.
                EXPECT_EQ(d.yearEdit->Place(),
                          (RECT{date1.left, date1.top, date1.left + date3.right - date3.left,
                                date1.top + date3.bottom - date3.top}));
                EXPECT_EQ(d.monthEdit->Place(),
                          (RECT{date2.left + k, date2.top, date2.right + k, date2.bottom}));
                EXPECT_EQ(d.dateSeparator1->Place(),
                          (RECT{sep1.left + k, sep1.top, sep1.right + k, sep1.bottom}));
                EXPECT_EQ(d.dateSeparator2->Place(),
                          (RECT{sep2.left + k, sep2.top, sep2.right + k, sep2.bottom}));
                EXPECT_EQ(d.dayEdit->Place(), (RECT{date3.right - (date1.right - date1.left),
                                                    date3.top, date3.right, date3.bottom}));
            }
            // Reads the fields back from their moved places. Both "28" and "2028" have to give
            // 2028, and day and month may not change places.
            d.ApplyFields();
        });
        EXPECT_EQ(table[3].date, (TClockDate{2028, 5, 3})) << c.locale.sShortDate;
    }
}

} // namespace

namespace {

// A sound that is not listed in the folder but that the clock still finds plays as it is: the
// dialog keeps it rather than set it to "<none>", which would lose the user's choice.
TEST_F(AlarmDialogTest, ASoundFoundOutsideTheListedFolderIsKept) {
    const std::string kept = work_ + "/my-sounds/other.wav";
    Alarm("Path", 7, 30, {2027, 5, 12}, kept.c_str());
    // This file is never created, in contrast to other.wav, which SetUp puts into the same folder.
    Alarm("Gone", 8, 0, {2027, 5, 12}, (work_ + "/my-sounds/gone.wav").c_str());
    Run([&](TAlarm& d) {
        d.eventList->userSelected(3);
        EXPECT_EQ(table[3].wavFile, kept);
        EXPECT_EQ(d.fileList->GetSelIndex(), LB_ERR);
        // Reading another folder checks the selected row's sound again, and a full path is still
        // found from there.
        d.fileList->userDoubleClicked(Find(*d.fileList, "[quiet]"));
        EXPECT_EQ(table[3].wavFile, kept);
        d.eventList->userSelected(4);
        EXPECT_EQ(table[4].wavFile, "<none>"); // found nowhere: nothing to keep
        EXPECT_EQ(d.fileList->GetSelIndex(), 0);
    });
}

} // namespace
