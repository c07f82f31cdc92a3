// The client's pixels on the screen. The core's surface is the one window-sized buffer: on X11
// it lives in memory shared with the X server, and a damaged rectangle is shown with one
// request and no copy; elsewhere the damaged rows are copied into Qt's backing store between
// beginPaint and endPaint, and flushed.
//
// Implements: surface memory for the shown client, showing damaged rectangles, X11 shared
// memory with a plain-image fallback (no MIT-SHM, a remote display), the backing-store path.
// Does not: scale (the surface is in device pixels), keep pointers into the backing store
// beyond one present, show monochrome surfaces.
#pragma once

#include "platform/gdi/Surface.h"

#include <QtGlobal>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class QBackingStore;
class QWindow;

namespace mirelo::owl {

class Presenter {
  public:
    explicit Presenter(QWindow& window);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // Pixels for width x height; `shown` false gives the surface memory of its own.
    void allocate(gdi::Surface& surface, int width, int height, bool shown);
    // Shows the boxes; a surface made before the native window existed moves into shared
    // memory first, with its pixels. The scale is asked only where it matters (the backing
    // store): asking costs more than a tick's drawing.
    void present(gdi::Surface& surface, const std::vector<RECT>& boxes,
                 const std::function<qreal()>& scale);
    // The window's native window is another now: its depth is asked again at the next present.
    void retarget();

  private:
    struct Segment {
        int id = -1;
        void* address = nullptr;
        std::uint32_t seg = 0;
        std::size_t bytes = 0;
    };
    bool x11Ready();
    bool attach(Segment& segment, std::size_t bytes);
    void release(Segment& segment);
    void share(gdi::Surface& surface);
    void putX11(const gdi::Surface& surface, const std::vector<RECT>& boxes);
    void putBackingStore(const gdi::Surface& surface, const std::vector<RECT>& boxes, qreal scale);

    QWindow& window_;
    void* connection_ = nullptr; // xcb_connection_t
    std::uint32_t gc_ = 0;
    bool x11Checked_ = false;
    bool x11_ = false;
    bool shm_ = false;
    Segment segment_;
    std::unique_ptr<QBackingStore> store_;
};

} // namespace mirelo::owl
