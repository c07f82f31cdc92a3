/*
 * Describes dialog 77 in code and gives it a class that writes down what it hears. The response
 * table at the end ties control numbers and notification codes to the handlers, each of which adds
 * a line to the log for a test to compare. TTestBox refers to the dialog by number, so
 * RegisterTestDialog has to run before one is created. The control numbers in the description, the
 * constructor and the table must agree.
 */
#include "TestDialog.h"

namespace mirelo::owl::testing {

namespace {

constexpr DWORD Child = WS_CHILD | WS_VISIBLE;

} // namespace

void RegisterTestDialog() {
    DialogResource d;
    d.id = 77;
    d.caption = "Test Box";
    d.x = 10, d.y = 10, d.cx = 200, d.cy = 150;
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    // WS_GROUP on 13 and again on 15 splits the radio buttons: One and Two exclude each other,
    // while Three stands in a group of its own. The label "&Name:" comes directly before field 31
    // because a label's mnemonic leads to the control that follows it.
    d.items = {
        {ControlKind::ListBox, 10, "", 5, 5, 80, 60,
         Child | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | WS_TABSTOP, "Things"},
        {ControlKind::Edit, 11, "", 5, 70, 80, 12, Child | WS_BORDER | WS_TABSTOP, "Name"},
        {ControlKind::Button, 12, "Enable", 5, 90, 60, 12, Child | BS_AUTOCHECKBOX | WS_TABSTOP,
         ""},
        {ControlKind::Button, 13, "One", 5, 105, 40, 12,
         Child | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, ""},
        {ControlKind::Button, 14, "Two", 50, 105, 40, 12, Child | BS_AUTORADIOBUTTON, ""},
        {ControlKind::Button, 15, "Three", 95, 105, 40, 12, Child | BS_AUTORADIOBUTTON | WS_GROUP,
         ""},
        {ControlKind::ScrollBar, 16, "", 90, 70, 9, 14, Child | SBS_VERT, ""},
        {ControlKind::Button, 20, "OK", 140, 5, 50, 14, Child | BS_DEFPUSHBUTTON | WS_TABSTOP, ""},
        {ControlKind::Button, 21, "Other", 140, 25, 50, 14, Child | BS_PUSHBUTTON | WS_TABSTOP, ""},
        {ControlKind::Edit, 30, "", 5, 130, 40, 12, WS_CHILD | WS_BORDER, ""}, // hidden
        {ControlKind::Static, -1, "&Name:", 100, 130, 30, 8, Child, ""},
        {ControlKind::Edit, 31, "", 140, 130, 50, 12, Child | WS_BORDER | WS_TABSTOP, ""},
    };
    mirelo::owl::RegisterDialogResources({d});
}

// Only four controls get an object of their own; the others are reached by number, as NameEdited
// does with 31. The edit's limit of 6 counts the terminating zero.
TTestBox::TTestBox(TWindow* parent) : TDialog(parent, MAKEINTRESOURCE(77)) {
    list = std::make_unique<TListBox>(this, 10);
    edit = std::make_unique<TEdit>(this, 11, 6);
    check = std::make_unique<TCheckBox>(this, 12);
    spin = std::make_unique<TScrollBar>(this, 16);
}

void TTestBox::SetupWindow() {
    // The base goes first, because the list must be ready before strings are added to it.
    TDialog::SetupWindow();
    log.push_back("setup");
    list->AddString("alpha");
    list->AddString("Beta");
    list->AddString("beta two");
    // The list has no LBS_SORT style, so entries keep the order they were added in, and index 0 is
    // "alpha".
    list->SetSelIndex(0);
}

void TTestBox::SelChange() {
    log.push_back("sel " + std::to_string(list->GetSelIndex()));
}
void TTestBox::DblClk() {
    log.push_back("dbl");
}
void TTestBox::Checked() {
    // An automatic check box changes its state before it notifies, so this logs the new state:
    // "check 1" after the first click.
    log.push_back("check " + std::to_string(check->GetCheck()));
}
void TTestBox::Spin(UINT code) {
    log.push_back("spin " + std::to_string(code));
}
void TTestBox::Ok() {
    // Logged before CmOk, which ends the dialog.
    log.push_back("ok"), CmOk();
}
void TTestBox::Other() {
    log.push_back("other");
}
void TTestBox::NameEdited() {
    // Logs the field's whole text after the change, not the key typed.
    log.push_back("edit " + Control(31)->GetWindowText());
}
void TTestBox::EvActivateApp(bool active, DWORD) {
    log.push_back(active ? "active" : "inactive");
}

// clang-format off
DEFINE_RESPONSE_TABLE(TTestBox, TDialog)
    EV_CHILD_NOTIFY(10, LBN_SELCHANGE, SelChange),
    EV_CHILD_NOTIFY(10, LBN_DBLCLK, DblClk),
    EV_COMMAND(12, Checked),
    EV_CHILD_NOTIFY_ALL_CODES(16, Spin),
    EV_COMMAND(20, Ok),
    EV_COMMAND(21, Other),
    EV_CHILD_NOTIFY(31, EN_CHANGE, NameEdited),
    EV_MESSAGE(WM_ACTIVATEAPP, EvActivateApp),
END_RESPONSE_TABLE;
// clang-format on

} // namespace mirelo::owl::testing
