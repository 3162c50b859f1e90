// The 3D backgrounds of the way to a race and back: named entries ("ToRace", "FromRace"),
// each a short list of what to show (a driver, a vehicle, a track, the menu or game 2D
// screen). Reflected: the race controller finds it in the game mode's data package.
#pragma once
#include <cstddef>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

class Background3dConfig {
public:
    static constexpr size_t kMaxEntries = 2;
    static constexpr size_t kResourceCapacity = 5;

    struct Background3dResource {
        // The empty id: the kind is shown with its default.
        ZUN::CObjectId Resource;
        // "Driver", "Vehicle", "Track", "Menu2d" or "Game2d".
        ZUN::CObjectId Type;
        ZUN_METADATA_DECLARE(Background3dResource);
    };
    struct Background3d {
        explicit Background3d(size_t capacity = kResourceCapacity);
        // The resources, at most `capacity` of them (fixed when the entry is made).
        ZUN::CGrowableArray<Background3dResource> ResourcesList;
        size_t capacity;
        ZUN::CObjectId Name;
        ZUN_METADATA_DECLARE(Background3d);
    };

    Background3dConfig();
    ~Background3dConfig();
    Background3dConfig(const Background3dConfig&) = delete;
    Background3dConfig& operator=(const Background3dConfig&) = delete;

    // Refused (nothing happens) once the list holds its two entries.
    void AddEntry(const ZUN::CObjectId& name, size_t capacity);
    // Empties the named entry's resources; nothing for an unknown name.
    void Clear(const ZUN::CObjectId& name);
    // Refused for an unknown name or a full entry.
    bool AddResource(const ZUN::CObjectId& name, const ZUN::CObjectId& type, const ZUN::CObjectId& resource);
    // Orders every entry's resources by kind (ascending ids), as the race controller reads them.
    void SortResourcesByType();
    const Background3d* Find(const ZUN::CObjectId& name) const;
    size_t GetEntryCount() const { return ConfigList.Count(); }

    ZUN_METADATA_DECLARE(Background3dConfig);

private:
    Background3d* FindEntry(const ZUN::CObjectId& name) const;
    ZUN::CGrowableArray<Background3d*> ConfigList;
};
