// Starts one program on the current X display and reports, on one line:
//   <ms to the top-level MapNotify> <ms to the first red title pixel> <VmRSS kB at the sample time>
// then kills it and waits until its window is gone, so the next start sees a clean screen.
// Usage: startup [--rss-at MS] [--timeout MS] PROGRAM [ARGS...]
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The first text line of the window: where the title is drawn in pure red.
constexpr int regionX = 224, regionY = 8, regionW = 441 - 224 + 1, regionH = 29 - 8 + 1;

double nowMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&free)>;

long vmRssKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// Whether any pixel of the title line is exactly (255, 0, 0); false while the window cannot be
// read (not yet viewable).
bool titleIsRed(xcb_connection_t *c, xcb_window_t window)
{
    Reply<xcb_get_image_reply_t> image(
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, regionX, regionY,
                                          regionW, regionH, ~0u),
                            nullptr),
        &free);
    if (!image)
        return false;
    const uint8_t *data = xcb_get_image_data(image.get());
    const int length = xcb_get_image_data_length(image.get());
    // 24-bit depth at 32 bits a pixel, least significant byte first: B, G, R, unused.
    for (int i = 0; i + 3 < length; i += 4) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 255)
            return true;
    }
    return false;
}

[[noreturn]] void fail(const char *why)
{
    std::fprintf(stderr, "startup: %s\n", why);
    std::exit(1);
}

} // namespace

int main(int argc, char *argv[])
{
    double rssAt = 1500, timeout = 15000;
    int first = 1;
    for (; first + 1 < argc && std::strncmp(argv[first], "--", 2) == 0; first += 2) {
        if (std::strcmp(argv[first], "--rss-at") == 0)
            rssAt = std::atof(argv[first + 1]);
        else if (std::strcmp(argv[first], "--timeout") == 0)
            timeout = std::atof(argv[first + 1]);
        else
            fail("unknown option");
    }
    if (first >= argc)
        fail("usage: startup [--rss-at MS] [--timeout MS] PROGRAM [ARGS...]");

    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        fail("cannot open the display");
    const xcb_setup_t *setup = xcb_get_setup(c);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        fail("the pixel test expects an LSB-first server");
    const xcb_screen_t *screen = xcb_setup_roots_iterator(setup).data;
    if (screen->root_depth != 24)
        fail("the pixel test expects a 24-bit screen");

    // Every map and destroy of a top-level window arrives as an event on the root.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    // Settled before the start, so no map can slip past.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    const double start = nowMs();
    const pid_t pid = fork();
    if (pid < 0)
        fail("fork failed");
    if (pid == 0) {
        execvp(argv[first], argv + first);
        _exit(127);
    }

    xcb_window_t window = XCB_NONE;
    double mapped = -1, framed = -1;
    long rss = -1;
    bool destroyed = false;
    for (;;) {
        const double t = nowMs() - start;
        while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_MAP_NOTIFY && window == XCB_NONE) {
                auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                if (!map->override_redirect) {
                    window = map->window;
                    mapped = t;
                }
            } else if (type == XCB_DESTROY_NOTIFY) {
                auto *gone = reinterpret_cast<xcb_destroy_notify_event_t *>(event);
                destroyed |= gone->window == window;
            }
            free(event);
        }
        if (xcb_connection_has_error(c))
            fail("lost the display");
        if (window != XCB_NONE && framed < 0 && titleIsRed(c, window))
            framed = nowMs() - start;
        if (rss < 0 && t >= rssAt)
            rss = vmRssKb(pid);
        if ((framed >= 0 && rss >= 0) || t > timeout)
            break;
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            fail("the program ended by itself");
        // Poll the screen about every millisecond until the frame shows, then just wait.
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&fd, 1, framed < 0 ? 1 : int(rssAt - t) + 1);
    }

    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    // The server tears the window down once it sees the client gone; wait for that.
    const double deadline = nowMs() + 5000;
    while (window != XCB_NONE && !destroyed && nowMs() < deadline) {
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&fd, 1, 50);
        while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            if ((event->response_type & 0x7f) == XCB_DESTROY_NOTIFY)
                destroyed |= reinterpret_cast<xcb_destroy_notify_event_t *>(event)->window
                    == window;
            free(event);
        }
    }
    xcb_disconnect(c);

    if (mapped < 0 || framed < 0) {
        std::fprintf(stderr, "startup: %s within %.0f ms\n",
                     mapped < 0 ? "no window mapped" : "no red title pixel", timeout);
        return 1;
    }
    std::printf("%.2f %.2f %ld\n", mapped, framed, rss);
    return 0;
}
