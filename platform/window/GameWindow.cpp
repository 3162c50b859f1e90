// The game's window over SDL2 with an OpenGL context.
#include "platform/window/GameWindow.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/engine/Window.h"

namespace ZUN {

struct GameWindow::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    Options options;
    RawEventListener listener = nullptr;
    void* listenerContext = nullptr;
    int cursorShown = -1; // what SDL was last told (-1: nothing yet)
};

void GameWindow::LeaveEndSignalsToTheProgram() { SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); }

GameWindow::GameWindow() : m_state(std::make_unique<State>()) {}

GameWindow::~GameWindow() { Close(); }

bool GameWindow::DisplayNamed(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

bool GameWindow::DisplayAvailable()
{
    if (!DisplayNamed("DISPLAY") && !DisplayNamed("WAYLAND_DISPLAY")) return false;
    LeaveEndSignalsToTheProgram();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

bool GameWindow::Open(const Options& options, std::string* error)
{
    auto fail = [&](const std::string& reason) {
        if (error) *error = reason;
        Close();
        return false;
    };
    if (IsOpen()) return fail("the window is open already");
    if (!DisplayNamed("DISPLAY") && !DisplayNamed("WAYLAND_DISPLAY")) {
        if (error) *error = "no display to open the game's window on (DISPLAY is not set, or empty)";
        return false;
    }
    // The game's windows hold one reference on the display library's video for the process
    // (see Close), whatever other windows start and stop it.
    static bool s_videoHeld = false;
    if (!s_videoHeld) {
        LeaveEndSignalsToTheProgram();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            if (error) *error = std::string("the display cannot be used: ") + SDL_GetError();
            return false;
        }
        s_videoHeld = true;
    }
    // The same for the OpenGL library: the display library unloads it with its last
    // OpenGL window, and the driver under it keeps blocks of its own, which the leak check
    // at the end of the process would then find in a library no longer there (nameless, so
    // no suppression can name them), the more often the busier the machine.
    static bool s_openGlHeld = false;
    if (!s_openGlHeld && SDL_GL_LoadLibrary(nullptr) == 0) s_openGlHeld = true;
    State& s = *m_state;
    s.options = options;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_DEBUG_FLAG);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    // A window on the desktop takes any size the player drags it to: the picture is fitted
    // into it at each present.
    flags |= options.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE;
    const bool placed = !options.fullScreen && options.x && options.y;
    s.window = SDL_CreateWindow(options.title.c_str(), placed ? *options.x : int(SDL_WINDOWPOS_CENTERED),
                                placed ? *options.y : int(SDL_WINDOWPOS_CENTERED), int(options.width),
                                int(options.height), flags);
    if (!s.window) {
        if (error) *error = std::string("the game's window cannot be made: ") + SDL_GetError();
        return false;
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) return fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    int major = 0, minor = 0, profile = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    if (major * 10 + minor < 33 || profile != SDL_GL_CONTEXT_PROFILE_CORE)
        return fail("no OpenGL 3.3 core context: the driver gave " + std::to_string(major) + "." +
                    std::to_string(minor));
    if (SDL_GL_MakeCurrent(s.window, s.context) != 0)
        return fail(std::string("the OpenGL context cannot be made current: ") + SDL_GetError());
    return true;
}

void GameWindow::Close()
{
    State& s = *m_state;
    if (s.context) SDL_GL_DeleteContext(s.context);
    s.context = nullptr;
    if (s.window) {
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        // The display connection stays for the process: closing it unloads the OpenGL
        // driver, whose kept blocks would then read as lost, and a later window reconnects
        // for nothing.
    }
    s.cursorShown = -1;
}

bool GameWindow::IsOpen() const { return m_state->window && m_state->context; }

void GameWindow::GetDrawableSize(int& width, int& height) const
{
    width = height = 0;
    if (m_state->window) SDL_GL_GetDrawableSize(m_state->window, &width, &height);
}

SPictureRect GameWindow::FitPicture(uint32_t width, uint32_t height, int drawableWidth, int drawableHeight)
{
    SPictureRect r{0, 0, drawableWidth, drawableHeight};
    if (width == 0 || height == 0 || drawableWidth <= 0 || drawableHeight <= 0) return r;
    // The wider of the two fills the width, bars above and below; else the height, bars at
    // the sides.
    if (uint64_t(drawableWidth) * height <= uint64_t(drawableHeight) * width) {
        r.height = int(uint64_t(drawableWidth) * height / width);
        r.y = (drawableHeight - r.height) / 2;
    } else {
        r.width = int(uint64_t(drawableHeight) * width / height);
        r.x = (drawableWidth - r.width) / 2;
    }
    return r;
}

SPictureRect GameWindow::FitPicture(uint32_t width, uint32_t height) const
{
    int w = 0, h = 0;
    GetDrawableSize(w, h);
    return FitPicture(width, height, w, h);
}

bool GameWindow::SetSwapInterval(int interval) { return IsOpen() && SDL_GL_SetSwapInterval(interval) == 0; }

void GameWindow::Swap()
{
    if (m_state->window) SDL_GL_SwapWindow(m_state->window);
}

void GameWindow::SetRawEventListener(RawEventListener listener, void* context)
{
    m_state->listener = listener;
    m_state->listenerContext = context;
}

void GameWindow::PumpEvents(CWindow& window)
{
    State& s = *m_state;
    if (!s.window) return;
    // The window's messages carry client coordinates of the picture, not of the drawable.
    const auto toPicture = [&](int x, int y, int32_t& px, int32_t& py) {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(s.window, &ww, &wh);
        SDL_GL_GetDrawableSize(s.window, &dw, &dh);
        const double sx = ww > 0 ? double(dw) / ww : 1.0, sy = wh > 0 ? double(dh) / wh : 1.0;
        const SPictureRect r = FitPicture(window.GetClientWidth(), window.GetClientHeight(), dw, dh);
        px = r.width > 0 ? int32_t((x * sx - r.x) * window.GetClientWidth() / r.width) : x;
        py = r.height > 0 ? int32_t((y * sy - r.y) * window.GetClientHeight() / r.height) : y;
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (s.listener) s.listener(&e, s.listenerContext);
        switch (e.type) {
        case SDL_QUIT: window.PostMessage(WM_CLOSE, 0, 0); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: window.PostMessage(WM_CLOSE, 0, 0); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                window.SetActive(true);
                window.PostMessage(WM_ACTIVATE, 1, 0);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                window.SetActive(false);
                window.PostMessage(WM_ACTIVATE, 0, 0);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                // Inactive, with the minimised flag in the high word.
                window.SetMinimised(true);
                window.PostMessage(WM_ACTIVATE, uintptr_t(1) << 16, 0);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                if (window.IsMinimised()) {
                    window.SetMinimised(false);
                    window.PostMessage(WM_ACTIVATE, 1, 0);
                }
                break;
            case SDL_WINDOWEVENT_LEAVE: window.SetCursorPos(-1, -1); break;
            default: break;
            }
            break;
        case SDL_MOUSEMOTION: {
            int32_t x = 0, y = 0;
            toPicture(e.motion.x, e.motion.y, x, y);
            window.SetCursorPos(x, y);
            const intptr_t position = intptr_t(uint16_t(x)) | intptr_t(uint16_t(y)) << 16;
            window.PostMessage(WM_MOUSEMOVE, 0, position);
            // Over the client area (hit-test code 1), with the mouse-move message's number.
            if (window.IsCursorInClient()) window.PostMessage(WM_SETCURSOR, 0, intptr_t(WM_MOUSEMOVE) << 16 | 1);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // The button messages a window gets, at the press's place in the picture.
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            uint32_t message = 0;
            switch (e.button.button) {
            case SDL_BUTTON_LEFT: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
            case SDL_BUTTON_RIGHT: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
            case SDL_BUTTON_MIDDLE: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
            case SDL_BUTTON_X1:
            case SDL_BUTTON_X2: message = down ? WM_XBUTTONDOWN : WM_XBUTTONUP; break;
            default: break;
            }
            if (message == 0) break;
            int32_t x = 0, y = 0;
            toPicture(e.button.x, e.button.y, x, y);
            window.PostMessage(message, 0, intptr_t(uint16_t(x)) | intptr_t(uint16_t(y)) << 16);
            break;
        }
        case SDL_MOUSEWHEEL: {
            // One message per turn, its notches in the high word of wParam (away from the
            // player positive), at the cursor's place.
            int notches = e.wheel.y;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (notches == 0) break;
            const uintptr_t delta = uintptr_t(uint16_t(int16_t(notches * WHEEL_DELTA))) << 16;
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            int32_t x = 0, y = 0;
            toPicture(mx, my, x, y);
            window.PostMessage(WM_MOUSEWHEEL, delta, intptr_t(uint16_t(x)) | intptr_t(uint16_t(y)) << 16);
            break;
        }
        default: break;
        }
    }
    const int shown = window.GetCursorDisplayCount() >= 0 ? 1 : 0;
    if (shown != s.cursorShown) {
        SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
        s.cursorShown = shown;
    }
}

} // namespace ZUN
