// Holds the wheel settings read at start from "Data\InputSettings.xml" and pushes them to
// every pad of the engine's input; the controller options page changes them and applies.
#pragma once
#include "game/input/GlobalSettings.h"
#include "libs/genericlib/Singleton.h"

namespace ZUN {
class CInputManager;
}

namespace Input {

class GlobalSettingsManager : public ZUN::TSingleton<GlobalSettingsManager> {
public:
    GlobalSettingsManager() = default;

    void SetInputManager(ZUN::CInputManager* inputManager) { m_pInputManager = inputManager; }
    ZUN::CInputManager* GetInputManager() const { return m_pInputManager; }
    // Reads the settings and applies them; a file that cannot be read keeps the settings as
    // they are and applies nothing (false).
    bool LoadSettings(const char* fileName);
    // The settings to every pad (0 to 3); nothing without an input manager.
    void Apply();
    // Once per frame; nothing to do yet.
    void Update(float frameTime) {}

    GlobalSettings Settings;
    ZUN_METADATA_DECLARE(GlobalSettingsManager);

private:
    ZUN::CInputManager* m_pInputManager = nullptr;
};

} // namespace Input
