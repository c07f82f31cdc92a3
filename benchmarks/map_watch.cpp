// Starts a program and says when its first managed window is mapped, as the X server tells
// it: the first MapNotify of a window that is not override-redirect among the root's children
// (the window manager's frame, or the window itself without a window manager).
//   map_watch PROGRAM [ARGS...]  prints "PID MS" (MS -1 when nothing maps within 20 s) and
//   leaves the program running; the caller ends it by its process id.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: map_watch PROGRAM [ARGS...]\n");
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "map_watch: no display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so that the selection is in force before the program starts.
    if (xcb_generic_error_t* e = xcb_request_check(
            c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask))) {
        std::free(e);
        return 2;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(xcb_get_file_descriptor(c));
        // Not our output: a caller reading it to the end would wait for the program's end.
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0), dup2(null, 1), dup2(null, 2);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    const Clock::time_point deadline = start + std::chrono::seconds(20);
    double ms = -1;
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (ms < 0 && Clock::now() < deadline) {
        xcb_generic_event_t* e;
        while (ms < 0 && (e = xcb_poll_for_event(c))) {
            if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
                if (m->event == root && !m->override_redirect)
                    ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            }
            std::free(e);
        }
        if (ms < 0) poll(&fd, 1, 50);
        if (xcb_connection_has_error(c)) break;
    }
    std::printf("%d %.1f\n", int(pid), ms);
    xcb_disconnect(c);
    return 0;
}
