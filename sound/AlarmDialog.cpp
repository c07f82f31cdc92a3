#include "sound/AlarmDialog.h"
#include "sound/AlarmDialogIds.h"

#include "platform/audio/SoundPath.h"

#include "platform/audio/SndPlaySound.h"
#include "platform/kernel/Directory.h"
#include "platform/kernel/Exec.h"
#include "platform/kernel/Verify.h"
#include "platform/owl/Help.h"
#include "platform/owl/MessageBox.h"
#include "timefmt/SystemTime.h"

#include <cstring>
#include <string>

std::int16_t currentEvent = 0;

namespace {

using namespace alarm_dialog;

// The layout slots, in the order of `placeholders`.
constexpr int kSlotIds[] = {IdTime1Slot,         IdTime2Slot,          IdTime3Slot,
                            IdDate1Slot,         IdDate2Slot,          IdDate3Slot,
                            IdTimeSeparatorSlot, IdDateSeparator1Slot, IdDateSeparator2Slot};
constexpr int kSlotEdits = 6;

constexpr int kMessageLimit = EventNameCharacters + 1; // 19 characters can be typed
constexpr std::size_t kDirectoryShown = 29;            // longer directories are not shown
const char kNoRoom[] = "No more space for events. Delete one or more events first.";

// A folder or drive entry of the file list: "[name]".
bool IsFolderEntry(const std::string& text) {
    return text.size() >= 2 && text.front() == '[' && text.back() == ']';
}

} // namespace

// clang-format off
DEFINE_RESPONSE_TABLE(TAlarm, TDialog)
    EV_COMMAND(IdAlarmPart, CmAlarmPart),
    EV_COMMAND(IdDeleteAlarm, CmDeleteAlarm),
    EV_COMMAND(IdTest, CmTest),
    EV_COMMAND(IdRecord, CmRecord),
    EV_COMMAND(IdSetAlarm, CmSetAlarm),
    EV_COMMAND(IdEnableEvent, CmEnableEvent),
    EV_COMMAND(IdOk, CmOkClicked),
    EV_COMMAND(IdHelp, CmHelp),
    EV_CHILD_NOTIFY(IdFileList, LBN_DBLCLK, FileDoubleClicked),
    EV_CHILD_NOTIFY(IdFileList, LBN_SELCHANGE, FileSelected),
    EV_CHILD_NOTIFY(IdEventList, LBN_SELCHANGE, EventSelected),
    EV_CHILD_NOTIFY_ALL_CODES(IdTimeSpin, EvTimeSpin),
    EV_CHILD_NOTIFY_ALL_CODES(IdDateSpin, EvDateSpin),
    EV_MESSAGE(WM_ACTIVATEAPP, EvActivateApp),
END_RESPONSE_TABLE;
// clang-format on

TAlarm::TAlarm(TWindow* parent, TEventTable* events, LPCSTR resourceId, TSystem_time* timeFormat)
    : TDialog(parent, resourceId), events(events), timeFormat(timeFormat) {
    alarmButton = std::make_unique<TButton>(this, IdAlarmPart);
    testButton = std::make_unique<TButton>(this, IdTest);
    deleteButton = std::make_unique<TButton>(this, IdDeleteAlarm);
    recordButton = std::make_unique<TButton>(this, IdRecord);
    enableBox = std::make_unique<TCheckBox>(this, IdEnableEvent);
    messageEdit = std::make_unique<TEdit>(this, IdMessage, kMessageLimit);
    for (int i = 0; i < int(placeholders.size()); ++i) {
        if (i < kSlotEdits)
            placeholders[std::size_t(i)] = std::make_unique<TEdit>(this, kSlotIds[i]);
        else
            placeholders[std::size_t(i)] = std::make_unique<TStatic>(this, kSlotIds[i]);
    }
    // The day-half field, in the third slot of the time, shows either designator whole.
    FitText(kSlotIds[2], timeFormat->s1159);
    FitText(kSlotIds[2], timeFormat->s2359);
    timeSpin = std::make_unique<TScrollBar>(this, IdTimeSpin);
    dateSpin = std::make_unique<TScrollBar>(this, IdDateSpin);
    eventList = std::make_unique<TListBox>(this, IdEventList);
    fileList = std::make_unique<TListBox>(this, IdFileList);
    directoryLabel = std::make_unique<TStatic>(this, IdDirectory);
}

TAlarm::~TAlarm() = default;

void TAlarm::SetupWindow() {
    TDialog::SetupWindow();
    timeSpin->SetAccessibleName("Change time");
    dateSpin->SetAccessibleName("Change date");
    // Without a recorder the button could only fail; its hint says what was looked for.
    if (mirelo::kernel::FindSoundRecorder().empty()) {
        std::string names;
        for (const char* recorder : mirelo::kernel::SoundRecorders())
            names += (names.empty() ? "" : ", ") + std::string(recorder);
        recordButton->EnableWindow(false);
        recordButton->SetToolTip("No sound recorder is installed (looked for " + names + ").");
    }
    // A row the table no longer has (it was read again) starts the list at the first chime.
    if (currentEvent < 0 || currentEvent >= EndOfAlarms(*events)) currentEvent = HourChimeRow;

    BuildFields();
    for (int row = 0; row < EventTableSize && (*events)[std::size_t(row)].name[0] != '\0'; ++row)
        eventList->AddString((*events)[std::size_t(row)].name);
    FillFiles();
    ShowDirectory(true);
    ResizeAlarmPart(false, false);
    eventList->SetSelIndex(currentEvent);
    ShowFields(AllFields);
    SelectEvent();
}

// The chimes are the first rows, whatever an alarm is called.
bool TAlarm::ChimeSelected() const {
    const int selected = eventList->GetSelIndex();
    return (selected >= 0 ? selected : currentEvent) <= SecondChimeRow;
}

void TAlarm::FillFiles() {
    fileList->AddString(NoSound);
    fileList->DirectoryList(DDL_READWRITE, "*.WAV");
    fileList->DirectoryList(DDL_EXCLUSIVE | DDL_DIRECTORY, "*.*");
    fileList->DirectoryList(DDL_EXCLUSIVE | DDL_DRIVES, "*.*");
}

void TAlarm::ShowDirectory(bool emptyWhenTooLong) {
    const std::string directory = mirelo::kernel::CurrentDirectory();
    if (!directory.empty() && directory.size() <= kDirectoryShown)
        directoryLabel->SetText(directory.c_str());
    else if (emptyWhenTooLong)
        directoryLabel->SetText("");
}

// The alarm part is the lower third: collapsing divides the outer height by 1.5, expanding
// multiplies it, each truncated, so a round trip may lose a pixel.
void TAlarm::ResizeAlarmPart(bool expand, bool repaint) {
    const RECT r = GetWindowRect();
    const int height = r.bottom - r.top;
    MoveWindow(r.left, r.top, r.right - r.left, expand ? height * 3 / 2 : height * 2 / 3, repaint);
}

void TAlarm::SelectEvent() {
    ApplyFields();
    const int selected = eventList->GetSelIndex();
    if (selected >= 0) currentEvent = std::int16_t(selected);
    ShowFields(AllFields);
    deleteButton->EnableWindow(!ChimeSelected());
    enableBox->SetCheck(Row().enable ? BF_CHECKED : BF_UNCHECKED);
    SelectSound();
    EnableFields();
}

void TAlarm::EventSelected() {
    SelectEvent();
}

void TAlarm::SelectSound() {
    // A prefix search: a name cut short by an older settings file still finds its file.
    if (fileList->SetSelString(Row().wavFile.c_str(), -1) != LB_ERR) return;
    // A sound the clock still finds elsewhere (a whole path, or a name on the sound search
    // path) stays: it is the user's, though this folder does not list it.
    mirelo::audio::SoundFile file;
    if (Row().wavFile != NoSound && mirelo::audio::FindSoundFile(Row().wavFile.c_str(), file) ==
                                        mirelo::audio::FileStatus::Ok) {
        fileList->SetSelIndex(-1);
        return;
    }
    Row().wavFile = NoSound;
    fileList->SetSelIndex(0);
}

void TAlarm::RefreshFiles() {
    ShowDirectory(false);
    fileList->ClearList();
    FillFiles();
    SelectSound();
}

void TAlarm::FileSelected() {
    const std::string& text = fileList->String(fileList->GetSelIndex());
    const bool entry = text.find('[') != std::string::npos;
    testButton->EnableWindow(text.size() >= 2 && !entry && text != NoSound);
    if (!entry) Row().wavFile = text;
}

void TAlarm::FileDoubleClicked() {
    const std::string text = fileList->String(fileList->GetSelIndex());
    const bool bracketed = IsFolderEntry(text);
    // A drive is exactly "[-x-]"; any other name in brackets is a folder, hyphens and all.
    const bool drive = bracketed && text.size() == 5 && text[1] == '-' && text[3] == '-';
    if (drive) {
        // Linux has no drive letters: there is no drive to change to.
        RefreshFiles();
    } else if (bracketed) {
        mirelo::kernel::ChangeDirectory(text.substr(1, text.size() - 2).c_str());
        RefreshFiles();
    } else if (text.find('-') == std::string::npos) {
        // A file: there is no folder to enter, the list is read again.
        RefreshFiles();
    }
}

void TAlarm::CmEnableEvent() {
    Row().enable = Row().enable == 1 ? 0 : 1;
    enableBox->SetCheck(Row().enable ? BF_CHECKED : BF_UNCHECKED);
}

void TAlarm::CmTest() {
    sndPlaySound(fileList->String(fileList->GetSelIndex()).c_str(), SND_ASYNC);
}

void TAlarm::CmSetAlarm() {
    if (!CheckFields()) return;
    if ((*events)[EventTableSize - 1].name[0] != '\0') {
        MessageBox(this, kNoRoom, "ERROR!", MB_OK);
        return;
    }
    char text[EventTextSize];
    messageEdit->GetLine(text, sizeof text, 0);
    if (text[0] == '\0') std::strcpy(text, "Alarm ");
    const int row = eventList->AddString(text);
    const int added = AddAlarm(*events, text);
    // The list shows the table's rows one for one.
    MIRELO_VERIFY(added == row);
    currentEvent = std::int16_t(row);
    eventList->SetSelIndex(row);
    SelectEvent();
}

void TAlarm::CmDeleteAlarm() {
    if (currentEvent < FirstAlarmRow) return;
    eventList->DeleteString(currentEvent);
    DeleteAlarm(*events, currentEvent);
    --currentEvent;
    eventList->SetSelIndex(currentEvent);
    ShowFields(AllFields);
    deleteButton->EnableWindow(!ChimeSelected());
    enableBox->SetCheck(Row().enable ? BF_CHECKED : BF_UNCHECKED);
    SelectSound();
    EnableFields();
}

void TAlarm::CmAlarmPart() {
    expanded = expanded ? 0 : 1;
    ResizeAlarmPart(expanded != 0, true);
    alarmButton->SetWindowText(expanded ? "<< Alarm" : "Alarm >>");
}

void TAlarm::CmRecord() {
    WinExec("soundrec.exe", SW_SHOW);
}

void TAlarm::CmOkClicked() {
    if (!CheckFields()) return;
    ApplyFields();
    CmOk();
}

void TAlarm::CmHelp() {
    WinHelp(this, "mirelo.hlp", HELP_CONTENTS, 0);
}

// Enter on a folder entry goes into it, as a double-click does, so that the keyboard can
// change the folder; on a file it is OK as ever.
bool TAlarm::PreProcessMsg(MSG& msg) {
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN && msg.hwnd == fileList.get() &&
        IsFolderEntry(fileList->String(fileList->GetSelIndex()))) {
        FileDoubleClicked();
        return true;
    }
    return TDialog::PreProcessMsg(msg);
}

void TAlarm::EvActivateApp(bool, DWORD) {
    RefreshFiles();
    SelectEvent();
}
