#include "ClientDC.h"
#include "Window.h"

void TWindow::Paint(TDC&, bool, RECT&) {}

void TWindow::PaintNow(bool erase) {
    // One paint DC for the window's life: a repaint every second makes no DC.
    if (!paintDC_) paintDC_ = std::make_unique<TClientDC>(*this);
    TDC& dc = *paintDC_;
    RECT client = GetClientRect();
    if (erase) {
        // The class background: COLOR_WINDOW.
        HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
        FillRect(dc, &client, brush);
        DeleteObject(brush);
    }
    Paint(dc, erase, client);
}
