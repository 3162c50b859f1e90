// The follower base: the state every terrain follower reports, and cloning through the
// follower's terrain.
#include "libs/collisionlib/TerrainFollower.h"

#include "libs/collisionlib/Terrain.h"

namespace CollisionLib {

TerrainFollower::~TerrainFollower() = default;

TerrainFollower* TerrainFollower::Clone() const
{
    if (!m_poTerrain) return nullptr;
    TerrainFollower* copy = m_poTerrain->CreateFollower();
    if (copy) copy->CopyFrom(*this);
    return copy;
}

} // namespace CollisionLib
