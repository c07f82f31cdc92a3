#include "Window.h"

// The class background brush (COLOR_WINDOW + 1) erases before the paint.
static constexpr std::uint32_t kWindowBackground = 0x00FFFFFF;

void TWindow::Paint(TDC&, bool, RECT&) {}

void TWindow::PaintNow(bool erase) {
    auto& s = ClientSurface();
    if (erase && !s.isMono()) {
        for (int y = 0; y < s.height(); ++y)
            std::fill_n(s.row(y), s.width(), kWindowBackground);
        s.addDamage({0, 0, s.width(), s.height()});
    }
}
