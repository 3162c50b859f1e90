// The follower base: the state every terrain follower reports, and cloning through the
// follower's terrain.
#include "libs/collisionlib/TerrainFollower.h"

#include "libs/collisionlib/StateEncoding.h"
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

namespace {
// How far the ground may lie above or below a followed point and still be told exactly
// enough.
constexpr QuantizedRange kHeightDifferenceRange{-100.0f, 100.0f, 16};
} // namespace

void TerrainFollower::WritePosition(NET::BitStream& stream, const ZUN::GVector3& v, bool compact)
{
    WriteStateVector(stream, v, kWorldPositionRange, compact);
}

ZUN::GVector3 TerrainFollower::ReadPosition(NET::BitStream& stream, bool compact)
{
    return ReadStateVector(stream, kWorldPositionRange, compact);
}

void TerrainFollower::WriteBorderNormal(NET::BitStream& stream, const ZUN::GVector3& v, bool compact)
{
    WriteStateVector(stream, v, kUnitVectorRange, compact);
}

ZUN::GVector3 TerrainFollower::ReadBorderNormal(NET::BitStream& stream, bool compact)
{
    return ReadStateVector(stream, kUnitVectorRange, compact);
}

void TerrainFollower::WriteHeightDifference(NET::BitStream& stream, float v, bool compact)
{
    WriteStateValue(stream, v, kHeightDifferenceRange, compact);
}

float TerrainFollower::ReadHeightDifference(NET::BitStream& stream, bool compact)
{
    return ReadStateValue(stream, kHeightDifferenceRange, compact);
}

} // namespace CollisionLib
