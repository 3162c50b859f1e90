/*
 * Reads the wheel settings from an XML file into Settings and sends them to every pad.
 * LoadSettings ends with Apply, so the input manager must be set beforehand for the values to
 * reach the pads; without it they are only stored until a later Apply.
 */
#include "game/input/GlobalSettingsManager.h"

#include "libs/genericlib/MetadataRegistration.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "platform/engine/InputManager.h"

namespace Input {

ZUN_METADATA_DEFINE(GlobalSettingsManager, "GlobalSettingsManager")
{
    c.NoInstancer();
    c.Member("Settings", &GlobalSettingsManager::Settings);
    c.Action("Apply", &GlobalSettingsManager::Apply);
}

bool GlobalSettingsManager::LoadSettings(const char* fileName)
{
    const ZUN::Metadata::Class* cls = GlobalSettings::GetMetaClass();
    XmlMetadataSerializer loader;
    auto* loaded = static_cast<GlobalSettings*>(loader.LoadObject(fileName, cls));
    if (!loaded) return false;
    // Copied field by field: a setting added to the struct needs its own line here.
    Settings.WheelFullRangeSteering = loaded->WheelFullRangeSteering;
    Settings.FullRangeSteeringDegrees = loaded->FullRangeSteeringDegrees;
    Settings.CombinePedals = loaded->CombinePedals;
    // The loaded object is only a carrier and is released through its class's instancer once
    // copied.
    cls->GetInstancer()->Destroy(loaded);
    Apply();
    return true;
}

void GlobalSettingsManager::Apply()
{
    if (!m_pInputManager) return;
    for (int pad = 0; pad < ZUN::CInputManager::kPadCount; ++pad)
        m_pInputManager->SetWheelConfig(pad, Settings.WheelFullRangeSteering, Settings.FullRangeSteeringDegrees,
                                        Settings.CombinePedals);
}

} // namespace Input
