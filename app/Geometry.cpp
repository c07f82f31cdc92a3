/*
 * Ties the face's layout rules to the real window and changes the window's own size, stacking and
 * frame. UpdateFaceGeometry hands the client size and flags to the face and confines the cursor
 * when a Shift drag would cross an edge. Releasing Shift lifts that limit.
 */
#include "ClockWindow.h"

#include "platform/kernel/Exec.h"

void TClockWindow::SetFaceRect() {
    face.SetFaceRect(digital != 0);
}

void TClockWindow::UpdateFaceGeometry() {
    const RECT client = GetClientRect();
    const TFaceLayout layout{client.right, client.bottom,  IsIconic(),
                             digital != 0, shiftDown != 0, tracking != 0};
    if (!face.Update(layout, floating)) return;
    // Held where the face cannot leave the client area, whatever the frame around it.
    const SIZE half = face.HalfSize(digital != 0);
    const bool zoomed = IsZoomed();
    const int fx = zoomed ? 0 : GetSystemMetrics(SM_CXFRAME);
    const int fy = zoomed ? 0 : GetSystemMetrics(SM_CYFRAME);
    const int c = noFrame ? 0 : GetSystemMetrics(SM_CYMENU) + GetSystemMetrics(SM_CYCAPTION);
    const RECT r = GetWindowRect();
    // Screen coordinates for the cursor, which drags the centre. With half sizes 60 and 20, a
    // frame of 4 and 38 for menu and caption, the insets are 64 left and right, 62 above and 24
    // below.
    const RECT clip{r.left + half.cx + fx, r.top + half.cy + c + fy, r.right - half.cx - fx,
                    r.bottom - half.cy - fy};
    ClipCursor(&clip);
}

void TClockWindow::FitWindowToPicture() {
    if (maxBmp) return;
    // No picture yet: the client area keeps the size the user sees now.
    const RECT client = GetClientRect();
    const int width = pictureDib ? pictureWidth : std::int16_t(client.right);
    const int height = pictureDib ? pictureHeight : std::int16_t(client.bottom);
    const bool zoomed = IsZoomed();
    fitRect = GetWindowRect();
    fitRect.right = fitRect.left + width + (zoomed ? 0 : 2 * GetSystemMetrics(SM_CXFRAME));
    fitRect.bottom = fitRect.top + height +
                     (noFrame ? 0 : GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU)) +
                     (zoomed ? 0 : 2 * GetSystemMetrics(SM_CYFRAME));
    // Restored first, so that the size set by MoveWindow is the one that stays.
    if (zoomed) SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    MoveWindow(fitRect.left, fitRect.top, fitRect.right - fitRect.left,
               fitRect.bottom - fitRect.top, true);
}

// SetupWindow inverts the flag before calling this, so the toggle ends on the saved state and
// applies it.
void TClockWindow::ToggleAlwaysOnTop() {
    const RECT r = GetWindowRect();
    alwaysOnTop = alwaysOnTop ? 0 : 1;
    SetWindowPos(alwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, r.left, r.top, r.right - r.left,
                 r.bottom - r.top, SWP_SHOWWINDOW);
}

// The constructor chooses the frame style, so a new process is needed; the flag must be flipped
// and saved before that process starts.
void TClockWindow::RestartWithToggledFrame() {
    noFrame = noFrame ? 0 : 1;
    SaveOrAsk();
    WinExec("mirelo", SW_SHOW);
    ShutDownWindow(0);
}
