// The screen as the X server holds it, through Xlib and its shape extension.
#include "platform/window/ScreenProbe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace ZUN {

// Reads back what an X server holds, such as window positions, shapes, screen pixels and the
// cursor, over one private connection opened by the constructor. The connection and the ids of the
// windows the probe makes live in the state, and the destructor gives both back. The queries first
// turn away a missing connection or unusable arguments, then hold an ErrorTrap while they talk to
// the server, so a vanished window gives a plain failure value. Results are copied into the
// caller's types and Xlib's own buffers are freed before returning.
struct ScreenProbe::State {
    Display* display = nullptr;
    std::vector<Window> windows; // the probe's own
};

namespace {

// A query about a window that has gone away answers with an error, which Xlib's own handler
// would turn into the end of the process: while a query runs, errors are only counted.
std::mutex g_errorLock;
// Written by the handler and read by ErrorTrap, both while g_errorLock is held.
int g_errors = 0;

int CountError(Display*, XErrorEvent*)
{
    ++g_errors;
    return 0;
}

// Swaps in the counting handler for one scope. Xlib has a single error handler for the whole
// process, so the lock lets one trap exist at a time. The mutex is not recursive: a method holding
// a trap must not call another that makes one.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display) : m_lock(g_errorLock), m_display(display)
    {
        // Errors of requests sent earlier arrive here, under the previous handler, and are not
        // charged to this query.
        XSync(m_display, False);
        g_errors = 0;
        m_previous = XSetErrorHandler(CountError);
    }
    ~ErrorTrap()
    {
        // Waits for the last replies while the counting handler is still in place; restoring first
        // would let a late error reach the previous handler. The lock is released after this body,
        // when the members go.
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }
    bool Failed()
    {
        // Requests are buffered and errors come back asynchronously, so the count means something
        // only after this round trip. It covers everything since the trap began, so one failure
        // keeps later calls true.
        XSync(m_display, False);
        return g_errors != 0;
    }

private:
    std::lock_guard<std::mutex> m_lock;
    Display* m_display;
    int (*m_previous)(Display*, XErrorEvent*) = nullptr;
};

// The byte of a channel under an X visual mask, scaled to 0..255.
uint32_t Channel(unsigned long pixel, unsigned long mask)
{
    // Without this, the search for the lowest set bit would never end.
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long top = mask >> shift;
    // For the mask 0xF800 the shift is 11 and top is 31, so a channel value of 16 gives 16 * 255 /
    // 31 = 131, and 31 gives the full 255.
    return uint32_t(((pixel & mask) >> shift) * 255 / top);
}

} // namespace

ScreenProbe::ScreenProbe() : m_state(std::make_unique<State>())
{
    // A display that is there can still turn a connection away for a moment (a server busy
    // closing the last client's resources): a probe tries for up to a second before it
    // reports that there is none.
    for (int attempt = 0; attempt < 50 && !m_state->display; ++attempt) {
        // No pause before the first try: 49 pauses of 20 ms make 980 ms at most.
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        m_state->display = XOpenDisplay(nullptr);
    }
}

ScreenProbe::~ScreenProbe()
{
    if (!m_state->display) return;
    // The ids mean something only on this connection, so the windows go before it is closed.
    for (Window w : m_state->windows) XDestroyWindow(m_state->display, w);
    XCloseDisplay(m_state->display);
}

bool ScreenProbe::IsOpen() const { return m_state->display != nullptr; }

int ScreenProbe::ScreenWidth() const
{
    return m_state->display ? DisplayWidth(m_state->display, DefaultScreen(m_state->display)) : 0;
}

int ScreenProbe::ScreenHeight() const
{
    return m_state->display ? DisplayHeight(m_state->display, DefaultScreen(m_state->display)) : 0;
}

ScreenProbe::Placement ScreenProbe::WindowPlacement(uint64_t window)
{
    Placement p;
    Display* d = m_state->display;
    if (!d || window == 0) return p;
    ErrorTrap trap(d);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, Window(window), &attributes) || trap.Failed()) return p;
    Window child = 0;
    int x = 0, y = 0;
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame. Translating the window's own origin to the root gives the place on screen: a client
    // at (4, 24) inside a borderless frame at (100, 100) comes out as (104, 124).
    if (!XTranslateCoordinates(d, Window(window), DefaultRootWindow(d), 0, 0, &x, &y, &child) || trap.Failed())
        return p;
    p.exists = true;
    p.viewable = attributes.map_state == IsViewable;
    p.x = x;
    p.y = y;
    p.width = attributes.width;
    p.height = attributes.height;
    return p;
}

bool ScreenProbe::WindowResizable(uint64_t window, bool& known)
{
    known = false;
    Display* d = m_state->display;
    if (!d || window == 0) return false;
    ErrorTrap trap(d);
    XSizeHints hints{};
    long supplied = 0;
    // Without size hints nothing fixes the size: the answer is true, with known left false.
    if (!XGetWMNormalHints(d, Window(window), &hints, &supplied) || trap.Failed()) return true;
    known = true;
    // A size field counts only when its flag is set. Least and greatest both 640x480 is fixed; a
    // greatest of 640x960 still leaves the height free.
    const bool fixed = (hints.flags & PMinSize) && (hints.flags & PMaxSize) && hints.min_width == hints.max_width &&
                       hints.min_height == hints.max_height;
    return !fixed;
}

bool ScreenProbe::WindowShape(uint64_t window, std::vector<Rect>& rectangles)
{
    rectangles.clear();
    Display* d = m_state->display;
    int event = 0, error = 0;
    if (!d || window == 0 || !XShapeQueryExtension(d, &event, &error)) return false;
    ErrorTrap trap(d);
    Bool bounding = False, clip = False;
    int bx = 0, by = 0, cx = 0, cy = 0;
    unsigned bw = 0, bh = 0, cw = 0, ch = 0;
    // The extents tell whether a bounding shape was set at all; an unshaped window would otherwise
    // yield its plain rectangle from the list query.
    if (!XShapeQueryExtents(d, Window(window), &bounding, &bx, &by, &bw, &bh, &clip, &cx, &cy, &cw, &ch) ||
        trap.Failed() || !bounding)
        return false;
    int count = 0, ordering = 0;
    XRectangle* list = XShapeGetRectangles(d, Window(window), ShapeBounding, &count, &ordering);
    if (trap.Failed()) return false;
    for (int i = 0; i < count; ++i) rectangles.push_back({list[i].x, list[i].y, list[i].width, list[i].height});
    if (list) XFree(list);
    return true;
}

bool ScreenProbe::CaptureScreen(int x, int y, int width, int height, std::vector<uint32_t>& pixels)
{
    pixels.clear();
    Display* d = m_state->display;
    // The far edges are exclusive: on a screen 1280 wide, x = 1200 with width 80 passes and 81
    // does not. The sizes are 0 without a connection.
    if (!d || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > ScreenWidth() ||
        y + height > ScreenHeight())
        return false;
    ErrorTrap trap(d);
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image || trap.Failed()) {
        if (image) XDestroyImage(image);
        return false;
    }
    pixels.resize(size_t(width) * size_t(height));
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            const unsigned long p = XGetPixel(image, col, row);
            // Red lands in the lowest byte whatever the visual's layout: red 0x12, green 0x34,
            // blue 0x56 become 0x00563412.
            pixels[size_t(row) * size_t(width) + size_t(col)] = Channel(p, image->red_mask) |
                                                                 (Channel(p, image->green_mask) << 8) |
                                                                 (Channel(p, image->blue_mask) << 16);
        }
    XDestroyImage(image);
    return true;
}

std::string ScreenProbe::WindowManagerName()
{
    Display* d = m_state->display;
    if (!d) return {};
    ErrorTrap trap(d);
    // A window manager after the desktop conventions names a window of its own on the root,
    // and that window carries its name.
    auto windowProperty = [&](Window w, const char* name) -> Window {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        Window found = 0;
        // A missing property also returns Success, so type, format and count are checked too. Xlib
        // hands out 32-bit items as unsigned long, even where that is 64 bits wide, hence the
        // cast.
        if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1, False, XA_WINDOW, &type, &format, &count,
                               &after, &data) == Success &&
            data && type == XA_WINDOW && format == 32 && count == 1)
            found = Window(*reinterpret_cast<unsigned long*>(data));
        if (data) XFree(data);
        return found;
    };
    const Window check = windowProperty(DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK");
    // The root's property can outlive the manager that set it, so the named window must exist and
    // name itself in the same property.
    if (!check || trap.Failed() || windowProperty(check, "_NET_SUPPORTING_WM_CHECK") != check || trap.Failed())
        return {};
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Returned when a manager runs but gives no usable name; the empty string is kept for no
    // manager.
    std::string name = "unnamed";
    // The length counts 32-bit units, so at most 1024 bytes of the name are read.
    if (XGetWindowProperty(d, check, XInternAtom(d, "_NET_WM_NAME", False), 0, 256, False,
                           XInternAtom(d, "UTF8_STRING", False), &type, &format, &count, &after, &data) == Success &&
        data && format == 8 && count > 0)
        name.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return trap.Failed() ? std::string() : name;
}

uint64_t ScreenProbe::OpenPlainWindow(int x, int y, int width, int height)
{
    Display* d = m_state->display;
    if (!d || width <= 0 || height <= 0) return 0;
    ErrorTrap trap(d);
    const int screen = DefaultScreen(d);
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), x, y, unsigned(width), unsigned(height), 0,
                                         BlackPixel(d, screen), WhitePixel(d, screen));
    if (!w || trap.Failed()) return 0;
    XStoreName(d, w, "probe");
    // Placed where asked, also under a window manager that would place it itself.
    XSizeHints hints{};
    // Marks place and size as the user's choice, which window managers usually respect over their
    // own placement.
    hints.flags = USPosition | USSize;
    hints.x = x;
    hints.y = y;
    hints.width = width;
    hints.height = height;
    XSetWMNormalHints(d, w, &hints);
    // Must come before the mapping, or the MapNotify awaited below would not be reported to this
    // connection.
    XSelectInput(d, w, StructureNotifyMask);
    XMapWindow(d, w);
    // Shown once the server says it is mapped (at most a second).
    for (int i = 0; i < 100; ++i) {
        XEvent e;
        // Does not block, and sends buffered requests when no such event is queued. Running out of
        // tries is not a failure: the id is still returned.
        if (XCheckTypedWindowEvent(d, w, MapNotify, &e)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (trap.Failed()) return 0;
    // Recorded so that the destructor destroys it.
    m_state->windows.push_back(w);
    return uint64_t(w);
}

bool ScreenProbe::CursorVisible(bool& known)
{
    known = false;
    Display* d = m_state->display;
    int event = 0, error = 0;
    if (!d || !XFixesQueryExtension(d, &event, &error)) return false;
    ErrorTrap trap(d);
    XFixesCursorImage* image = XFixesGetCursorImage(d);
    if (!image || trap.Failed()) {
        if (image) XFree(image);
        return false;
    }
    // From here a false result means a hidden cursor, not an unanswered question.
    known = true;
    bool visible = false;
    // Each pixel is 0xAARRGGBB in an unsigned long.
    for (size_t i = 0, n = size_t(image->width) * image->height; i < n && !visible; ++i)
        visible = (image->pixels[i] >> 24 & 0xFF) != 0;
    // The pixels belong to the same allocation as the image, so this one call frees both.
    XFree(image);
    return visible;
}

} // namespace ZUN
