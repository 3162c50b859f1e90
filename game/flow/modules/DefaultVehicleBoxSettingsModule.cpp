/*
 * Handles the pairs in order, looking each id up anew, so a repeated id is set again.
 */
#include "game/flow/modules/DefaultVehicleBoxSettingsModule.h"

#include "game/components/BoxSettings.h"

void DefaultVehicleBoxSettingsModule::ApplySettings(std::span<const SettingValue> values)
{
    if (!m_settings) return;
    for (const SettingValue& v : values)
        if (BoxSettings::Setting* setting = m_settings->FindSetting(v.id.Get64())) setting->SetValue(v.value);
}
