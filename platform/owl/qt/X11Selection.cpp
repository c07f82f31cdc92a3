/*
 * Talks to the clipboard's owner over a connection of its own, with an unseen window on which the
 * answers are left. Everything the owner sends passes through readEvents, run by the socket
 * notifier while idle and by fetch while it waits; it sorts each event to the target list, the
 * first answer of a fetch or one of its later pieces. They share the Fetch record: fetch sets it
 * up, the readers mark it done or failed, and fetch takes it away again.
 */
#include "X11Selection.h"

#include "PatientWait.h"
#include "X11.h"
#include "platform/gdi/Dib.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace mirelo::owl {

namespace {

// What xcb hands out is allocated with malloc and left to the caller, hence free; a null reply may
// be held too.
template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;
template <typename Reply> Owned<Reply> own(Reply* r) {
    return Owned<Reply>(r, &std::free);
}

// Targets that say how to ask, not what is offered.
bool isMetaTarget(const QString& name) {
    return name == u"TARGETS" || name == u"MULTIPLE" || name == u"TIMESTAMP" ||
           name == u"SAVE_TARGETS" || name == u"DELETE";
}

} // namespace

struct X11Selection::Connection {
    xcb_connection_t* c = nullptr;
    xcb_window_t window = 0;
    // Targets and data have a property each, so a target list arriving in the middle of a fetch
    // does not overwrite its data.
    xcb_atom_t clipboard = 0, targets = 0, incr = 0, targetsProperty = 0, dataProperty = 0;
    std::uint8_t xfixesEvent = 0;
    // The server's time at the last change of owner, which answers for that owner repeat.
    xcb_timestamp_t ownerTime = XCB_CURRENT_TIME;

    // The fetch under way.
    struct Fetch {
        xcb_atom_t target = 0;
        bool incremental = false;
        bool done = false, failed = false;
        // Counts the INCR notice and each piece after it; fetch sees by a change here that the
        // owner is still sending.
        int pieces = 0;
        std::size_t maxBytes = 0;
        QByteArray data;
        WaitClock::time_point answerDue;
    };
    std::optional<Fetch> fetch;

    ~Connection() {
        // Runs on the early returns of Connect too; xcb wants even a connection in error
        // disconnected.
        if (c) xcb_disconnect(c);
    }
};

std::unique_ptr<X11Selection> X11Selection::Connect(const char* display, int& modalDepth) {
    auto x = std::make_unique<Connection>();
    x->c = xcb_connect(display, nullptr);
    if (!x->c || xcb_connection_has_error(x->c)) return nullptr;
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(x->c, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present) return nullptr;
    // The server hands out extension event numbers at run time, so readEvents adds this base to
    // the XFIXES number.
    x->xfixesEvent = xfixes->first_event;
    // XFIXES expects a client to state its version before other requests; the reply itself is not
    // needed.
    free(xcb_xfixes_query_version_reply(x->c, xcb_xfixes_query_version(x->c, 1, 0), nullptr));

    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x->c)).data;
    if (!screen) return nullptr;
    x->window = xcb_generate_id(x->c);
    // Property notices announce the pieces of an INCR answer; without them readPiece would not run
    // and a long answer would time out.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(x->c, XCB_COPY_FROM_PARENT, x->window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    x->clipboard = X11Atom(x->c, "CLIPBOARD");
    x->targets = X11Atom(x->c, "TARGETS");
    x->incr = X11Atom(x->c, "INCR");
    x->targetsProperty = X11Atom(x->c, "MIRELO_TARGETS");
    x->dataProperty = X11Atom(x->c, "MIRELO_DATA");
    xcb_xfixes_select_selection_input(x->c, x->window, x->clipboard,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    if (xcb_connection_has_error(x->c)) return nullptr;
    return std::unique_ptr<X11Selection>(new X11Selection(std::move(x), modalDepth));
}

X11Selection::X11Selection(std::unique_ptr<Connection> connection, int& modalDepth)
    : x_(std::move(connection)), modalDepth_(modalDepth) {
    notifier_ =
        std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(x_->c), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readEvents(); });
    askForTargets(XCB_CURRENT_TIME);
}

// Connection is complete only here, so the destructor cannot be defaulted in the header. The
// notifier, declared after the connection, goes before it, while the socket is still open.
X11Selection::~X11Selection() = default;

void X11Selection::askForTargets(std::uint32_t time) {
    // Emptied before the owner answers, so that the last owner's targets are not offered for the
    // new one; a refusal leaves the list empty.
    targets_.clear();
    x_->ownerTime = time;
    xcb_convert_selection(x_->c, x_->window, x_->clipboard, x_->targets, x_->targetsProperty, time);
    xcb_flush(x_->c);
}

void X11Selection::readEvents() {
    xcb_connection_t* c = x_->c;
    while (xcb_generic_event_t* raw = xcb_poll_for_event(c)) {
        const auto event = own(raw);
        // Selection answers come by SendEvent, which sets the top bit: 0x9F becomes 31,
        // XCB_SELECTION_NOTIFY.
        const int type = event->response_type & 0x7F;
        if (type == x_->xfixesEvent + XCB_XFIXES_SELECTION_NOTIFY) {
            const auto* e = reinterpret_cast<xcb_xfixes_selection_notify_event_t*>(raw);
            // Asked at once, answered whenever: the menu uses the last answer meanwhile.
            askForTargets(e->timestamp);
        } else if (type == XCB_SELECTION_NOTIFY) {
            const auto* e = reinterpret_cast<xcb_selection_notify_event_t*>(raw);
            // An answer for an earlier owner repeats the time it was asked at; some owners say
            // no time at all.
            if (e->time != x_->ownerTime && e->time != XCB_CURRENT_TIME) continue;
            const bool refused = e->property == XCB_ATOM_NONE;
            if (e->target == x_->targets) {
                if (!refused) readTargets();
            } else if (x_->fetch && e->target == x_->fetch->target) {
                readAnswer(refused);
            }
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto* e = reinterpret_cast<xcb_property_notify_event_t*>(raw);
            // The notices for a whole answer and for the INCR announcement come before the fetch
            // is incremental, and are passed over. Reading a piece deletes the property, which
            // gives a notice as well, but not one of a new value.
            if (x_->fetch && x_->fetch->incremental && e->atom == x_->dataProperty &&
                e->state == XCB_PROPERTY_NEW_VALUE)
                readPiece();
        }
    }
    // A socket closed at the other end stays readable, so the notifier would fire without end.
    if (xcb_connection_has_error(c)) notifier_->setEnabled(false);
}

void X11Selection::readTargets() {
    xcb_connection_t* c = x_->c;
    auto r = own(xcb_get_property_reply(
        c, xcb_get_property(c, 1, x_->window, x_->targetsProperty, XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    if (!r || r->format != 32) return;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
    const int n = xcb_get_property_value_length(r.get()) / 4;
    // All the names are asked for before the first reply is waited for, which costs about one
    // round trip instead of one for each atom.
    std::vector<xcb_get_atom_name_cookie_t> cookies;
    for (int i = 0; i < n; ++i)
        cookies.push_back(xcb_get_atom_name(c, atoms[i]));
    QStringList names;
    for (auto cookie : cookies) {
        auto name = own(xcb_get_atom_name_reply(c, cookie, nullptr));
        if (!name) continue;
        const QString s = QString::fromLatin1(xcb_get_atom_name_name(name.get()),
                                              xcb_get_atom_name_name_length(name.get()));
        if (!isMetaTarget(s) && !names.contains(s)) names.push_back(s);
    }
    targets_ = names;
}

void X11Selection::readAnswer(bool refused) {
    auto& f = *x_->fetch;
    if (refused) {
        f.failed = true;
        return;
    }
    xcb_connection_t* c = x_->c;
    auto r = own(xcb_get_property_reply(c,
                                        xcb_get_property(c, 1, x_->window, x_->dataProperty,
                                                         XCB_GET_PROPERTY_TYPE_ANY, 0,
                                                         std::uint32_t(f.maxBytes / 4 + 1)),
                                        nullptr));
    // Bytes left over mean the answer is longer than was asked for. The server then keeps the
    // property, and fetch deletes it at its end.
    if (!r || r->bytes_after > 0) {
        f.failed = true;
    } else if (r->type == x_->incr) {
        // The owner sends pieces, each once the one before is gone: reading deletes it.
        f.incremental = true;
        ++f.pieces;
        f.answerDue = WaitClock::now() + std::chrono::milliseconds(answerMs);
    } else {
        f.data = QByteArray(static_cast<const char*>(xcb_get_property_value(r.get())),
                            xcb_get_property_value_length(r.get()));
        f.done = true;
    }
}

void X11Selection::readPiece() {
    auto& f = *x_->fetch;
    xcb_connection_t* c = x_->c;
    // Does not fall below zero, as a piece is checked against it before it is appended.
    const std::size_t room = f.maxBytes - std::size_t(f.data.size());
    auto r = own(xcb_get_property_reply(c,
                                        xcb_get_property(c, 1, x_->window, x_->dataProperty,
                                                         XCB_GET_PROPERTY_TYPE_ANY, 0,
                                                         std::uint32_t(room / 4 + 1)),
                                        nullptr));
    const int length = r ? xcb_get_property_value_length(r.get()) : 0;
    // The length is asked for in units of four bytes, so a little too much can arrive. With
    // maxBytes 10 and 6 bytes held, room is 4 and 8 bytes are asked for: a piece of 6 comes whole
    // but is over the room, and one of 9 leaves a byte behind.
    if (!r || r->bytes_after > 0 || std::size_t(length) > room) {
        f.failed = true;
    } else if (length == 0) {
        f.done = true; // an empty piece ends the answer
    } else {
        f.data.append(static_cast<const char*>(xcb_get_property_value(r.get())), length);
        ++f.pieces;
        f.answerDue = WaitClock::now() + std::chrono::milliseconds(answerMs);
    }
}

std::optional<QByteArray> X11Selection::fetch(const QString& target, std::size_t maxBytes) {
    if (xcb_connection_has_error(x_->c)) return std::nullopt;
    const QByteArray name = target.toLatin1();
    Connection::Fetch f;
    f.target = X11Atom(x_->c, name.constData());
    // Keeps the byte count within an int, even with the extra unit the readers ask for.
    f.maxBytes = std::min<std::size_t>(maxBytes, std::size_t(INT32_MAX) - 8);
    f.answerDue = WaitClock::now() + std::chrono::milliseconds(answerMs);
    x_->fetch = std::move(f);
    // A late answer to an earlier request may still lie in the property.
    xcb_delete_property(x_->c, x_->window, x_->dataProperty);
    xcb_convert_selection(x_->c, x_->window, x_->clipboard, x_->fetch->target, x_->dataProperty,
                          x_->ownerTime);
    xcb_flush(x_->c);
    // A long answer may take as long as its pieces keep coming, within a bound of its own.
    const auto latest = WaitClock::now() + std::chrono::seconds(10);
    for (;;) {
        const int pieces = x_->fetch->pieces;
        // Each round ends at a new piece, so that the next one waits for the later answerDue that
        // piece has set; latest bounds all the rounds together.
        const WaitEnd end = WaitPatiently(
            [this, pieces] {
                readEvents();
                return x_->fetch->done || x_->fetch->failed || x_->fetch->pieces != pieces;
            },
            std::min(x_->fetch->answerDue, latest), modalDepth_);
        if (end != WaitEnd::Done || x_->fetch->done || x_->fetch->failed) break;
    }
    Connection::Fetch result = std::move(*x_->fetch);
    x_->fetch.reset();
    // Whatever comes later for this request finds no fetch and is dropped with its property.
    xcb_delete_property(x_->c, x_->window, x_->dataProperty);
    xcb_flush(x_->c);
    // A wait that ran out leaves done unset, so pieces of an unfinished answer are not returned.
    if (!result.done || result.failed) return std::nullopt;
    return result.data;
}

// The owner sends only the pixmap's id, four bytes; size and bits are then asked of the server.
// The pixmap may be gone by either request, which gives a null reply and a null picture.
QImage X11Selection::pixmap() {
    const std::optional<QByteArray> id = fetch(QStringLiteral("PIXMAP"), 4);
    if (!id || id->size() != 4) return {};
    xcb_connection_t* c = x_->c;
    xcb_pixmap_t pixmap = 0;
    std::memcpy(&pixmap, id->constData(), 4);
    auto geometry = own(xcb_get_geometry_reply(c, xcb_get_geometry(c, pixmap), nullptr));
    if (!geometry || !gdi::fitsDibLimit(geometry->width, geometry->height)) return {};
    const int width = geometry->width, height = geometry->height, depth = geometry->depth;
    if (depth != 1 && depth != 24 && depth != 32) return {};
    auto image = own(xcb_get_image_reply(c,
                                         xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, 0, 0,
                                                       geometry->width, geometry->height, ~0u),
                                         nullptr));
    // Waiting for the replies may have moved events from the socket into xcb's queue, where the
    // notifier does not see them.
    readEvents();
    if (!image) return {};
    const xcb_setup_t* setup = xcb_get_setup(c);
    int bitsPerPixel = 0, pad = 32;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth)
            bitsPerPixel = f.data->bits_per_pixel, pad = f.data->scanline_pad;
    // Depth 24 is taken only when stored in 32 bits, as the rows are copied below at four bytes a
    // pixel.
    if (bitsPerPixel != (depth == 1 ? 1 : 32) || pad % 8 != 0) return {};
    // Rows are padded to whole units of pad bits: 33 pixels at 1 bit with pad 32 take 2 units, 8
    // bytes, of which 5 are copied.
    const std::size_t stride = (std::size_t(width) * bitsPerPixel + pad - 1) / pad * (pad / 8);
    // The copies below read height rows of stride bytes, so a shorter reply must stop here.
    if (std::size_t(xcb_get_image_data_length(image.get())) < stride * std::size_t(height))
        return {};
    const auto* bits = xcb_get_image_data(image.get());
    if (depth == 1) {
        // A 1 is the foreground, which a bitmap shows black.
        const bool lsb = setup->bitmap_format_bit_order == XCB_IMAGE_ORDER_LSB_FIRST;
        QImage out(width, height, lsb ? QImage::Format_MonoLSB : QImage::Format_Mono);
        out.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        // Copied row by row, as the padding of the server's rows may differ from QImage's.
        for (int y = 0; y < height; ++y)
            std::memcpy(out.scanLine(y), bits + std::size_t(y) * stride,
                        std::size_t(width + 7) / 8);
        return out;
    }
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return {};
    QImage out(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        std::memcpy(out.scanLine(y), bits + std::size_t(y) * stride, std::size_t(width) * 4);
    return out;
}

} // namespace mirelo::owl
