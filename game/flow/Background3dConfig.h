// The 3D backgrounds of the way to a race and back: named entries ("ToRace", "FromRace"),
// each a short list of what to show (a driver, a vehicle, a track, the menu or game 2D
// screen).
#pragma once
#include <cstddef>
#include <vector>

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
    };
    struct Background3d {
        std::vector<Background3dResource> ResourcesList;
        size_t capacity = kResourceCapacity;
        ZUN::CObjectId Name;
    };

    // Refused (nothing happens) once the list holds its two entries.
    void AddEntry(const ZUN::CObjectId& name, size_t capacity);
    // Empties the named entry's resources; nothing for an unknown name.
    void Clear(const ZUN::CObjectId& name);
    // Refused for an unknown name or a full entry.
    bool AddResource(const ZUN::CObjectId& name, const ZUN::CObjectId& type, const ZUN::CObjectId& resource);
    const Background3d* Find(const ZUN::CObjectId& name) const;
    const std::vector<Background3d>& GetConfigList() const { return ConfigList; }

private:
    Background3d* FindEntry(const ZUN::CObjectId& name);
    std::vector<Background3d> ConfigList;
};
