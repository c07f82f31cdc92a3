// DrawIcon: the destination is masked by the icon's AND mask, then XOR-ed with its image.
#include "DeviceContext.h"
#include "Gdi.h"

#include <algorithm>

using namespace mirelo::gdi;

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    DeviceContext* dc = liveDC(hdc);
    if (!dc || !table::isLive(icon)) return FALSE;
    Surface* dst = dc->surface();
    // Having no surface to draw on still counts as success.
    if (!dst) return TRUE;
    const RECT r = dc->clip({x, y, x + icon->image.width(), y + icon->image.height()});
    if (r.left == r.right) return TRUE;
    const bool mono = dst->isMono();
    for (int py = r.top; py < r.bottom; ++py)
        for (int px = r.left; px < r.right; ++px) {
            // Icon coordinates count from the unclipped corner, so with 3 columns clipped at the
            // left, drawing starts at icon column 3.
            const int ix = px - x, iy = py - y;
            const std::uint32_t keep = monoBit(icon->mask, ix, iy) ? monoWhite : monoBlack;
            const std::uint32_t image =
                mono ? pixelFor(colorAt(icon->image, ix, iy), true) : icon->image.row(iy)[ix];
            // Where the mask bit is set, a zero image pixel leaves the destination showing and a
            // nonzero one inverts those bits.
            writePixel(*dst, px, py, ((readPixel(*dst, px, py) & keep) ^ image));
        }
    dc->damage(r);
    return TRUE;
}

// A handle that is not live is refused before it reaches remove.
BOOL DestroyIcon(HICON icon) {
    if (!table::isLive(icon)) return FALSE;
    table::remove(icon);
    return TRUE;
}
