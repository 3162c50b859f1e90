// Loading and finding set-up descriptions.
#include "game/components/SettingsPropertiesCatalog.h"

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/xmllib/XmlMetadataSerializer.h"

ZUN_METADATA_DEFINE(SettingsPropertiesCatalog::LoadedSettings, "SettingsPropertiesCatalog::LoadedSettings")
{
    c.Member("Settings", &SettingsPropertiesCatalog::LoadedSettings::Settings);
}

SettingsPropertiesCatalog::~SettingsPropertiesCatalog()
{
    // The records are destroyed while the array still lists them; the array itself goes last.
    Clear();
    m_loaded.Destroy();
}

bool SettingsPropertiesCatalog::Load(const char* fileName)
{
    if (!fileName) return false;
    auto* loaded = static_cast<LoadedSettings*>(
        XmlMetadataSerializer().LoadObject(fileName, LoadedSettings::GetMetaClass()));
    if (!loaded) return false;
    if (m_loaded.PushBack(loaded)) return true;
    // The array did not take the record, so it is destroyed here, the way Clear does it.
    LoadedSettings::GetMetaClass()->GetInstancer()->Destroy(loaded);
    return false;
}

const BoxSettings::Properties* SettingsPropertiesCatalog::FindProperty(uint64_t id) const
{
    // The result points into a loaded record. Loading another file adds a record pointer to
    // m_loaded and leaves the earlier records where they are, so results stay valid until Clear.
    for (const LoadedSettings* file : m_loaded)
        for (const BoxSettings::Properties& p : file->Settings)
            if (p.id.Get64() == id) return &p;
    return nullptr;
}

void SettingsPropertiesCatalog::Clear()
{
    for (LoadedSettings* file : m_loaded) LoadedSettings::GetMetaClass()->GetInstancer()->Destroy(file);
    m_loaded.Clear();
}
