// Dialog templates as data: a dialog's caption, place, size and font, and each control with its
// id, kind, text, place and style, in tab order. Places and sizes are dialog units, which the
// template's font turns into pixels.
#pragma once

#include "platform/gdi/GdiDefs.h"
#include "platform/kernel/WinDef.h"

#include <string>
#include <vector>

// Window styles of controls and dialogs.
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD DS_MODALFRAME = 0x0080;

constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_CHECKBOX = 0x0002;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_RADIOBUTTON = 0x0004;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
constexpr DWORD BS_TYPEMASK = 0x000F;

constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;

constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_BITMAP = 0x000E;

constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;

constexpr DWORD SBS_VERT = 0x0001;

namespace mirelo::owl {

// The window class of a control. A Custom control paints itself (TPaintedControl).
enum class ControlKind { Button, Edit, Static, ListBox, ScrollBar, Custom };

struct DialogItem {
    ControlKind kind = ControlKind::Static;
    int id = -1;
    std::string text;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD style = 0;            // WS_VISIBLE set unless the control starts hidden
    std::string accessibleName; // for a control whose own text does not name it
};

struct DialogResource {
    int id = 0;                 // a number, or
    const char* name = nullptr; // a name, matched without regard to case
    std::string caption;
    short x = 0, y = 0, cx = 0,
          cy = 0; // place of the frame on the owner's client area, client size
    DWORD style = 0;
    int pointSize = 8;
    std::string faceName = "MS Sans Serif";
    std::string helpTopic; // the manual's section for the dialog's Help button
    std::vector<DialogItem> items;
};

// Adds dialogs to those a TDialog finds; a later one of the same name wins.
void RegisterDialogResources(std::vector<DialogResource> dialogs);
const DialogResource* FindDialogResource(LPCSTR name);

} // namespace mirelo::owl
