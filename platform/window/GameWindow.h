// The game's window on a desktop: an OpenGL 3.3 core context (depth 24, stencil 8) in a
// window of the chosen size, centred on the screen and resizable (the picture keeps its size
// and is fitted into the window, bars around it), or full screen on the desktop's mode. It hands the
// system's events to the engine's window (close, focus and minimise, mouse) and, before
// that, to a listener of raw events (the keyboard and pad routing plugs in there).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ZUN {

class CWindow;

struct SPictureRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class GameWindow {
public:
    struct Options {
        std::string title = "Game";
        uint32_t width = 1280;  // the picture's size (windowed: the window's client area at first)
        uint32_t height = 720;
        bool fullScreen = false; // on the desktop's mode, the picture fitted with bars
        bool hidden = false;     // never shown (tests that only read pixels back)
        // A windowed window's top-left corner on the screen; centred unless both are set.
        std::optional<int> x, y;
    };
    // Called for every system event before the window's own handling; `event` points at the
    // display library's event record (SDL_Event).
    using RawEventListener = void (*)(const void* event, void* context);

    GameWindow();
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Whether a display can be reached at all.
    static bool DisplayAvailable();
    // Whether the environment variable names a display: set and not empty (an empty one
    // would have the display library open a window nobody sees).
    static bool DisplayNamed(const char* variable);
    // Tells the display library, before it starts, to leave SIGTERM and SIGINT alone: they
    // are the program's (platform/engine/EndSignals.h), and the library would turn them into
    // a close of the window, which only asks the player.
    static void LeaveEndSignalsToTheProgram();
    // Opens the window with its context current on the calling thread; false with the reason
    // (no display, no 3.3 core context).
    bool Open(const Options& options, std::string* error);
    void Close();
    bool IsOpen() const;
    // The drawable's size in pixels.
    void GetDrawableSize(int& width, int& height) const;
    // Where a picture of `width` x `height` goes in the drawable: scaled to fit whole, centred,
    // bars around it.
    SPictureRect FitPicture(uint32_t width, uint32_t height) const;
    static SPictureRect FitPicture(uint32_t width, uint32_t height, int drawableWidth, int drawableHeight);
    // 1: the swap waits for the display's refresh, 0: it does not. False when the system
    // refuses the interval.
    bool SetSwapInterval(int interval);
    void Swap();
    // Hands the queued system events to `window` and shows or hides the cursor as its
    // display count says.
    void PumpEvents(CWindow& window);
    void SetRawEventListener(RawEventListener listener, void* context);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace ZUN
