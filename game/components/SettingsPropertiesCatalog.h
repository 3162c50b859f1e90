// Every set-up description the game knows, from the set-up and upgrade settings files,
// found by id. Loaded before any race; read only afterwards.
#pragma once
#include <cstdint>

#include "game/components/BoxSettings.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/Singleton.h"

class SettingsPropertiesCatalog : public ZUN::TSingleton<SettingsPropertiesCatalog> {
public:
    // The root of one settings file.
    struct LoadedSettings {
        ZUN::CGrowableArray<BoxSettings::Properties> Settings;
        ZUN_METADATA_DECLARE(LoadedSettings);
    };

    SettingsPropertiesCatalog() = default;
    ~SettingsPropertiesCatalog() override;
    SettingsPropertiesCatalog(const SettingsPropertiesCatalog&) = delete;
    SettingsPropertiesCatalog& operator=(const SettingsPropertiesCatalog&) = delete;

    // Appends the file's descriptions; false, adding nothing, when it cannot be read.
    bool Load(const char* fileName);
    // The first description of that id over the files in load order, or null.
    const BoxSettings::Properties* FindProperty(uint64_t id) const;
    size_t GetFileCount() const { return m_loaded.Count(); }
    // Forgets every file (descriptions handed out before become invalid).
    void Clear();

private:
    ZUN::CGrowableArray<LoadedSettings*> m_loaded; // owned
};
