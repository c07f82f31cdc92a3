/*
 * Puts the damaged boxes of a surface on a QWindow by one of two routes: straight to the X server
 * for a 24-bit X11 window, otherwise through a QBackingStore. On the X11 route the surface adopts,
 * where possible, a shared memory segment that the server reads itself; plain image requests serve
 * when that is refused. A new segment is adopted before the old one is released, so the surface is
 * not left pointing at unmapped memory. After the native window is replaced, retarget makes the
 * next present probe it again.
 */
#include "Presenter.h"

#include "X11.h"

#include <QBackingStore>
#include <QImage>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

namespace mirelo::owl {

namespace {

xcb_connection_t* xcb(void* c) {
    return static_cast<xcb_connection_t*>(c);
}

} // namespace

Presenter::Presenter(QWindow& window) : window_(window) {}

Presenter::~Presenter() {
    release(segment_);
    if (gc_ && connection_) xcb_free_gc(xcb(connection_), gc_);
}

bool Presenter::x11Ready() {
    if (x11Checked_) return x11_;
    if (!window_.handle()) return false; // asked again once the native window exists
    // Set before the tests, so a refusal is remembered too: later calls return x11_ without asking
    // the server, until retarget clears both flags.
    x11Checked_ = true;
    xcb_connection_t* c = X11Connection();
    if (!c) return false;
    const auto id = xcb_window_t(window_.winId());
    // The surface's pixels are 0x00RRGGBB: right for a 24-bit window, not for one with alpha.
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    const bool depth24 = g && g->depth == 24;
    std::free(g);
    if (!depth24) return false;
    connection_ = c;
    gc_ = xcb_generate_id(c);
    xcb_create_gc(c, gc_, id, 0, nullptr);
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_shm_id);
    shm_ = ext && ext->present;
    x11_ = true;
    return true;
}

// Needs connection_, so x11Ready must have succeeded first. The caller owns the filled segment and
// gives it back through release.
bool Presenter::attach(Segment& s, std::size_t bytes) {
    s.id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (s.id < 0) return false;
    s.address = shmat(s.id, nullptr, 0);
    if (s.address == reinterpret_cast<void*>(-1)) {
        shmctl(s.id, IPC_RMID, nullptr);
        s = {};
        return false;
    }
    s.seg = xcb_generate_id(xcb(connection_));
    // The checked request waits for the server's answer. That shows whether the server can reach
    // the memory at all, and it keeps the removal mark below from coming before the server has
    // attached. The final 1 asks for a read-only attachment.
    xcb_generic_error_t* error = xcb_request_check(
        xcb(connection_), xcb_shm_attach_checked(xcb(connection_), s.seg, std::uint32_t(s.id), 1));
    // Marked for removal now: it goes when both sides have let go, even if we end abruptly.
    shmctl(s.id, IPC_RMID, nullptr);
    if (error) {
        std::free(error);
        shmdt(s.address);
        s = {};
        return false;
    }
    s.bytes = bytes;
    return true;
}

void Presenter::release(Segment& s) {
    // A segment without an address holds nothing, so releasing one that was never attached does no
    // harm.
    if (!s.address) return;
    // The server reads the requests in order: puts from the old memory finish before it goes.
    if (connection_) xcb_shm_detach(xcb(connection_), s.seg);
    shmdt(s.address);
    s = {};
}

void Presenter::allocate(gdi::Surface& surface, int width, int height, bool shown) {
    // Four bytes a pixel: 800 x 600 takes 1,920,000 bytes. A negative side counts as 0, which
    // leads to the plain path below.
    const std::size_t bytes = std::size_t(std::max(width, 0)) * std::max(height, 0) * 4;
    if (shown && !surface.isMono() && bytes > 0 && x11Ready() && shm_) {
        Segment fresh;
        if (attach(fresh, bytes)) {
            surface.resize(0, 0);
            surface.adopt(static_cast<std::uint32_t*>(fresh.address), width, height, width);
            release(segment_);
            segment_ = fresh;
            return;
        }
        shm_ = false; // refused once (a remote display): plain images from now on
    }
    // The surface is resized before the release because its pixels may still lie in segment_.
    surface.resize(width, height);
    release(segment_);
    if (store_ && shown) store_->resize(window_.size());
}

// Catches a surface that allocate left in other memory, for instance one sized before it was
// shown. Once its data is the segment's address, later calls return at once.
void Presenter::share(gdi::Surface& surface) {
    const std::size_t bytes = std::size_t(surface.width()) * surface.height() * 4;
    if (!shm_ || bytes == 0 || segment_.address == surface.data()) return;
    Segment fresh;
    if (!attach(fresh, bytes)) {
        shm_ = false;
        return;
    }
    surface.adopt(static_cast<std::uint32_t*>(fresh.address), surface.width(), surface.height(),
                  surface.width());
    release(segment_);
    segment_ = fresh;
}

// The graphics context was made for the old window and is made again by the next x11Ready. The
// segment stays, as it is attached to the connection and not to a window.
void Presenter::retarget() {
    if (gc_ && connection_) xcb_free_gc(xcb(connection_), gc_);
    gc_ = 0;
    x11Checked_ = x11_ = false;
}

void Presenter::present(gdi::Surface& surface, const std::vector<RECT>& boxes,
                        const std::function<qreal()>& scale) {
    if (surface.isMono() || !window_.isExposed()) return;
    if (x11Ready()) {
        // share comes first because putX11 picks its kind of request by comparing the surface's
        // address with the segment's.
        share(surface);
        putX11(surface, boxes);
    } else {
        putBackingStore(surface, boxes, scale());
    }
}

void Presenter::putX11(const gdi::Surface& surface, const std::vector<RECT>& boxes) {
    xcb_connection_t* c = xcb(connection_);
    const auto id = xcb_window_t(window_.winId());
    const bool shared = segment_.address == surface.data();
    std::vector<std::uint32_t> rows;
    for (const RECT& r : boxes) {
        const int w = r.right - r.left, h = r.bottom - r.top;
        if (shared) {
            // No pixels travel here: the request names the segment, the size of the whole image
            // and the box to copy from it.
            xcb_shm_put_image(c, id, gc_, std::uint16_t(surface.stride()),
                              std::uint16_t(surface.height()), std::uint16_t(r.left),
                              std::uint16_t(r.top), std::uint16_t(w), std::uint16_t(h),
                              std::int16_t(r.left), std::int16_t(r.top), 24,
                              XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_.seg, 0);
            continue;
        }
        // A plain image must fit in one request; bands of rows keep it there.
        const std::size_t maxBytes = std::size_t(xcb_get_maximum_request_length(c)) * 4 - 64;
        // The server's limit counts units of four bytes, and 64 bytes are kept back for the
        // request's header. With a limit of 65,535 units maxBytes is 262,076, so a box 1000 pixels
        // wide goes out in bands of 65 rows. At least one row is taken, or the loop would not
        // advance.
        const int band = int(std::max<std::size_t>(1, maxBytes / (std::size_t(w) * 4)));
        for (int top = r.top; top < r.bottom; top += band) {
            const int n = std::min(band, r.bottom - top);
            // The request expects rows exactly w pixels long, while the surface's rows are a full
            // stride apart, so they are packed together first.
            rows.resize(std::size_t(w) * n);
            for (int y = 0; y < n; ++y)
                std::memcpy(rows.data() + std::size_t(y) * w, surface.row(top + y) + r.left,
                            std::size_t(w) * 4);
            xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, id, gc_, std::uint16_t(w), std::uint16_t(n),
                          std::int16_t(r.left), std::int16_t(top), 0, 24,
                          std::uint32_t(rows.size() * 4),
                          reinterpret_cast<const std::uint8_t*>(rows.data()));
        }
    }
    // The requests may still sit in the connection's buffer; without this the picture could wait
    // there.
    xcb_flush(c);
}

void Presenter::putBackingStore(const gdi::Surface& surface, const std::vector<RECT>& boxes,
                                qreal scale) {
    if (!store_) {
        store_ = std::make_unique<QBackingStore>(&window_);
        store_->resize(window_.size());
    }
    // Qt's region is in device-independent units and the boxes are in device pixels: at scale 2 a
    // box from 100 to 200 becomes x 50 with width 51.
    QRegion region;
    for (const RECT& r : boxes)
        region += QRect(int(r.left / scale), int(r.top / scale),
                        int((r.right - r.left) / scale) + 1, int((r.bottom - r.top) / scale) + 1);
    store_->beginPaint(region);
    QPaintDevice* device = store_->paintDevice();
    if (device && device->devType() == QInternal::Image) {
        auto* image = static_cast<QImage*>(device);
        // The boxes are written at the surface's own coordinates, so a smaller image would be
        // overrun. If it does not fit, the copy is skipped.
        const bool fits = image->depth() == 32 && image->width() >= surface.width() &&
                          image->height() >= surface.height();
        if (fits)
            for (const RECT& r : boxes)
                for (int y = r.top; y < r.bottom; ++y) {
                    const std::uint32_t* from = surface.row(y) + r.left;
                    // constScanLine: scanLine could detach the image and leave us writing to a
                    // copy.
                    auto* to = reinterpret_cast<std::uint32_t*>(
                                   const_cast<uchar*>(image->constScanLine(y))) +
                               r.left;
                    for (int x = 0; x < r.right - r.left; ++x)
                        to[x] = from[x] | 0xFF000000u; // opaque, whatever the format
                }
    }
    store_->endPaint();
    store_->flush(region);
}

} // namespace mirelo::owl
