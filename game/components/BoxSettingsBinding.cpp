// Applying a participant's set-up.
#include "game/components/BoxSettingsBinding.h"

#include "libs/genericlib/Memory.h"

BoxSettingsBinding::~BoxSettingsBinding()
{
    FreeBindings();
    m_bindings.Destroy();
}

// Deletes the bindings but leaves the array usable, so Bind can start afresh on the same object.
void BoxSettingsBinding::FreeBindings()
{
    for (SettingBinding* b : m_bindings) MemDeleteObject(b);
    m_bindings.Clear();
}

void BoxSettingsBinding::Bind(const BoxSettings* settings)
{
    FreeBindings();
    m_pSettings = settings;
    if (!settings) return;
    m_bindings.Reserve(settings->GetCount());
    for (size_t i = 0; i < settings->GetCount(); ++i) {
        SettingBinding* b = MemNew<SettingBinding>();
        if (!b) continue;
        // The binding is given the slider object itself, found by index in the settings.
        b->Bind(settings->GetSetting(i));
        if (!m_bindings.PushBack(b)) MemDeleteObject(b);
    }
}

bool BoxSettingsBinding::Resolve(const ZUN::Metadata::Class* recordClass, void* record)
{
    bool all = true;
    // Resolve stands to the left of && so that it runs for every binding even after one has
    // failed. With no bindings the result is true.
    for (SettingBinding* b : m_bindings) all = b->Resolve(recordClass, record) && all;
    return all;
}

void BoxSettingsBinding::Apply()
{
    for (SettingBinding* b : m_bindings) b->Apply();
}

bool BoxSettingsBinding::ResolveAndApply(const ZUN::Metadata::Class* recordClass, void* record)
{
    // Resolving everything before applying anything keeps a record from being scaled by only some
    // sliders.
    if (!Resolve(recordClass, record)) return false;
    Apply();
    return true;
}
