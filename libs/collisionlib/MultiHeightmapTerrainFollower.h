// The follower of a tiled height map: a fresh grid query at every update.
#pragma once
#include "libs/collisionlib/GridTerrainFollower.h"
#include "libs/collisionlib/MultiHeighMapTerrain.h"

namespace CollisionLib {

class MultiHeightmapTerrainFollower : public GridTerrainFollower {
public:
    explicit MultiHeightmapTerrainFollower(MultiHeighMapTerrain* terrain) : GridTerrainFollower(terrain) {}
};

} // namespace CollisionLib
