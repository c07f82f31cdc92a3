// The menu commands that have no other home, and the check marks of the menus.
#include "ClockWindow.h"

#include "Commands.h"
#include "platform/owl/Application.h"
#include "platform/owl/GdiObjects.h"
#include "platform/owl/Help.h"

void TClockWindow::CmExit() {
    CloseWindow(0);
}

void TClockWindow::CmHelpContents() {
    WinHelp(GetHandle(), "mirelo.hlp", HELP_CONTENTS, 0);
}

namespace {

// Analog and Digital: the mode, its icon, and the automatic layout again.
void SetMode(TClockWindow& w, std::int16_t digital) {
    w.icon = std::make_unique<TIcon>(w.GetApplication()->GetInstance(),
                                     digital ? "background2" : "background");
    w.digital = digital;
    w.faceSet = 0;
    w.floating = 0;
    w.UpdateFaceGeometry();
    w.ComposeFrame();
    if (w.IsIconic()) w.Invalidate(true);
}

void Check(TCommandEnabler& ce, bool on) {
    ce.SetCheck(on ? TCommandEnabler::Checked : TCommandEnabler::Unchecked);
}

} // namespace

void TClockWindow::CmAnalog() {
    SetMode(*this, 0);
}

void TClockWindow::CmDigital() {
    SetMode(*this, 1);
}

void TClockWindow::CmIconClock() {
    iconClock = iconClock ? 0 : 1;
    if (IsIconic()) Invalidate(true);
}

// The dialogs these open come with the Customize Box, the Sound Settings and the About box.
void TClockWindow::CmVisual() {}
void TClockWindow::CmAlarm() {}
void TClockWindow::CmAbout() {}

void TClockWindow::CeMax(TCommandEnabler& ce) {
    Check(ce, maxBmp != 0);
}
void TClockWindow::CeNoTitle(TCommandEnabler& ce) {
    Check(ce, noFrame != 0);
}
void TClockWindow::CeIconClock(TCommandEnabler& ce) {
    Check(ce, iconClock != 0);
}
void TClockWindow::CeAnalog(TCommandEnabler& ce) {
    Check(ce, digital == 0);
}
void TClockWindow::CeAlwaysOnTop(TCommandEnabler& ce) {
    Check(ce, alwaysOnTop != 0);
}
void TClockWindow::CeDigital(TCommandEnabler& ce) {
    Check(ce, digital != 0);
}
void TClockWindow::CeForcePalette(TCommandEnabler& ce) {
    Check(ce, palette != 0);
}
