// One set-up slider applied to a vehicle's physics record: a modifier per property the
// slider scales, in the slider's order.
#pragma once
#include "game/components/BoxSettings.h"
#include "game/components/PropertyModifier.h"
#include "libs/genericlib/GrowableArray.h"

class SettingBinding {
public:
    SettingBinding() = default;
    ~SettingBinding();
    SettingBinding(const SettingBinding&) = delete;
    SettingBinding& operator=(const SettingBinding&) = delete;

    // One modifier per property of the slider (none with null).
    void Bind(const BoxSettings::Setting* setting);
    // Every modifier is resolved; true only when all were.
    bool Resolve(const ZUN::Metadata::Class* recordClass, void* record);
    // Scales every resolved property by the factor at the slider's position.
    void Apply();
    size_t GetModifierCount() const { return m_modifiers.Count(); }
    const PropertyModifier* GetModifier(size_t i) const { return i < m_modifiers.Count() ? m_modifiers[i] : nullptr; }

private:
    void FreeModifiers();

    const BoxSettings::Setting* m_pSetting = nullptr;
    ZUN::CGrowableArray<PropertyModifier*> m_modifiers; // owned
};
