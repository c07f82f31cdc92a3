// TAlarm, the "Sound Settings" dialog: each chime's and alarm's sound, on and off, alarms added,
// named, timed and deleted, a sound tried, the sound recorder started. It edits the main
// window's event table in place, so every change is in force at the next tick, whichever way
// the dialog is closed.
#pragma once

#include "platform/owl/Controls.h"
#include "platform/owl/Dialog.h"
#include "sound/SoundEvent.h"

#include <array>
#include <cstdint>
#include <memory>

class TSystem_time;

// The row of the event table selected in the dialog, kept from one opening to the next.
extern std::int16_t currentEvent;

// The fields ShowFields writes.
enum AlarmField : int {
    HourField = 0,
    MinuteField = 1,
    DesignatorField = 2,
    DayField = 3,
    MonthField = 4,
    YearField = 5,
    AllFields = 6,
};

// The spins' ranges. A year moves within the five years that start at firstYear.
constexpr int YearWindow = 5;
std::int16_t WrapHour(std::int16_t hour);
std::int16_t WrapMinute(std::int16_t minute);
std::int16_t WrapDay(std::int16_t day);
std::int16_t WrapMonth(std::int16_t month);
std::int16_t WrapYear(std::int16_t year, std::int16_t firstYear);

class TAlarm : public TDialog {
  public:
    TAlarm(TWindow* parent, TEventTable* events, LPCSTR resourceId, TSystem_time* timeFormat);
    ~TAlarm() override;

    // The alarm time and date fields, on row currentEvent.
    void BuildFields();
    void ShowFields(int which);
    void ApplyFields();
    // Tells the first field whose text is no value it may hold (a day past its month's end
    // included), gives it the focus with its text selected, and returns false.
    bool CheckFields();
    void EnableFields();

    void SelectEvent();
    void SelectSound();
    void RefreshFiles();

    // Handlers.
    void CmAlarmPart();
    void CmDeleteAlarm();
    void CmTest();
    void CmRecord();
    void CmSetAlarm();
    void CmEnableEvent();
    void CmOkClicked();
    void CmHelp();
    void FileDoubleClicked();
    void FileSelected();
    void EventSelected();
    void EvTimeSpin(UINT code);
    void EvDateSpin(UINT code);
    void EvActivateApp(bool active, DWORD task);

    std::int16_t expanded = 0;
    TEventTable* events;      // the main window's table
    TSystem_time* timeFormat; // the main window's formatter, re-read on a locale change
    std::unique_ptr<TButton> alarmButton, testButton, deleteButton, recordButton;
    std::unique_ptr<TCheckBox> enableBox;
    std::unique_ptr<TEdit> messageEdit;
    std::unique_ptr<TEdit> hourEdit, minuteEdit, designatorEdit, monthEdit, dayEdit, yearEdit;
    std::unique_ptr<TStatic> timeSeparator, dateSeparator1, dateSeparator2;
    // The layout slots: six edits, then three labels.
    std::array<std::unique_ptr<TControl>, 9> placeholders;
    std::unique_ptr<TScrollBar> timeSpin, dateSpin;
    std::unique_ptr<TListBox> eventList, fileList;
    std::unique_ptr<TStatic> directoryLabel;

  protected:
    void SetupWindow() override;
    bool PreProcessMsg(MSG& msg) override;

  private:
    TSoundEvent& Row() { return (*events)[std::size_t(currentEvent)]; }
    bool ChimeSelected() const;
    void FillFiles();
    void ShowDirectory(bool emptyWhenTooLong);
    void ResizeAlarmPart(bool expand, bool repaint);

    DECLARE_RESPONSE_TABLE(TAlarm);
};
