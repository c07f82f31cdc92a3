/*
 * Builds the Sound Settings dialog as plain data and hands it to the owl layer's dialog registry.
 * SoundSettings fills one DialogResource, the frame first and then the table of controls, and
 * RegisterProgramDialogs passes it on. No window is made here and no state is kept.
 * RegisterProgramResources makes the call, before the program loads its resources.
 */
#include "resources/Dialogs.h"

#include "resources/DialogStyles.h"
#include "sound/AlarmDialogIds.h"

namespace mirelo::resources {

namespace {

using owl::DialogItem;
using owl::DialogResource;

using namespace dialog;
using namespace alarm_dialog;

// The layout slots of the alarm fields: never shown.
constexpr DWORD SlotEdit = WS_CHILD | WS_BORDER;
// Both slot styles leave out WS_VISIBLE and WS_TABSTOP, so the controls keep a position and size
// but are neither drawn nor reached by Tab. The separators sit in the gaps between the edits: the
// first two time edits cover x 13 to 27 and 38 to 52, and their separator 31 to 35.
constexpr DWORD SlotLabel = WS_CHILD | SS_LEFT;

// "Sound Settings": resource order is tab order.
DialogResource SoundSettings() {
    // Rows with id -1 are group frames and captions; five of them share it, so it cannot single
    // one out.
    DialogResource d;
    // This template is identified by number, so its name is left unset.
    d.id = ResourceId;
    d.caption = "Sound Settings";
    // The controls have to fit this size: the button column ends at x 209 + 50 = 259, the lowest
    // row at y 181 + 12 = 193.
    d.x = 27, d.y = 21, d.cx = 271, d.cy = 203;
    d.style = ModalFrame;
    d.pointSize = 8;
    d.faceName = "MS Sans Serif";
    d.helpTopic = "sound-settings";
    // clang-format off
    d.items = {
        // kind     id                     text                 x    y    w    h    style      name
        {ListBox,   IdEventList,           "",                  11,  20,  80,  85,  List,      "Events"},
        {ListBox,   IdFileList,            "",                  103, 21,  93,  86,  List,      "Files"},
        {Button,    IdEnableEvent,         "Enable Event",      9,   114, 60,  12,  Check,     ""},
        {Edit,      IdTime1Slot,           "",                  13,  149, 14,  12,  SlotEdit,  ""},
        {Edit,      IdTime2Slot,           "",                  38,  149, 14,  12,  SlotEdit,  ""},
        {Edit,      IdTime3Slot,           "",                  57,  149, 15,  12,  SlotEdit,  ""},
        {ScrollBar, IdTimeSpin,            "",                  76,  148, 9,   14,  Spin,      ""},
        {Edit,      IdDate1Slot,           "",                  107, 149, 14,  12,  SlotEdit,  ""},
        {Edit,      IdDate2Slot,           "",                  131, 149, 14,  12,  SlotEdit,  ""},
        {Edit,      IdDate3Slot,           "",                  154, 149, 22,  12,  SlotEdit,  ""},
        {ScrollBar, IdDateSpin,            "",                  180, 148, 9,   14,  Spin,      ""},
        {Edit,      IdMessage,             "",                  64,  181, 132, 12,  Field,     "Alarm Message"},
        {Button,    IdOk,                  "OK",                209, 19,  50,  14,  Default,   ""},
        {Button,    IdHelp,                "Help",              209, 44,  50,  14,  Push,      ""},
        {Button,    IdTest,                "Test",              209, 68,  50,  14,  Push,      ""},
        {Button,    IdAlarmPart,           "Alarm >>",          209, 92,  50,  14,  Push,      ""},
        {Button,    IdSetAlarm,            "Set Alarm",         209, 133, 50,  14,  Push,      ""},
        {Button,    IdDeleteAlarm,         "Delete Alarm",      209, 157, 50,  14,  Push,      ""},
        {Button,    IdRecord,              "Record",            209, 179, 50,  14,  Push,      ""},
        {Button,    -1,                    " Alarm Time ",      9,   132, 83,  40,  Group,     ""},
        {Button,    -1,                    " Alarm Date ",      103, 132, 93,  40,  Group,     ""},
        {Static,    -1,                    "Alarm Message:",    10,  182, 52,  8,   Label,     ""},
        {Static,    -1,                    "Files:",            102, 7,   60,  8,   Label,     ""},
        {Static,    -1,                    "Events:",           9,   7,   60,  8,   Label,     ""},
        {Static,    IdDirectory,           "Current Directory", 103, 116, 92,  8,   Label,     ""},
        {Static,    IdTimeSeparatorSlot,   "",                  31,  150, 4,   11,  SlotLabel, ""},
        {Static,    IdDateSeparator1Slot,  "",                  124, 150, 4,   11,  SlotLabel, ""},
        {Static,    IdDateSeparator2Slot,  "",                  148, 150, 4,   11,  SlotLabel, ""},
    };
    // clang-format on
    return d;
}

} // namespace

void RegisterProgramDialogs() {
    std::vector<DialogResource> dialogs;
    dialogs.push_back(SoundSettings());
    // The list is given away here, so nothing may read it afterwards.
    owl::RegisterDialogResources(std::move(dialogs));
}

} // namespace mirelo::resources
