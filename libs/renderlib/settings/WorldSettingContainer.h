// The settings of one world, in file order, read from its world-settings file; held by the
// world's environment. Settings are owned and deleted with the container.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/renderlib/settings/WorldSetting.h"

namespace RenderLib {

class WorldSettingContainer {
public:
    WorldSettingContainer() = default;
    WorldSettingContainer(const WorldSettingContainer&) = delete;
    WorldSettingContainer& operator=(const WorldSettingContainer&) = delete;
    ~WorldSettingContainer();

    // A new container read from the file (its root element); null when the file cannot be
    // read. Entries that name no setting class are left out.
    static WorldSettingContainer* Load(const char* fileName);
    // An empty list, from the allocator the file loader uses.
    static WorldSettingContainer* Create();
    // Deletes a container made by Load, Create or the reflection instancer.
    static void Destroy(WorldSettingContainer* container);

    // Each of these runs the setting's own operation, in list order.
    void AddObjects(const ZUN::TManager<ZUN::CObject3d>& objects);
    void RemoveObjects(const ZUN::TManager<ZUN::CObject3d>& objects);
    void ReleaseMaterials();
    void Apply();

    // The first setting with the id, or with the class id; null when none.
    WorldSetting* FindById(const ZUN::CObjectId& id) const;
    WorldSetting* FindByClassId(const ZUN::CObjectId& classId) const;

    size_t GetCount() const { return Settings.Count(); }
    WorldSetting* GetAt(size_t i) const { return i < Settings.Count() ? Settings[i] : nullptr; }
    // Takes ownership of a setting made with MemNew, as the loader makes them.
    void Add(WorldSetting* setting);

    ZUN::CGrowableArray<WorldSetting*> Settings;
    ZUN_METADATA_DECLARE(WorldSettingContainer);
};

} // namespace RenderLib
