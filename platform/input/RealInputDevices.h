// The real devices a window mode opens on the engine: SDL's controllers and wheels on the
// input's pads, the keyboard's keys through the key router, polled by the engine at each
// frame's start. A window that takes SDL's events itself passes them to OnWindowEvent (keys,
// the focus, and the device events it took from the queue); whatever arrives between two
// polls is read at the next one. The scriptable devices and the input script keep working
// beside them.
#pragma once
#include <string>

#include "platform/input/SdlInputSource.h"
#include "platform/input/SdlKeyRouter.h"

namespace ZUN {

class CEngine;

class RealInputDevices {
public:
    RealInputDevices() = default;
    ~RealInputDevices();
    RealInputDevices(const RealInputDevices&) = delete;
    RealInputDevices& operator=(const RealInputDevices&) = delete;

    // Opens the devices on an initialised engine (its input manager; its window, when it has
    // one, hears the keys) and installs the frame-start poll. Without SDL's joystick support
    // the keyboard plays alone (the source logs why). False, with the reason, only when the
    // engine has no input yet.
    bool Open(CEngine& engine, std::string* error = nullptr);
    // Removes the poll, stops every rumble and force, lets go of every key.
    void Close();
    bool IsOpen() const { return m_pEngine != nullptr; }

    // Every pad's rumble and forces off (a pause).
    void StopFeedback() { m_source.StopFeedback(); }
    // A raw SDL event (an SDL_Event) from the window, `context` being this object: a device,
    // key or focus event reaches the pads or the keys, to be read at the next frame's poll.
    // The form of the game window's raw event listener; no exception escapes.
    static void OnWindowEvent(const void* sdlEvent, void* context);
    // The same, telling whether the event was one of them.
    bool HandleWindowEvent(const void* sdlEvent);

    SdlInputSource& GetSource() { return m_source; }
    SdlKeyRouter& GetKeys() { return m_keys; }

private:
    CEngine* m_pEngine = nullptr;
    SdlInputSource m_source;
    SdlKeyRouter m_keys{nullptr, nullptr};
};

} // namespace ZUN
