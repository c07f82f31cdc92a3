/*
 * Paints the clock window and keeps the off-screen frame it is painted from. A size change makes a
 * new frame in memDC, realizes the palette, refits the face and has ComposeFrame put picture and
 * marks into the frame and invalidate the window. PaintClock then copies the frame to clientDC and
 * draws the time on top, so the hands and digits stay out of the frame. With no picture,
 * background and marks go straight to the window.
 */
#include "app/ClockWindow.h"

#include "platform/owl/Application.h"
#include "platform/owl/ClientDC.h"
#include "platform/owl/DC.h"
#include "platform/owl/GdiObjects.h"
#include "render/Digital.h"
#include "render/Face.h"
#include "render/Hands.h"

#include <cstdint>

// Draws through clientDC and ignores its arguments. The icon branch alone reads the clock;
// otherwise currentTime is shown as it stands.
void TClockWindow::PaintClock(TDC&, bool, RECT&) {
    if (IsIconic() && iconClock) {
        GetClockTime(currentTime);
        GetClockDate(currentDate);
        UpdateTitle(currentTime, currentDate, false);
        clientDC->DrawIcon(0, 0, *icon);
    } else {
        // Select the new brush before the old one goes.
        auto brush = std::make_unique<TBrush>(visual.handColor);
        clientDC->SelectObject(*brush);
        backgroundBrush = std::move(brush);
        const RECT client = GetClientRect();
        if (picture) {
            memDC->SelectObject(*picturePalette, false);
            memDC->RealizePalette();
            if (rop == SRCCOPY && paletteEntries == 2) {
                PALETTEENTRY entries[2] = {};
                picturePalette->GetPaletteEntries(0, 2, entries);
                memDC->SetTextColor(RGB(entries[0].peRed, entries[0].peGreen, entries[0].peBlue));
                memDC->SetBkColor(RGB(entries[1].peRed, entries[1].peGreen, entries[1].peBlue));
            }
            clientDC->BitBlt(client, *memDC, POINT{0, 0}, rop);
        } else {
            clientDC->PatBlt(client, PATCOPY);
            // With a picture the marks are already in the frame, put there by ComposeFrame.
            if (visual.showFace == 1 && !digital) DrawFace(*clientDC);
        }
    }
    if (digital) {
        DrawDigital(*clientDC, currentTime);
    } else {
        DrawHands(*clientDC, currentTime);
        if (visual.showSec == 1) DrawSecondHand(*clientDC, currentTime);
    }
    UpdateTitle(currentTime, currentDate, false);
    previousTime = currentTime;
}

// Needs a memDC already sized by ResetFrame. Without a picture it only asks for a repaint.
void TClockWindow::ComposeFrame() {
    if (picture) {
        const RECT client = GetClientRect();
        TMemoryDC source(*clientDC);
        source.SelectObject(*picture);
        source.SelectObject(*picturePalette, false);
        // When maxBmp is set the picture is copied pixel for pixel; otherwise, and whenever
        // iconic, it is stretched over the client area.
        if (IsIconic() || !maxBmp)
            memDC->StretchBlt(client, source, RECT{0, 0, pictureWidth, pictureHeight}, rop);
        else
            memDC->BitBlt(RECT{0, 0, pictureWidth, pictureHeight}, source, POINT{0, 0}, rop);
        if (visual.showFace == 1 && !digital) DrawFace(*memDC);
    }
    InvalidateRect(nullptr, false);
}

// The new DC has neither the picture's palette nor a composed image, so the palette must be
// selected again and the frame composed afterwards.
void TClockWindow::ResetFrame(int width, int height) {
    memDC.reset();
    memDC = std::make_unique<TMemoryDC>(*clientDC);
    memDC->SetStretchBltMode(COLORONCOLOR);
    memDC->SelectObject(TBitmap::Compatible(*clientDC, width, height));
}

bool TClockWindow::RealizePictureColors() {
    if (!picturePalette) return false;
    if (palette) {
        clientDC->SelectObject(*picturePalette, false);
        // The result counts the palette entries that changed; with none changed the window needs
        // no repaint.
        if (clientDC->RealizePalette() > 0) InvalidateRect(nullptr, false);
    }
    memDC->SelectObject(*picturePalette, false);
    if (memDC->RealizePalette() > 0) InvalidateRect(nullptr, false);
    return true;
}

// Minimising leaves lastClientRect and maxBmp alone, so restoring scales the face from the last
// normal size: 200 x 100 restored as 400 x 100 gives a before of 200 x 100.
void TClockWindow::EvSize(UINT sizeType, const SIZE&) {
    const RECT client = GetClientRect();
    if (sizeType != SIZE_MINIMIZED) {
        // An empty last size gives nothing to scale from, so the present client stands in and
        // before equals after.
        if (lastClientRect.right == lastClientRect.left ||
            lastClientRect.bottom == lastClientRect.top)
            lastClientRect = client;
        const SIZE before{lastClientRect.right - lastClientRect.left,
                          lastClientRect.bottom - lastClientRect.top};
        lastClientRect = client;
        face.ScaleWithClient(before, {client.right - client.left, client.bottom - client.top},
                             digital == 1);
    }
    if (sizeType == SIZE_MINIMIZED)
        ResetFrame(client.right, client.bottom);
    else
        ResetFrame(lastClientRect.right - lastClientRect.left,
                   lastClientRect.bottom - lastClientRect.top);
    RealizePictureColors();
    UpdateFaceGeometry();
    SetFaceRect();
    if (sizeType != SIZE_MINIMIZED) {
        const RECT r = GetWindowRect();
        // Only sizes are compared, not positions. ComposeFrame reads maxBmp, so this comes before
        // it.
        maxBmp = (r.right - r.left == fitRect.right - fitRect.left &&
                  r.bottom - r.top == fitRect.bottom - fitRect.top)
                     ? 1
                     : 0;
    }
    ComposeFrame();
    // Minimising or restoring may change what the tick has to show.
    ArmTick();
}

void TClockWindow::EvSetFocus(HWND) {
    RealizePictureColors();
}

void TClockWindow::CmForcePalette() {
    palette = palette ? 0 : 1;
    RealizePictureColors();
}

// The parts of the clock, each drawn from the geometry, colours and time it is handed.
void TClockWindow::DrawHands(TDC& dc, TClockTime time) {
    // The outline has the colour of PaintClock's background brush, so without a picture it merges
    // with the background.
    const mirelo::render::THandColours colours{visual.handColor, visual.minuteColor,
                                               visual.hourColor};
    mirelo::render::DrawHands(dc, face, colours, time, IsIconic());
}

void TClockWindow::DrawSecondHand(TDC& dc, TClockTime time) {
    mirelo::render::DrawSecondHand(dc, face, time, IsIconic());
}

void TClockWindow::DrawFace(TDC& dc) {
    const HINSTANCE instance = GetApplication() ? GetApplication()->GetInstance() : nullptr;
    mirelo::render::DrawFace(dc, face, *clientDC, instance, rop);
}

void TClockWindow::DrawRubberBand(TDC& dc) {
    mirelo::render::DrawRubberBand(dc, face, digital == 1);
}

void TClockWindow::DrawDigital(TDC& dc, TClockTime time) {
    const mirelo::render::TDigitalLook look{visual.hourColor, visual.font, visual.showSec,
                                            IsIconic()};
    const TDigitalFontSize size = mirelo::render::DrawDigital(dc, face, time, *timeFormat, look);
    // The settings' font keeps the size last drawn: the font dialog starts from it.
    visual.font.lfHeight = size.height;
    visual.font.lfWidth = size.width;
}
