// The alarm time and date fields: six borderless edits made at setup over the template's hidden
// layout slots, in the locale's date order, and the two spins beside them.
#include "sound/AlarmDialog.h"
#include "sound/AlarmDialogIds.h"

#include "platform/owl/MessageBox.h"
#include "timefmt/SystemTime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Indices into `placeholders`.
enum Slot : std::size_t {
    // Follows the order of `kSlotIds`, from which the constructor fills the array: a change to one
    // must be made in the other, or a field is placed over the wrong slot.
    Time1,
    Time2,
    Time3,
    Date1,
    Date2,
    Date3,
    // The labels start at index 6, the constructor's `kSlotEdits`: a slot below it is wrapped as
    // an edit, the others as statics.
    TimeSeparatorSlot,
    DateSeparator1Slot,
    DateSeparator2Slot,
};

using namespace alarm_dialog;

// Text limits, terminator included. The designator holds a locale value, which keeps nine
// characters of any width.
constexpr UINT kNumberLimit = 3;
// Four digits and the terminator.
constexpr UINT kYearLimit = 5;
constexpr UINT kDesignatorLimit = TSystem_time::LocaleTextSize;

enum class Align { Left, Centre, Right };

// Client coordinates with a width and a height, as the controls' constructors take them, where a
// RECT holds its right and bottom edges.
struct Box {
    int x, y, w, h;
};

// A slot's place on the dialog's client area.
Box SlotBox(const TDialog& dialog, const TControl& slot) {
    // The window rectangle is in screen coordinates. Both corners are converted, and the size is
    // their difference.
    const RECT r = slot.GetWindowRect();
    const POINT tl = dialog.ScreenToClient({r.left, r.top});
    const POINT br = dialog.ScreenToClient({r.right, r.bottom});
    return {tl.x, tl.y, br.x - tl.x, br.y - tl.y};
}

// Makes one edit and hands its ownership to the caller. The style must be settled between
// construction and Create, which makes the control from `Attr`.
std::unique_ptr<TEdit> MakeField(TDialog* dialog, int id, const char* text, Box b, UINT limit,
                                 Align align, const char* name) {
    auto edit = std::make_unique<TEdit>(dialog, id, text, b.x, b.y, b.w, b.h, limit, true);
    // Single-line edits cannot align their text: the fields are multiline ones without border.
    edit->Attr.Style &= ~(WS_BORDER | ES_CENTER | ES_RIGHT);
    // Left alignment is the absence of the other two bits, so Align::Left adds nothing to the
    // style cleared above.
    edit->Attr.Style |= align == Align::Right ? ES_RIGHT : align == Align::Centre ? ES_CENTER : 0;
    edit->SetAccessibleName(name);
    edit->Create();
    return edit;
}

std::unique_ptr<TStatic> MakeSeparator(TDialog* dialog, int id, const char* text, Box b) {
    auto label = std::make_unique<TStatic>(dialog, id, text, b.x, b.y, b.w, b.h);
    label->Create();
    return label;
}

// Replaces the whole text: 0 to -1 selects all of it and Insert writes over the selection. An
// empty text therefore clears the field.
void SetFieldText(TEdit& field, const char* text) {
    field.SetSelection(0, -1);
    field.Insert(text);
}

// The decimal prefix of a field's text: blanks, a sign, digits; 0 without digits.
int FieldNumber(const TEdit& field, int bytes) {
    char text[TSystem_time::LocaleTextSize];
    // The callers pass a text limit as `bytes`; `bytes + 1` must not exceed the size of `text`.
    field.GetLine(text, bytes + 1, 0);
    // Lenient on purpose of its use in ApplyFields: "7x" gives 7, and an empty field gives 0,
    // which is a valid hour or minute but no valid month or day.
    const long n = std::strtol(text, nullptr, 10);
    // Keeps the result within 16 bits. A number too long for strtol comes back as its largest or
    // smallest long and is cut here as well.
    return n < -32768 ? -32768 : n > 32767 ? 32767 : int(n);
}

// A field's whole text as a number: blanks around an optional sign and digits, nothing else.
bool WholeNumber(const TEdit& field, int& value) {
    char text[TSystem_time::LocaleTextSize];
    field.GetLine(text, sizeof text, 0);
    const char* p = text;
    while (*p == ' ')
        ++p;
    const char* start = p;
    // A digit must follow the sign directly, so an empty field, a lone "+" and "+ 5" are all
    // refused. On refusal `value` is left untouched.
    if (*p == '-' || *p == '+') ++p;
    if (*p < '0' || *p > '9') return false;
    char* end = nullptr;
    // Parsing starts at the sign, not after it, so that "-5" gives -5 and fails the caller's range
    // check.
    const long n = std::strtol(start, &end, 10);
    while (*end == ' ')
        ++end;
    // Anything but blanks after the digits is refused: "12 " passes, "12a" does not.
    if (*end != '\0') return false;
    value = n < -32768 ? -32768 : n > 32767 ? 32767 : int(n);
    return true;
}

// The month must be from 1 to 12, since it indexes the table; both callers make sure of that
// first. February has 29 days in 2024 and 2000, but 28 in 2100.
int DaysInMonth(int month, int year) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// A year typed with one or two digits, read as a saved date's short year is read.
int FullYear(const TSystem_time& format, int year) {
    char text[32];
    // Day and month are both 1, so their order does not matter; only the year's place in the text
    // depends on the locale.
    if (format.dateOrder == TSystem_time::YearMonthDay)
        std::snprintf(text, sizeof text, "%d/1/1", year);
    else
        std::snprintf(text, sizeof text, "1/1/%d", year);
    TClockDate date{};
    format.ParseDate(text, date);
    return date.year;
}

// Jumps to the opposite end instead of carrying the excess over, which is exact for steps of one:
// in 0 to 23, 24 gives 0 and -1 gives 23.
std::int16_t Wrap(int value, int low, int high) {
    if (value > high) return std::int16_t(low);
    if (value < low) return std::int16_t(high);
    return std::int16_t(value);
}

// The spins' step: the upper arrow adds one, the lower takes one away, any other code (the end
// of a click among them) shows the field again as it is.
int Step(UINT code) {
    return code == SB_LINEUP ? 1 : code == SB_LINEDOWN ? -1 : 0;
}

} // namespace

std::int16_t WrapHour(std::int16_t hour) {
    return Wrap(hour, 0, 23);
}
std::int16_t WrapMinute(std::int16_t minute) {
    return Wrap(minute, 0, 59);
}
// The month is not known here, so the spin can reach 31 in a 30-day month. ApplyFields cuts such a
// day to the month's last, and CheckFields reports it.
std::int16_t WrapDay(std::int16_t day) {
    return Wrap(day, 1, 31);
}
std::int16_t WrapMonth(std::int16_t month) {
    return Wrap(month, 1, 12);
}
// With a first year of 2024 the range is 2024 to 2028: 2029 goes back to 2024, and 2023 goes to
// 2028.
std::int16_t WrapYear(std::int16_t year, std::int16_t firstYear) {
    return Wrap(year, firstYear, firstYear + YearWindow - 1);
}

// SetupWindow calls this after bringing `currentEvent` into the table's range, which Row() relies
// on, and before ShowFields and SelectEvent, which use the edits made here.
void TAlarm::BuildFields() {
    const TSoundEvent& row = Row();
    const TSystem_time& f = *timeFormat;
    auto slot = [&](Slot s) { return SlotBox(*this, *placeholders[s]); };
    char text[TSystem_time::LocaleTextSize];

    f.FormatDesignator(row.time.hour, text, sizeof text);
    designatorEdit = MakeField(this, IdDesignator, text, slot(Time3), kDesignatorLimit, Align::Left,
                               "Alarm day half");
    std::snprintf(text, sizeof text, "%02d", row.time.minute);
    minuteEdit =
        MakeField(this, IdMinute, text, slot(Time2), kNumberLimit, Align::Centre, "Alarm minute");
    timeSeparator = MakeSeparator(this, IdTimeSeparator, f.sTime, slot(TimeSeparatorSlot));
    f.FormatHour(row.time.hour, text, sizeof text);
    hourEdit = MakeField(this, IdHour, text, slot(Time1), kNumberLimit, Align::Right, "Alarm hour");

    char month[TSystem_time::NumberTextSize], day[TSystem_time::NumberTextSize],
        year[TSystem_time::NumberTextSize];
    f.FormatMonth(row.date.month, month);
    f.FormatDay(row.date.day, day);
    f.FormatYear(row.date.year, year);
    // Position and alignment depend on the date order, the rest does not. The first field of the
    // date is aligned right, the middle one centred and the last one left, so that the texts sit
    // close to the separators.
    auto makeMonth = [&](Box b, Align a) {
        monthEdit = MakeField(this, IdMonth, month, b, kNumberLimit, a, "Alarm month");
    };
    auto makeDay = [&](Box b, Align a) {
        dayEdit = MakeField(this, IdDay, day, b, kNumberLimit, a, "Alarm day");
    };
    auto makeYear = [&](Box b) {
        yearEdit = MakeField(this, IdYear, year, b, kYearLimit, Align::Left, "Alarm year");
    };
    if (f.dateOrder == TSystem_time::YearMonthDay) {
        // The wide year comes first: the rest of the group moves right by the difference.
        const Box first = slot(Date1), last = slot(Date3);
        // The extra width of the year's slot. With a first slot 20 wide and a last one 36 wide,
        // the fields between them move right by 16.
        const int k = last.w - first.w;
        auto shifted = [&](Slot s) {
            Box b = slot(s);
            b.x += k;
            return b;
        };
        // Takes the place of the first slot but the size of the last, which is the one wide enough
        // for a year.
        yearEdit = MakeField(this, IdYear, year, {first.x, first.y, last.w, last.h}, kYearLimit,
                             Align::Right, "Alarm year");
        dateSeparator1 =
            MakeSeparator(this, IdDateSeparator1, f.sDate, shifted(DateSeparator1Slot));
        makeMonth(shifted(Date2), Align::Centre);
        dateSeparator2 =
            MakeSeparator(this, IdDateSeparator2, f.sDate, shifted(DateSeparator2Slot));
        // The day gets the narrow width and ends where the last slot ends: a slot at 150, 36 wide,
        // gives a day at 166, 20 wide, and both end at 186.
        makeDay({last.x + last.w - first.w, last.y, first.w, last.h}, Align::Left);
    } else {
        // Any order other than year first or day first is laid out with the month first.
        const bool dayFirst = f.dateOrder == TSystem_time::DayMonthYear;
        if (dayFirst)
            makeDay(slot(Date1), Align::Right);
        else
            makeMonth(slot(Date1), Align::Right);
        dateSeparator1 = MakeSeparator(this, IdDateSeparator1, f.sDate, slot(DateSeparator1Slot));
        if (dayFirst)
            makeMonth(slot(Date2), Align::Centre);
        else
            makeDay(slot(Date2), Align::Centre);
        dateSeparator2 = MakeSeparator(this, IdDateSeparator2, f.sDate, slot(DateSeparator2Slot));
        makeYear(slot(Date3));
    }

    // Tab goes through the fields as they stand, left to right, after the template's controls.
    TEdit* const dates[3][3] = {{monthEdit.get(), dayEdit.get(), yearEdit.get()},
                                {dayEdit.get(), monthEdit.get(), yearEdit.get()},
                                {yearEdit.get(), monthEdit.get(), dayEdit.get()}};
    // The rows above are chosen by the number of `dateOrder`: 0 is month first, 1 day first, 2
    // year first. The clamp keeps any other number inside the table.
    const int order = std::clamp(int(f.dateOrder), 0, 2);
    // Each field goes to the bottom in turn, below the one before it, so the list's order becomes
    // the Tab order whatever order the edits were created in. The flags make the zero position and
    // size be ignored.
    for (TEdit* field : {hourEdit.get(), minuteEdit.get(), designatorEdit.get(), dates[order][0],
                         dates[order][1], dates[order][2]})
        field->SetWindowPos(HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void TAlarm::ShowFields(int which) {
    // Indexed by AlarmField, so the day stands before the month here, whatever the locale shows
    // first.
    TEdit* const fields[] = {hourEdit.get(), minuteEdit.get(), designatorEdit.get(),
                             dayEdit.get(),  monthEdit.get(),  yearEdit.get()};
    // A chime has no time, date or message to edit: everything is cleared, whichever field was
    // asked for. The test uses `currentEvent`, so callers update it before they call.
    if (currentEvent <= SecondChimeRow) {
        for (TEdit* field : fields)
            SetFieldText(*field, "");
        SetFieldText(*messageEdit, "");
        return;
    }
    const TSoundEvent& row = Row();
    const TSystem_time& f = *timeFormat;
    char text[TSystem_time::LocaleTextSize];
    for (int field = HourField; field < AllFields; ++field) {
        if (which != AllFields && which != field) continue;
        switch (field) {
        case HourField:
            f.FormatHour(row.time.hour, text, sizeof text);
            break;
        case MinuteField:
            std::snprintf(text, sizeof text, "%02d", row.time.minute);
            break;
        case DesignatorField:
            f.FormatDesignator(row.time.hour, text, sizeof text);
            break;
        case DayField:
            f.FormatDay(row.date.day, text, sizeof text);
            break;
        case MonthField:
            f.FormatMonth(row.date.month, text, sizeof text);
            break;
        default:
            f.FormatYear(row.date.year, text, sizeof text);
            break;
        }
        SetFieldText(*fields[field], text);
    }
    SetFieldText(*messageEdit, row.name);
}

// Writes the fields into row `currentEvent`, so SelectEvent calls it before moving to the newly
// selected row. An hour or minute out of range leaves the row's value alone; a month, day or year
// out of range becomes today's.
void TAlarm::ApplyFields() {
    TClockDate today;
    GetClockDate(today);
    TSoundEvent& row = Row();
    const TSystem_time& f = *timeFormat;

    int hour = FieldNumber(*hourEdit, kNumberLimit);
    if (hour >= 0 && hour <= 23) {
        char designator[kDesignatorLimit];
        designatorEdit->GetLine(designator, sizeof designator, 0);
        const bool pm = std::strcmp(designator, f.s2359) == 0;
        // With the afternoon designator 3 becomes 15, while 12 and 15 stay. Where the locale's
        // designators are empty, the empty field equals `s2359` too; without the test for an empty
        // one, 3 would become 15 there.
        if (pm && f.s2359[0] != '\0' && hour < 12)
            hour += 12;
        else if (f.twelveHour == 1 && !pm && hour == 12)
            hour = 0;
        row.time.hour = std::uint8_t(hour);
    }
    const int minute = FieldNumber(*minuteEdit, kNumberLimit);
    if (minute >= 0 && minute <= 59) row.time.minute = std::uint8_t(minute);
    const int month = FieldNumber(*monthEdit, kNumberLimit);
    row.date.month = std::int8_t(month >= 1 && month <= 12 ? month : today.month);
    const int day = FieldNumber(*dayEdit, kNumberLimit);
    row.date.day = std::int8_t(day >= 1 && day <= 31 ? day : today.day);
    int year = FieldNumber(*yearEdit, kYearLimit);
    // Short years are completed before the window is tested, as they would otherwise all fall
    // outside it.
    if (year >= 0 && year < 100) year = FullYear(f, year);
    const bool inWindow = year >= today.year && year < today.year + YearWindow;
    // Month and year must be final before the day is cut below: day 31 with month 2 of 2025 is
    // stored as 28.
    row.date.year = std::int16_t(inWindow ? year : today.year);
    // A date that does not exist would never ring: the day stops at its month's last.
    row.date.day =
        std::int8_t(std::min<int>(row.date.day, DaysInMonth(row.date.month, row.date.year)));
}

// The strict counterpart of ApplyFields: it only reads the fields and leaves the row alone.
// CmSetAlarm and CmOkClicked call it first and give up when it returns false.
bool TAlarm::CheckFields() {
    // A chime's fields are empty and unused.
    if (ChimeSelected()) return true;
    TClockDate today;
    GetClockDate(today);
    int hour = 0, minute = 0, month = 0, day = 0, year = 0;
    const bool hourOk = WholeNumber(*hourEdit, hour) && hour >= 0 && hour <= 23;
    const bool minuteOk = WholeNumber(*minuteEdit, minute) && minute >= 0 && minute <= 59;
    const bool monthOk = WholeNumber(*monthEdit, month) && month >= 1 && month <= 12;
    // Negative years are refused here, so that FullYear is given only 0 to 99.
    bool yearOk = WholeNumber(*yearEdit, year) && year >= 0;
    if (yearOk && year < 100) year = FullYear(*timeFormat, year);
    yearOk = yearOk && year >= today.year && year < today.year + YearWindow;
    // The day is held against its month once month and year are known.
    const int lastDay = monthOk && yearOk ? DaysInMonth(month, year) : 31;
    // When month or year is wrong, 31 serves as a loose limit. Those two are reported before the
    // day, so a message about the day names the real last day of its month.
    const bool dayOk = WholeNumber(*dayEdit, day) && day >= 1 && day <= lastDay;

    char text[128];
    TEdit* field = nullptr;
    if (!hourOk) {
        field = hourEdit.get();
        std::snprintf(text, sizeof text, "The alarm hour must be a number from 0 to 23.");
    } else if (!minuteOk) {
        field = minuteEdit.get();
        std::snprintf(text, sizeof text, "The alarm minute must be a number from 0 to 59.");
    } else if (!monthOk) {
        field = monthEdit.get();
        std::snprintf(text, sizeof text, "The alarm month must be a number from 1 to 12.");
    } else if (!yearOk) {
        field = yearEdit.get();
        std::snprintf(text, sizeof text, "The alarm year must be a number from %d to %d.",
                      today.year, today.year + YearWindow - 1);
    } else if (!dayOk) {
        field = dayEdit.get();
        std::snprintf(text, sizeof text, "The alarm day must be a number from 1 to %d.", lastDay);
    } else {
        return true;
    }
    // The application has no name of its own: the box is titled as the desktop names the clock.
    MessageBox(GetHandle(), text, "Mirelo", MB_OK);
    // Done after the message box, with the text selected, so that typing replaces the wrong value
    // at once.
    field->SetFocus();
    field->SetSelection(0, -1);
    return false;
}

void TAlarm::EnableFields() {
    const bool alarm = !ChimeSelected();
    for (TEdit* field :
         {hourEdit.get(), minuteEdit.get(), dayEdit.get(), monthEdit.get(), yearEdit.get()})
        field->EnableWindow(alarm);
    // A locale without day halves leaves nothing to type there.
    const TSystem_time& f = *timeFormat;
    // One designator that is not empty is enough to keep the field in use.
    designatorEdit->EnableWindow(alarm && (f.s1159[0] != '\0' || f.s2359[0] != '\0'));
}

void TAlarm::EvTimeSpin(UINT code) {
    const int d = Step(code);
    TSoundEvent& row = Row();
    // One spin serves three fields and changes the one that has the focus; with the focus
    // elsewhere the row stays as it is.
    const HWND focus = GetFocus();
    if (focus == hourEdit.get()) {
        // The sum is wrapped while still signed: 0 - 1 is -1 and gives 23. Narrowed to eight bits
        // first it would be 255 and give 0.
        row.time.hour = std::uint8_t(WrapHour(std::int16_t(row.time.hour + d)));
        ShowFields(HourField);
    } else if (focus == minuteEdit.get()) {
        // The hour does not carry.
        row.time.minute = std::uint8_t(WrapMinute(std::int16_t(row.time.minute + d)));
        ShowFields(MinuteField);
    } else if (focus == designatorEdit.get() && (code == SB_LINEUP || code == SB_LINEDOWN)) {
        // Either arrow switches the day half: 15 becomes 3, and 3 becomes 15. Other codes are kept
        // out by the condition, or the end of a click would switch it back.
        row.time.hour = std::uint8_t(row.time.hour >= 12 ? row.time.hour - 12 : row.time.hour + 12);
        ShowFields(HourField);
    } else {
        return;
    }
    // A new hour may lie in the other half of the day, as from 11 to 12, so the designator is
    // shown again.
    ShowFields(DesignatorField);
}

void TAlarm::EvDateSpin(UINT code) {
    const int d = Step(code);
    TSoundEvent& row = Row();
    const HWND focus = GetFocus();
    if (focus == dayEdit.get()) {
        // Neither the day nor the month carries: after 31 comes 1 in the same month, and after 12
        // comes 1 in the same year.
        row.date.day = std::int8_t(WrapDay(std::int16_t(row.date.day + d)));
        ShowFields(DayField);
    } else if (focus == monthEdit.get()) {
        row.date.month = std::int8_t(WrapMonth(std::int16_t(row.date.month + d)));
        ShowFields(MonthField);
    } else if (focus == yearEdit.get()) {
        TClockDate today;
        GetClockDate(today);
        // The window starts at the current year, read anew at each step: in 2024, one up from 2028
        // gives 2024 and one down from 2024 gives 2028.
        row.date.year = std::int16_t(WrapYear(std::int16_t(row.date.year + d), today.year));
        ShowFields(YearField);
    }
}
