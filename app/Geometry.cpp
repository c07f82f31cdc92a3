#include "ClockWindow.h"

#include "platform/kernel/Exec.h"
#include "render/Truncate.h"

#include <algorithm>

namespace {

// Single-precision factors of the automatic digital layout: 0.9 and 5/13. The product is
// taken wider than single precision and then truncated: half of 100 gives 89, not 90.
constexpr float kDigitalWidthFactor = 0.9f;
constexpr float kDigitalHeightFactor = 0.38461539f;

std::int16_t Half(int v) {
    return std::int16_t(v / 2);
}
std::int16_t Scaled(int v, float factor) {
    return std::int16_t(mirelo::render::ScaleTruncated(v, factor));
}

} // namespace

void TClockWindow::SetFaceRect() {
    const int a = digital ? extentX : radius;
    const int b = digital ? extentY : radius;
    faceRect = {centerX - a, centerY - b, centerX + a, centerY + b};
}

// Back from the minimised geometry to the one the saved fields hold.
void TClockWindow::RestoreSavedGeometry() {
    centerX = savedCenterX, centerY = savedCenterY;
    radius = savedRadius;
    extentX = savedExtentX, extentY = savedExtentY;
    iconGeometry = 0;
    SetFaceRect();
}

void TClockWindow::UpdateFaceGeometry() {
    const RECT client = GetClientRect();
    const int w = client.right, h = client.bottom;
    const int dx = centerX <= w / 2 ? centerX : w - centerX;
    const int dy = centerY <= h / 2 ? centerY : h - centerY;
    const int m = std::min(dx, dy);

    if (IsIconic()) {
        if (!iconGeometry) {
            savedCenterX = centerX, savedCenterY = centerY;
            savedRadius = radius;
            savedExtentX = extentX, savedExtentY = extentY;
        }
        radius = 12, extentX = 15, extentY = 10;
        centerX = 16, centerY = 16;
        iconGeometry = 1;
        return;
    }

    if ((faceSet && shiftDown) || floating == 1) {
        if (iconGeometry) {
            RestoreSavedGeometry();
            return;
        }
        const bool overflows = digital ? (extentX > dx || extentY > dy) : radius > m;
        if (!overflows) return;
        if (shiftDown && tracking) {
            // Dragging with Shift: keep the size and hold the cursor where the face still fits.
            const int a = digital ? extentX : radius;
            const int b = digital ? extentY : radius;
            const bool zoomed = IsZoomed();
            const int fx = zoomed ? 0 : GetSystemMetrics(SM_CXFRAME);
            const int fy = zoomed ? 0 : GetSystemMetrics(SM_CYFRAME);
            const int c =
                noFrame ? 0 : GetSystemMetrics(SM_CYMENU) + GetSystemMetrics(SM_CYCAPTION);
            const RECT r = GetWindowRect();
            const RECT clip{r.left + a + fx, r.top + b + c + fy, r.right - a - fx,
                            r.bottom - b - fy};
            ClipCursor(&clip);
            return;
        }
        radius = std::int16_t(m);
        extentX = std::int16_t(dx), extentY = std::int16_t(dy);
        floating = 0;
        return;
    }

    if (!faceSet) {
        radius = Half(std::min(w, h));
        extentX = Scaled(Half(w), kDigitalWidthFactor);
        extentY = Scaled(Half(h), kDigitalHeightFactor);
        centerX = Half(w);
        centerY = Half(h);
        SetFaceRect();
        if (digital) floating = 1;
        return;
    }

    if (iconGeometry) {
        RestoreSavedGeometry();
        return;
    }

    radius = std::int16_t(m);
    extentX = std::int16_t(dx), extentY = std::int16_t(dy);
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
    if (zoomed) SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    MoveWindow(fitRect.left, fitRect.top, fitRect.right - fitRect.left,
               fitRect.bottom - fitRect.top, true);
}

void TClockWindow::ToggleAlwaysOnTop() {
    const RECT r = GetWindowRect();
    alwaysOnTop = alwaysOnTop ? 0 : 1;
    SetWindowPos(alwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, r.left, r.top, r.right - r.left,
                 r.bottom - r.top, SWP_SHOWWINDOW);
}

void TClockWindow::RestartWithToggledFrame() {
    noFrame = noFrame ? 0 : 1;
    SaveOrAsk();
    WinExec("mirelo", SW_SHOW);
    ShutDownWindow(0);
}
