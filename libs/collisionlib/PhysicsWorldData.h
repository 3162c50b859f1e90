// The physics data every world of the process shares, loaded once at start-up: terrain
// records per material, material friction and restitution, bump generators and tyre
// catalogues.
#pragma once
#include <string>
#include "libs/collisionlib/MaterialPhysics.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/TerrainProperties.h"

namespace Physics {

struct WorldData;

// A part of the shared data that the vehicle simulation defines, reads and owns (the bump
// generators with the terrain records, the tyre catalogues).
class WorldDataPart {
public:
    virtual ~WorldDataPart() = default;
    // Reads the part's file into the part (and into the data's tables); true on failure.
    virtual bool Load(WorldData& data, const char* path) = 0;
    virtual bool IsEmpty() const = 0;
    // Why the last load failed (the file and what was wrong); empty when it did not.
    virtual std::string LoadError() const { return std::string(); }
};

struct WorldData {
    WorldData() = default;
    WorldData(const WorldData&) = delete;
    WorldData& operator=(const WorldData&) = delete;
    ~WorldData();

    // Entry k belongs to the catalogue material of index k.
    TerrainProperties terrains[CollisionLib::kMaxMaterials];
    MaterialPhysicsProperties materialPhysics[CollisionLib::kMaxMaterials];
    bool terrainsLoaded = false;
    bool materialPhysicsLoaded = false;
    // Owned; null until the vehicle simulation supplies them.
    WorldDataPart* bumpGenerators = nullptr; // reads "Terrains.xml" with the terrain records
    WorldDataPart* tyreCatalogues = nullptr;
    MaterialPhysicsLoadReport materialPhysicsReport;

    // The terrain record of a catalogue material.
    TerrainProperties& TerrainForMaterial(const CollisionLib::MaterialEntry& material)
    {
        return terrains[size_t(material.index)];
    }
};

} // namespace Physics
