// The picture commands: Open, No File, Paste and the Paste item's state.
#include "app/ClockWindow.h"

void TClockWindow::OpenPicture() {}

void TClockWindow::ClearPicture() {}

void TClockWindow::PastePicture() {}

void TClockWindow::CanPastePicture(TCommandEnabler& ce) {
    ce.Enable(false);
}
