// The real devices a window mode opens on the engine: SDL's controllers and wheels on the
// input's pads, the keyboard's keys through the key router, polled by the engine at each
// frame's start. The window passes its raw SDL events to OnWindowEvent (keys and the focus);
// the scriptable devices and the input script keep working beside them.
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
    // one, hears the keys) and installs the frame-start poll. False, with the reason, when
    // the engine has no input or SDL cannot start its joystick support: the game then plays
    // on the keyboard alone through the window's events.
    bool Open(CEngine& engine, std::string* error = nullptr);
    // Removes the poll, stops every rumble and force, lets go of every key.
    void Close();
    bool IsOpen() const { return m_pEngine != nullptr; }

    // Every pad's rumble and forces off (a pause).
    void StopFeedback() { m_source.StopFeedback(); }
    // A raw SDL event from the window (`context`: this object); true when it was a key or
    // focus event.
    static bool OnWindowEvent(void* context, const void* sdlEvent);

    SdlInputSource& GetSource() { return m_source; }
    SdlKeyRouter& GetKeys() { return m_keys; }

private:
    CEngine* m_pEngine = nullptr;
    SdlInputSource m_source;
    SdlKeyRouter m_keys{nullptr, nullptr};
};

} // namespace ZUN
