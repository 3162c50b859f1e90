// One entry of the component catalogue: the components a vehicle, driver and team
// combination uses. Ids left "default" match any key.
#pragma once
#include <cstdint>

#include "game/components/GameObjectComponent.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

// The wildcard of the three keys.
inline constexpr ZUN::CObjectId kDefaultComponentsKey{"default"};

class ComponentsConfiguration {
public:
    ComponentsConfiguration() = default;
    ComponentsConfiguration(const ComponentsConfiguration&) = delete;
    ComponentsConfiguration& operator=(const ComponentsConfiguration&) = delete;
    // Owns its components: the last is destroyed first.
    ~ComponentsConfiguration();

    // -1 when a key neither equals the entry's id nor meets "default"; else the number of
    // keys matched exactly (0 to 3).
    int MatchScore(const ZUN::CObjectId& vehicle, const ZUN::CObjectId& pilot, const ZUN::CObjectId& team) const;
    // The first component, in file order, of the class or of a class derived from it.
    GameObjectComponent* FindComponent(uint64_t classId) const;
    // Drops the places of components the loader could not create; returns how many.
    size_t RemoveEmptySlots();

    ZUN::CObjectId vehicleID = kDefaultComponentsKey;
    ZUN::CObjectId pilotID = kDefaultComponentsKey;
    ZUN::CObjectId teamID = kDefaultComponentsKey;
    ZUN::CGrowableArray<GameObjectComponent*> Component;

    ZUN_METADATA_DECLARE(ComponentsConfiguration);
};
