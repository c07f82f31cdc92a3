/*
 * Describes the About box as a data record, with frame, font and controls, and registers it under
 * the name "ABOUT".
 */
#include "resources/AboutDialog.h"

#include "resources/DialogStyles.h"

namespace mirelo::resources {

namespace {

using owl::DialogResource;

using namespace dialog;

DialogResource About() {
    DialogResource d;
    d.name = "ABOUT";
    d.caption = "About Vantaro";
    // Nothing here centres the controls: each x is worked out by hand for the width of 207. The
    // button's 78 + 50 / 2 gives 103, about half of it, so a new cx means a new x for every item.
    d.x = 41, d.y = -11, d.cx = 207, d.cy = 199;
    d.style = ModalFrame;
    d.pointSize = 8;
    d.faceName = "MS Sans Serif";
    d.helpTopic = "about";
    // clang-format off
    d.items = {
        // kind              id   text                         x   y    w    h   style
        {Static, 701, "Text",                      75, 9,   57,  66, Centred, ""},
        {Static, -1,  "VANTARO",                   74, 85,  58,  8,  Centred, ""},
        {Static, -1,  "Mirelo " MIRELO_VERSION,    40, 99,  126, 8,  Centred, ""},
        {Static, -1,  "\xC2\xA9 2026",             85, 109, 36,  8,  Centred, ""},
        {Button, 604, "OK",                        78, 170, 50,  14,
         Default, ""},
    };
    // clang-format on
    return d;
}

} // namespace

void RegisterAboutDialog() {
    owl::RegisterDialogResources({About()});
}

} // namespace mirelo::resources
