// A vehicle's own component catalogue, read from "data\ComponentsConfiguration.xml": the
// vehicle looks up each kind of component it needs and uses the best-matching entry's.
#pragma once
#include <cstdint>

#include "game/components/ComponentsConfiguration.h"

inline constexpr const char* kComponentsConfigurationFile = "data\\ComponentsConfiguration.xml";

class ComponentsManager {
public:
    ComponentsManager() = default;
    ComponentsManager(const ComponentsManager&) = delete;
    ComponentsManager& operator=(const ComponentsManager&) = delete;
    // Owns every entry, used or not: the last is destroyed first.
    ~ComponentsManager();

    // A new catalogue owned by the caller; null (and a message) when the file cannot be read.
    // Components of unknown classes are left out with a message.
    static ComponentsManager* Load(const char* filePath = kComponentsConfigurationFile);

    // The component of the class (or derived from it) in the entry that matches the keys
    // best; null when no entry matches or that entry has none, even if a looser one has.
    GameObjectComponent* FindComponent(const ZUN::CObjectId& vehicle, const ZUN::CObjectId& pilot,
                                       const ZUN::CObjectId& team, uint64_t classId) const;

    ZUN::CGrowableArray<ComponentsConfiguration*> Configuration;

    ZUN_METADATA_DECLARE(ComponentsManager);
};
