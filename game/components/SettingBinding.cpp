// A slider's modifiers.
#include "game/components/SettingBinding.h"

#include "libs/genericlib/Memory.h"

SettingBinding::~SettingBinding()
{
    FreeModifiers();
    m_modifiers.Destroy();
}

void SettingBinding::FreeModifiers()
{
    for (PropertyModifier* m : m_modifiers) MemDeleteObject(m);
    m_modifiers.Clear();
}

void SettingBinding::Bind(const BoxSettings::Setting* setting)
{
    // The old modifiers go first, so binding again, even to null, leaves nothing of the previous
    // slider.
    FreeModifiers();
    m_pSetting = setting;
    const BoxSettings::Setting::Properties* slider = setting ? setting->GetProperties() : nullptr;
    if (!slider) return;
    m_modifiers.Reserve(slider->PhysicsParameter.Count());
    for (const BoxSettings::Setting::PhysicsProperty& p : slider->PhysicsParameter) {
        PropertyModifier* m = MemNew<PropertyModifier>();
        if (!m) continue;
        m->Bind(p.id.c_str(), p.leftMultiplier, p.rightMultiplier);
        // A refused pointer is not in the array, so FreeModifiers would never reach it.
        if (!m_modifiers.PushBack(m)) MemDeleteObject(m);
    }
}

bool SettingBinding::Resolve(const ZUN::Metadata::Class* recordClass, void* record)
{
    bool all = true;
    // The call stands before the && so that one failure does not keep the later modifiers from
    // being resolved.
    for (PropertyModifier* m : m_modifiers) all = m->Resolve(recordClass, record) && all;
    return all;
}

void SettingBinding::Apply()
{
    if (!m_pSetting) return;
    // The position is read here and not in Bind, so moves made after binding count; the setting
    // must still exist.
    const float t = m_pSetting->GetFraction();
    for (PropertyModifier* m : m_modifiers) m->Apply(t);
}
