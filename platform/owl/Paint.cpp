#include "ClientDC.h"
#include "Window.h"

void TWindow::Paint(TDC&, bool, RECT&) {}

void TWindow::PaintNow(bool erase) {
    TClientDC dc(*this);
    RECT client = GetClientRect();
    if (erase) {
        // The class background: COLOR_WINDOW.
        HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
        FillRect(dc, &client, brush);
        DeleteObject(brush);
    }
    Paint(dc, erase, client);
}
