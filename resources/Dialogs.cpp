/*
 * Builds the sound dialog's template as plain data and passes it to owl's dialog registry, where
 * it is keyed by the number 500. A row's last column names a control that has no text of its own,
 * here the two lists and the message field. Five frames and labels share the id -1, so an id
 * lookup cannot tell them apart; a control that code must address needs its own id, as the
 * directory label has with 516.
 */
#include "resources/Dialogs.h"

#include "resources/DialogStyles.h"

namespace mirelo::resources {

namespace {

using owl::DialogItem;
using owl::DialogResource;

using namespace dialog;

// The layout slots of the alarm fields: never shown.
constexpr DWORD SlotEdit = WS_CHILD | WS_BORDER;
// Both slot styles spell out WS_CHILD instead of using Child, because Child brings WS_VISIBLE. The
// edits lack WS_TABSTOP too, so Tab passes over them.
constexpr DWORD SlotLabel = WS_CHILD | SS_LEFT;

// "Sound Settings": resource order is tab order.
DialogResource SoundSettings() {
    DialogResource d;
    // OK is 515 here, not the usual IDOK (1) that the Customize Box uses, so a handler for this
    // dialog must go by 515.
    d.id = 500;
    d.caption = "Sound Settings";
    // The size must hold the outermost controls: the button column ends at 209 + 50 = 259 of 271,
    // and "Record" at 179 + 14 = 193 of 203.
    d.x = 27, d.y = 21, d.cx = 271, d.cy = 203;
    d.style = ModalFrame;
    // In a Windows dialog template the font also sets the dialog unit, so another face or size
    // rescales the whole layout.
    d.pointSize = 8;
    d.faceName = "MS Sans Serif";
    d.helpTopic = "sound-settings";
    // clang-format off
    d.items = {
        // kind     id    text                 x    y    w    h    style      name
        {ListBox,   504,  "",                  11,  20,  80,  85,  List,      "Events"},
        {ListBox,   505,  "",                  103, 21,  93,  86,  List,      "Files"},
        {Button,    503,  "Enable Event",      9,   114, 60,  12,  Check,     ""},
        {Edit,      5502, "",                  13,  149, 14,  12,  SlotEdit,  ""},
        {Edit,      5501, "",                  38,  149, 14,  12,  SlotEdit,  ""},
        {Edit,      5504, "",                  57,  149, 15,  12,  SlotEdit,  ""},
        {ScrollBar, 506,  "",                  76,  148, 9,   14,  Spin,      ""},
        {Edit,      5505, "",                  107, 149, 14,  12,  SlotEdit,  ""},
        {Edit,      5509, "",                  131, 149, 14,  12,  SlotEdit,  ""},
        {Edit,      5508, "",                  154, 149, 22,  12,  SlotEdit,  ""},
        {ScrollBar, 507,  "",                  180, 148, 9,   14,  Spin,      ""},
        {Edit,      510,  "",                  64,  181, 132, 12,  Field,     "Alarm Message"},
        {Button,    515,  "OK",                209, 19,  50,  14,  Default,   ""},
        {Button,    999,  "Help",              209, 44,  50,  14,  Push,      ""},
        {Button,    514,  "Test",              209, 68,  50,  14,  Push,      ""},
        {Button,    501,  "Alarm >>",          209, 92,  50,  14,  Push,      ""},
        {Button,    509,  "Set Alarm",         209, 133, 50,  14,  Push,      ""},
        {Button,    508,  "Delete Alarm",      209, 157, 50,  14,  Push,      ""},
        {Button,    513,  "Record",            209, 179, 50,  14,  Push,      ""},
        {Button,    -1,   " Alarm Time ",      9,   132, 83,  40,  Group,     ""},
        {Button,    -1,   " Alarm Date ",      103, 132, 93,  40,  Group,     ""},
        {Static,    -1,   "Alarm Message:",    10,  182, 52,  8,   Label,     ""},
        {Static,    -1,   "Files:",            102, 7,   60,  8,   Label,     ""},
        {Static,    -1,   "Events:",           9,   7,   60,  8,   Label,     ""},
        {Static,    516,  "Current Directory", 103, 116, 92,  8,   Label,     ""},
        {Static,    5503, "",                  31,  150, 4,   11,  SlotLabel, ""},
        {Static,    5506, "",                  124, 150, 4,   11,  SlotLabel, ""},
        {Static,    5507, "",                  148, 150, 4,   11,  SlotLabel, ""},
    };
    // clang-format on
    return d;
}

} // namespace

void RegisterProgramDialogs() {
    // The vector is given away by the move below, so further templates have to be added before
    // that call.
    std::vector<DialogResource> dialogs;
    dialogs.push_back(SoundSettings());
    owl::RegisterDialogResources(std::move(dialogs));
}

} // namespace mirelo::resources
