// The window a desktop player sees the game in: it shows the render device's frames through
// its drawing backend and hands the system's window events to the engine's window. The
// engine makes one through the factory the program registers (CEngine::
// RegisterDisplayWindowFactory), so that tools and tests that draw nothing link no GPU code.
#pragma once

namespace ZUN {

class CWindow;
class IRenderBackend;

class IDisplayWindow {
public:
    virtual ~IDisplayWindow() = default;
    // The backend the device hands its operations to; kept for the window's life.
    virtual IRenderBackend* GetBackend() = 0;
    // Hands the queued system events to `window` (close, focus and minimise, mouse) and
    // shows or hides the system cursor as the window's display count says.
    virtual void PumpEvents(CWindow& window) = 0;
    // Writes the next presented picture (the display buffer before it is shown) as a PNG
    // file; a failed write is said on the error output.
    virtual void RequestScreenshot(const char* path) = 0;
    // Hands every system event (the display library's record, SDL_Event) to `listener`
    // before the window's own handling: keyboard and pad routing plugs in here. Null stops.
    using RawEventListener = void (*)(const void* event, void* context);
    virtual void SetRawEventListener(RawEventListener listener, void* context) = 0;
    // While `unseen`, the frames' pictures are for nobody (a test run that reads only its
    // screenshots): a window may leave out what it draws into the display buffer and its
    // presents, but keeps drawing every target of the game's own.
    virtual void SetPictureUnseen(bool unseen) { (void)unseen; }
};

} // namespace ZUN
