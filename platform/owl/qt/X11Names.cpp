/*
 * Writes one title over the four name properties of a native window, either at once or, through an
 * event filter, at each show of a widget. Both ways end in SetX11Names, which does nothing without
 * an X11 connection or a native window, so callers need not test for either.
 */
#include "X11Names.h"

#include "X11.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace mirelo::owl {

namespace {

class NamesOnShow : public QObject {
  public:
    NamesOnShow(QWidget& window, std::string title)
        : QObject(&window), window_(window), title_(std::move(title)) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == &window_ && e->type() == QEvent::Show)
            SetX11Names(window_.windowHandle(), title_);
        // The show is only watched, not consumed, so the widget still handles it.
        return false;
    }

  private:
    QWidget& window_;
    std::string title_;
};

} // namespace

void SetX11Names(QWindow* window, const std::string& title) {
    xcb_connection_t* connection = X11Connection();
    if (!connection || !window || !window->handle()) return;
    static const xcb_atom_t utf8 = X11Atom(connection, "UTF8_STRING");
    static const xcb_atom_t netName = X11Atom(connection, "_NET_WM_NAME");
    static const xcb_atom_t netIconName = X11Atom(connection, "_NET_WM_ICON_NAME");
    const auto id = xcb_window_t(window->winId());
    // Counted in bytes, as the format is 8; an empty title still replaces what was there, with a
    // value of no length.
    const auto length = std::uint32_t(title.size());
    // UTF-8 in the old properties too, as Qt writes them.
    for (xcb_atom_t property :
         {netName, netIconName, xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(XCB_ATOM_WM_ICON_NAME)})
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, property, utf8, 8, length,
                            title.data());
    xcb_flush(connection);
}

void SetX11NamesWhenShown(QWidget& window, const std::string& title) {
    new NamesOnShow(window, title); // owned by the window
}

} // namespace mirelo::owl
