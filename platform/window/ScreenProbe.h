// What the display server shows, asked over a connection of its own as any other program
// would: where a window is, what shape it has, and the pixels of the screen. For checks of
// what reaches the user rather than of what a program meant to draw.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZUN {

class ScreenProbe {
public:
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    struct Placement {
        bool exists = false;   // the server knows the window
        bool viewable = false; // mapped, and so are all its ancestors
        int x = 0, y = 0;      // its top-left corner on the screen
        int width = 0, height = 0;
    };

    // Connects to the display the environment names; IsOpen tells whether that worked.
    ScreenProbe();
    ~ScreenProbe();
    ScreenProbe(const ScreenProbe&) = delete;
    ScreenProbe& operator=(const ScreenProbe&) = delete;

    bool IsOpen() const;
    int ScreenWidth() const;
    int ScreenHeight() const;

    Placement WindowPlacement(uint64_t window);
    // Whether the window lets itself be resized, as its size hints to a window manager say:
    // false when they fix its size (the same least and greatest size); `known` tells whether
    // the window carries size hints at all.
    bool WindowResizable(uint64_t window, bool& known);
    // The window's bounding shape on the server, in window coordinates: true with its
    // rectangles when the window is shaped; false when it is a plain rectangle (or the
    // server cannot shape windows).
    bool WindowShape(uint64_t window, std::vector<Rect>& rectangles);
    // A rectangle of the screen as it shows now (0x00BBGGRR, rows top to bottom); false when
    // it does not lie on the screen.
    bool CaptureScreen(int x, int y, int width, int height, std::vector<uint32_t>& pixels);
    // The name the running window manager gives itself; empty when none runs.
    std::string WindowManagerName();

    // A plain window of the probe's own, mapped at that place of the screen (a window that
    // can take the focus from another, as a second program's would); its id, 0 when the
    // server refused it. It goes with the probe.
    uint64_t OpenPlainWindow(int x, int y, int width, int height);
    // Whether the pointer shows a cursor where it stands now: false when the cursor's image
    // has no pixel that is not wholly transparent (a hidden cursor). `known` tells whether
    // the server could say (it needs the fixes extension).
    bool CursorVisible(bool& known);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace ZUN
