// The follower of a single height map: a fresh grid query at every update.
#pragma once
#include "libs/collisionlib/GridTerrainFollower.h"
#include "libs/collisionlib/HeighMapTerrain.h"

namespace CollisionLib {

class HeightmapTerrainFollower : public GridTerrainFollower {
public:
    explicit HeightmapTerrainFollower(HeighMapTerrain* terrain) : GridTerrainFollower(terrain) {}
};

} // namespace CollisionLib
