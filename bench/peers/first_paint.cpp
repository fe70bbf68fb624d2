// Starts a program and reports how long it took from exec until its window first showed content,
// as the X server saw it, so that programs written with any toolkit (or none) are timed alike.
//
//   first_paint [--photo] [--timeout SECONDS] -- PROGRAM [ARGS...]
//
// Before starting the program it watches the root window for new top-level windows. Every new
// window that can be drawn on gets a damage watch (DAMAGE extension); each time a watched window
// is drawn on, its visible pixels are read back, and the first drawing that leaves content in it
// ends the wait:
//   - by default, a window holding at least two different colours (a window manager or toolkit
//     clearing a window to its background colour does not count);
//   - with --photo, a window holding at least 10 000 pixels of the benchmark photo's green.
// Only windows that carry a WM_CLASS count, so the window manager's frames are left out.
//
// Prints "<milliseconds> <pid>" and leaves the program running (the caller measures it further and
// ends it); the program's own output goes to the standard error. Exits 1 when nothing was shown within the timeout
// (default 20 s), 2 on bad usage.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

struct Options {
    bool photo = false;
    double timeoutSeconds = 20;
    std::vector<char *> command;
};

bool ParseOptions(int argc, char **argv, Options &options)
{
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--photo") == 0)
            options.photo = true;
        else if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc)
            options.timeoutSeconds = std::atof(argv[++i]);
        else
            return false;
    }
    for (++i; i < argc; ++i)
        options.command.push_back(argv[i]);
    options.command.push_back(nullptr);
    return options.command.size() > 1 && options.timeoutSeconds > 0;
}

// Windows vanish at any time, often between an event and the request that follows it; such
// errors only mean that the window is no longer of interest.
int IgnoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

bool IsPhotoGreen(unsigned long pixel)
{
    const int r = int((pixel >> 16) & 0xff);
    const int g = int((pixel >> 8) & 0xff);
    const int b = int(pixel & 0xff);
    return g > r + 48 && g > b + 48;
}

// Whether the visible part of `window` shows content (see the top of the file).
bool ShowsContent(Display *display, Window window, bool photo)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    int rootX = 0;
    int rootY = 0;
    Window child;
    XTranslateCoordinates(display, window, attributes.root, 0, 0, &rootX, &rootY, &child);
    const int screenW = DisplayWidth(display, DefaultScreen(display));
    const int screenH = DisplayHeight(display, DefaultScreen(display));
    const int left = std::max(0, -rootX);
    const int top = std::max(0, -rootY);
    const int right = std::min(attributes.width, screenW - rootX);
    const int bottom = std::min(attributes.height, screenH - rootY);
    if (right <= left || bottom <= top)
        return false;
    XImage *image
        = XGetImage(display, window, left, top, unsigned(right - left), unsigned(bottom - top), AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    bool shows = false;
    long green = 0;
    const unsigned long first = XGetPixel(image, 0, 0) & 0xffffff;
    for (int y = 0; y < image->height && !shows; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y) & 0xffffff;
            if (photo ? IsPhotoGreen(pixel) && ++green >= 10000 : pixel != first) {
                shows = true;
                break;
            }
        }
    }
    XDestroyImage(image);
    return shows;
}

bool HasClass(Display *display, Window window)
{
    XClassHint hint {};
    if (!XGetClassHint(display, window, &hint))
        return false;
    XFree(hint.res_name);
    XFree(hint.res_class);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: first_paint [--photo] [--timeout SECONDS] -- PROGRAM [ARGS...]\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "first_paint: cannot open the display\n");
        return 1;
    }
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "first_paint: the X server has no DAMAGE extension\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(ConnectionNumber(display));
        // The program's output goes to our error output: our standard output carries only the
        // figure, and a caller reading it must not wait for the program to close it.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(options.command[0], options.command.data());
        std::perror("first_paint: exec");
        _exit(127);
    }
    if (pid < 0) {
        std::perror("first_paint: fork");
        return 1;
    }

    const Clock::time_point deadline
        = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.timeoutSeconds));
    std::map<Window, Damage> watched;
    pollfd connection { ConnectionNumber(display), POLLIN, 0 };
    while (Clock::now() < deadline) {
        if (XPending(display) == 0) {
            poll(&connection, 1, 50);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            const Window window = event.xcreatewindow.window;
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, window, &attributes) && attributes.c_class == InputOutput)
                watched[window] = XDamageCreate(display, window, XDamageReportNonEmpty);
        } else if (event.type == damageEvent + XDamageNotify) {
            const Clock::time_point seen = Clock::now();
            const auto *damage = reinterpret_cast<const XDamageNotifyEvent *>(&event);
            XDamageSubtract(display, damage->damage, None, None);
            if (HasClass(display, damage->drawable) && ShowsContent(display, damage->drawable, options.photo)) {
                const double ms = std::chrono::duration<double, std::milli>(seen - start).count();
                std::printf("%.1f %d\n", ms, int(pid));
                for (const auto &[window, watch] : watched)
                    XDamageDestroy(display, watch);
                XCloseDisplay(display);
                return 0;
            }
        }
    }
    std::fprintf(stderr, "first_paint: %s showed nothing within %.0f s\n", options.command[0], options.timeoutSeconds);
    kill(pid, SIGTERM);
    return 1;
}
