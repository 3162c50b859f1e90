/*
 * Builds one line of text from the live input state and, when its statics are initialised,
 * registers the printer with the program's report. Line chooses a controller configuration for the
 * device, then asks the input manager for the controls of each of its actions; PrintRunning
 * supplies the manager and the switcher's device, and prints nothing when Line comes back empty.
 */
#include "game/flow/reports/ControlsRunReport.h"

#include <vector>

#include "game/flow/program/ProgramReportLines.h"
#include "game/input/InputActionTable.h"
#include "game/input/InputConfigurationManager.h"
#include "game/input/InputDeviceObserver.h"
#include "game/input/InputDeviceSwitcher.h"
#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/InputManager.h"

std::string ControlsRunReport::Line(const ZUN::CInputManager& input, int device)
{
    InputConfigurationManager* configurations = InputConfigurationManager::GetInstance();
    if (!configurations) return {};
    // The configuration named as the device is (a wheel by its own name), else the pads'.
    std::u16string name = device == CXR_InputDeviceSwitcher::kKeyboard ? u"Keyboard" : u"DefaultPad";
    if (InputDeviceObserver* observer = InputDeviceObserver::GetInstance())
        if (const InputDeviceObserver::DeviceRecord* record = observer->FindDevice(device)) name = record->m_szName;
    const DefaultGameControllerOptionsHelper* configuration = configurations->FindConfiguration(0, name);
    // A device without a configuration of its own, the keyboard included, is listed by the default
    // pad's actions.
    if (!configuration) configuration = configurations->FindConfiguration(0, u"DefaultPad");
    if (!configuration) return {};
    std::string line = "Qel2 controls: ";
    line += device == CXR_InputDeviceSwitcher::kKeyboard ? std::string("keyboard") : "pad " + std::to_string(device);
    ZUN::CGrowableArray<int32_t> ids;
    configuration->GetActions(ids);
    for (size_t i = 0; i < ids.Count(); ++i) {
        const uint64_t* hash = GetInputActionHash(ids[i], 0);
        const char* action = InputConfigurationName(ids[i]);
        // The hash is needed to search the map and the name to print, so an action lacking either
        // leaves no gap in the line.
        if (!hash || !action) continue;
        const std::vector<ZUN::CInputManager::BoundControl> controls =
            input.GetInputActionControls("GameActionMap", *hash, 0);
        if (controls.empty()) continue;
        line += std::string(", ") + action + " ";
        for (size_t c = 0; c < controls.size(); ++c) line += (c ? "+" : "") + controls[c].name;
    }
    return line;
}

void ControlsRunReport::PrintRunning(std::FILE* out)
{
    const ZUN::CInputManager* input = ZUN::CInputManager::GetCurrent();
    if (!input) return;
    const std::string line = Line(*input, CXR_InputDeviceSwitcher::GetInstance()->m_iPrevDevice);
    if (!line.empty()) std::fprintf(out, "%s\n", line.c_str());
}

namespace {

// Initialising this constant performs the registration.
const bool s_controlsReportAdded = ProgramReportLines::Add(&ControlsRunReport::PrintRunning);

} // namespace
