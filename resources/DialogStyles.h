// The shorthand the program's dialog templates are written in: the styles of their kinds of
// control and of their frame.
#pragma once

#include "platform/owl/DialogTemplate.h"
#include "platform/owl/Messages.h"

namespace mirelo::resources::dialog {

constexpr DWORD ModalFrame = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
constexpr DWORD Push = Child | BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD Default = Child | BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD Check = Child | BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD Radio = Child | BS_AUTORADIOBUTTON;
constexpr DWORD Group = Child | BS_GROUPBOX;
constexpr DWORD Label = Child | SS_LEFT;
constexpr DWORD Centred = Child | SS_CENTER;
constexpr DWORD List = Child | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | WS_TABSTOP; // not sorted
constexpr DWORD Field = Child | WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP;
constexpr DWORD Spin = Child | SBS_VERT;

constexpr owl::ControlKind Button = owl::ControlKind::Button;
constexpr owl::ControlKind Edit = owl::ControlKind::Edit;
constexpr owl::ControlKind ListBox = owl::ControlKind::ListBox;
constexpr owl::ControlKind ScrollBar = owl::ControlKind::ScrollBar;
constexpr owl::ControlKind Static = owl::ControlKind::Static;

} // namespace mirelo::resources::dialog
