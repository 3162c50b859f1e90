// A participant's set-up sliders applied to the physics record a vehicle is built from.
// The record is scaled in place, so each build starts from an unscaled copy.
#pragma once
#include "game/components/BoxSettings.h"
#include "game/components/SettingBinding.h"
#include "libs/genericlib/GrowableArray.h"

class BoxSettingsBinding {
public:
    BoxSettingsBinding() = default;
    ~BoxSettingsBinding();
    BoxSettingsBinding(const BoxSettingsBinding&) = delete;
    BoxSettingsBinding& operator=(const BoxSettingsBinding&) = delete;

    // One binding per slider of the settings; null binds nothing.
    void Bind(const BoxSettings* settings);
    // Finds every property in the record (no early stop); true only when all were found.
    bool Resolve(const ZUN::Metadata::Class* recordClass, void* record);
    template <typename Record>
    bool Resolve(Record& record)
    {
        return Resolve(Record::GetMetaClass(), &record);
    }
    void Apply();
    // Resolve, then Apply when every property was found; the record is untouched otherwise.
    bool ResolveAndApply(const ZUN::Metadata::Class* recordClass, void* record);

    const BoxSettings* GetSettings() const { return m_pSettings; }
    size_t GetBindingCount() const { return m_bindings.Count(); }
    const SettingBinding* GetBinding(size_t i) const { return i < m_bindings.Count() ? m_bindings[i] : nullptr; }

private:
    void FreeBindings();

    const BoxSettings* m_pSettings = nullptr;
    ZUN::CGrowableArray<SettingBinding*> m_bindings; // owned
};
