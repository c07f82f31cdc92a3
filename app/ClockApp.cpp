#include "ClockApp.h"

#include "ClockWindow.h"

TClockApp::TClockApp() : TApplication(nullptr) {}

TClockApp::~TClockApp() = default;

void TClockApp::InitMainWindow() {
    auto* window = new TClockWindow("Clock");
    SetMainWindow(window);
    // No icon of the frame's own: the minimised window paints itself.
    window->SetIcon(this, nullptr);
    EnableCtl3d(true);
}
