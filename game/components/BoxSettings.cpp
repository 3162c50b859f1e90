// Set-up box sliders.
#include "game/components/BoxSettings.h"

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(BoxSettings::Setting::PhysicsProperty, "BoxSettings::Setting::PhysicsProperty")
{
    c.Member("id", &BoxSettings::Setting::PhysicsProperty::id);
    c.Member("leftMultiplier", &BoxSettings::Setting::PhysicsProperty::leftMultiplier);
    c.Member("rightMultiplier", &BoxSettings::Setting::PhysicsProperty::rightMultiplier);
}

ZUN_METADATA_DEFINE(BoxSettings::Setting::Properties, "BoxSettings::Setting::Properties")
{
    c.Member("id", &BoxSettings::Setting::Properties::id);
    c.Member("numValues", &BoxSettings::Setting::Properties::numValues);
    c.Member("PhysicsParameter", &BoxSettings::Setting::Properties::PhysicsParameter);
}

// Only the position is registered. The link to the description is set by the constructor alone, so
// a Setting made without one keeps a null description.
ZUN_METADATA_DEFINE(BoxSettings::Setting, "BoxSettings::Setting")
{
    c.Member("m_currentValue", &BoxSettings::Setting::m_currentValue);
}

ZUN_METADATA_DEFINE(BoxSettings::Properties, "BoxSettings::Properties")
{
    c.Member("id", &BoxSettings::Properties::id);
    c.Member("Setting", &BoxSettings::Properties::Setting);
}

ZUN_METADATA_DEFINE(BoxSettings, "BoxSettings")
{
    c.Member("m_settings", &BoxSettings::m_settings);
}

// The highest position is numValues itself, so a slider with 10 has eleven positions and
// SetValue(14) stores 10. Without a description the top is 0 and every position becomes 0.
void BoxSettings::Setting::SetValue(uint32_t position)
{
    const uint32_t top = m_pProperties ? m_pProperties->numValues : 0;
    m_currentValue = position < top ? position : top;
}

float BoxSettings::Setting::GetFraction() const
{
    // A slider without positions has only its left end.
    if (!m_pProperties || m_pProperties->numValues == 0) return 0.0f;
    // Position 3 of 10 gives 0.3, and the highest position gives exactly 1.
    return float(double(m_currentValue) / double(m_pProperties->numValues));
}

// The box and its sliders keep pointers into the description, which must therefore outlive them.
BoxSettings::BoxSettings(const Properties* properties) : m_pProperties(properties)
{
    if (!properties) return;
    m_settings.Reserve(properties->Setting.Count());
    for (const Setting::Properties& slider : properties->Setting) {
        Setting* setting = MemNew<Setting>(&slider);
        // A slider the array cannot take is freed at once, since nothing else would own it. One
        // that fails is left out, so the count can be lower than the description's.
        if (setting && !m_settings.PushBack(setting)) MemDeleteObject(setting);
    }
}

BoxSettings::~BoxSettings()
{
    // The array holds plain pointers, so the sliders are deleted before its storage goes.
    for (Setting* s : m_settings) MemDeleteObject(s);
    m_settings.Destroy();
}

BoxSettings::Setting* BoxSettings::FindSetting(uint64_t id) const
{
    for (Setting* s : m_settings)
        if (s->GetProperties() && s->GetProperties()->id.Get64() == id) return s;
    return nullptr;
}
