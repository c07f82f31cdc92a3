/*
 * Builds two dialog templates as plain data, the Customize Box and a cut-down font dialog, and
 * registers them together. Each builder fills a fresh DialogResource, frame first and then
 * controls, and returns it, so no state is shared between them. The Customize Box takes its ids
 * from set_view, while the font dialog takes its two visible lists and its sample from
 * TChooseFontDialog and writes its other ids as numbers. The order of the rows matters, because it
 * decides both the tab order and the extent of each group.
 */
#include "resources/VisualDialogs.h"

#include "platform/owl/FontDialog.h"
#include "resources/DialogStyles.h"
#include "visual/SetViewIds.h"

namespace mirelo::resources {

namespace {

using owl::DialogResource;

using namespace dialog;

// The ids the font dialog looks its lists and sample up by.
using Font = TChooseFontDialog;

// Without WS_VISIBLE the control exists and can be found by its id, but is not drawn. Each row
// adds the style bits of its own kind, such as BS_GROUPBOX, because this constant says nothing
// about what the control is.
constexpr DWORD Hidden = WS_CHILD; // present for the font dialog's rules, never shown

// WS_GROUP opens a group that runs until the next row carrying it. The three colour radio buttons
// form one group, from Border Color up to Set Color, so choosing one clears the other two. Only
// the first of them has WS_TABSTOP in the template; the arrow keys move within the group. A row
// put between them, or a lost WS_GROUP on Set Color, would change which controls belong together.
DialogResource CustomizeBox() {
    using namespace set_view;
    DialogResource d;
    // ResourceId and the control ids are those of set_view, opened inside this function only, so
    // they do not reach FontDlg.
    d.id = ResourceId;
    d.caption = "Customize Box";
    // Both the View Options frame (144 + 84) and the caption field (44 + 184) end at x 228, inside
    // the width of 235.
    d.x = 22, d.y = 6, d.cx = 235, d.cy = 184;
    d.style = ModalFrame;
    d.pointSize = 8;
    d.faceName = "MS Sans Serif";
    d.helpTopic = "customize";
    // clang-format off
    d.items = {
        // kind  id              text                x    y    w    h    style
        {Button, IdColorGroup,   " Color Options ",  9,   10,  122, 108, Group, ""},
        {Button, IdBorder,       "Border Color",     17,  26,  94,  12,  Radio | WS_GROUP | WS_TABSTOP, ""},
        {Button, IdMinute,       "Minute Color",     17,  44,  90,  12,  Radio, ""},
        {Button, IdHour,         "Hour Color",       17,  62,  80,  12,  Radio, ""},
        {Button, IdSetColor,     "Set Color >>",     16,  86,  48,  21,  Push | WS_GROUP, ""},
        {Button, IdSetFont,      "Set Font >>",      74,  86,  48,  21,  Push, ""},
        {Button, -1,             " View Options ",   144, 10,  84,  108, Group, ""},
        {Button, IdShowTime,     "Title Time",       153, 26,  60,  12,  Check | WS_GROUP, ""},
        {Button, IdShowDate,     "Title Date",       153, 44,  60,  12,  Check, ""},
        {Button, IdShowCaption,  "Title Caption",    153, 62,  60,  12,  Check, ""},
        {Button, IdShowSec,      "Show Second",      153, 80,  60,  12,  Check, ""},
        {Button, IdShowFace,     "Show Face",        153, 97,  70,  12,  Check, ""},
        {Static, -1,             "Caption:",         9,   131, 30,  8,   Label, ""},
        {Edit,   IdCaption,      "",                 44,  129, 184, 14,
         Field | WS_GROUP, "Caption"},
        {Button, IDOK,           "OK",               24,  157, 50,  14,  Default | WS_GROUP, ""},
        {Button, IDCANCEL,       "Cancel",           92,  157, 50,  14,  Push, ""},
        {Button, IdHelp,         "Help",             161, 157, 50,  14,  Push, ""},
    };
    // clang-format on
    return d;
}

// The font dialog reduced to face and style: the size, effects, colour, Apply and Help controls
// are there, as a font dialog's rules expect, but hidden and placed beyond the dialog's edge.
DialogResource FontDlg() {
    DialogResource d;
    // This template is identified by name, and its number is left unset, the reverse of the
    // Customize Box.
    d.name = "FONTDLG";
    d.caption = "Select a Font";
    // The width is what keeps the hidden controls outside: the visible ones end at x 172, the
    // dialog at 178, and the hidden ones begin at 200. A wider dialog would need them moved
    // further right.
    d.x = 13, d.y = 54, d.cx = 178, d.cy = 172;
    // ModalFrame has no sizing border, so the user cannot drag the dialog wider towards the hidden
    // controls.
    d.style = ModalFrame;
    d.pointSize = 8;
    d.faceName = "Helv";
    d.helpTopic = "font";
    // clang-format off
    d.items = {
        // kind   id                 text                x    y    w    h    style
        {Static,  1088,              "&Font:",           6,   6,   94,  9,   Label, ""},
        {ListBox, Font::FaceListId,  "",                 6,   16,  94,  76,  List, "Font"},
        {Static,  1089,              "Font St&yle:",     106, 6,   66,  9,   Label, ""},
        {ListBox, Font::StyleListId, "",                 106, 16,  66,  76,  List, "Font Style"},
        {Static,  1090,              "&Size:",           200, 6,   40,  9,   Hidden | SS_LEFT, ""},
        {ListBox, 1138,              "",                 200, 16,  40,  76,  Hidden | WS_BORDER | WS_VSCROLL, "Size"},
        {Button,  1,                 "OK",               30,  150, 50,  14,  Default, ""},
        {Button,  2,                 "Cancel",           98,  150, 50,  14,  Push, ""},
        {Button,  1026,              "&Apply",           200, 100, 50,  14,  Hidden | BS_PUSHBUTTON, ""},
        {Button,  1038,              "&Help",            200, 118, 50,  14,  Hidden | BS_PUSHBUTTON, ""},
        {Button,  1072,              "Effects",          260, 6,   84,  60,  Hidden | BS_GROUPBOX, ""},
        {Button,  1040,              "Stri&keout",       266, 18,  60,  10,  Hidden | BS_AUTOCHECKBOX, ""},
        {Button,  1041,              "&Underline",       266, 30,  60,  10,  Hidden | BS_AUTOCHECKBOX, ""},
        {Static,  1091,              "&Color:",          266, 42,  30,  9,   Hidden | SS_LEFT, ""},
        {ListBox, 1139,              "",                 300, 42,  40,  40,  Hidden | WS_BORDER | WS_VSCROLL, "Color"},
        {Button,  1073,              "Sample",           6,   98,  166, 44,  Group, ""},
        {Static,  Font::SampleId,    "AaBbYyZz",         12,  108, 154, 30,  Child | SS_CENTER, ""},
        {Static,  1093,              "",                 260, 80,  84,  20,  Hidden | SS_LEFT, ""},
        {Static,  -1,                "Only the face and style are taken.", 260, 104, 84, 16, Hidden | SS_LEFT, ""},
        {Static,  -1,                "The size follows the clock's box.",  260, 122, 84, 16, Hidden | SS_LEFT, ""},
        {Static,  -1,                "Faces that draw Latin text only.",   260, 140, 84, 16, Hidden | SS_LEFT, ""},
    };
    // clang-format on
    return d;
}

} // namespace

// Both templates are built anew on each call and handed over in one list.
void RegisterVisualDialogs() {
    owl::RegisterDialogResources({CustomizeBox(), FontDlg()});
}

} // namespace mirelo::resources
