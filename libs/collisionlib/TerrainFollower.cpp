// The follower base: the state every terrain follower reports, and cloning through the
// follower's terrain.
#include "libs/collisionlib/TerrainFollower.h"

#include "libs/collisionlib/Terrain.h"
#include "libs/network/BitStream.h"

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

struct Range {
    float min, max;
    int bits;
};
constexpr Range kPositionX{-20000.0f, 20000.0f, 24};
constexpr Range kPositionY{-10000.0f, 10000.0f, 24};
constexpr Range kPositionZ{-20000.0f, 20000.0f, 24};
constexpr Range kNormal{-1.0f, 1.0f, 16};
constexpr Range kHeightDifference{-100.0f, 100.0f, 16};

void WriteValue(NET::BitStream& s, float v, const Range& r, bool compact)
{
    if (compact) s.WriteQuantizedFloat(v, r.min, r.max, r.bits);
    else s.WriteFloat(v);
}

float ReadValue(NET::BitStream& s, const Range& r, bool compact)
{
    return compact ? s.ReadQuantizedFloat(r.min, r.max, r.bits) : s.ReadFloat();
}

} // namespace

void TerrainFollower::WritePosition(NET::BitStream& stream, const ZUN::GVector3& v, bool compact)
{
    WriteValue(stream, v.x, kPositionX, compact);
    WriteValue(stream, v.y, kPositionY, compact);
    WriteValue(stream, v.z, kPositionZ, compact);
}

ZUN::GVector3 TerrainFollower::ReadPosition(NET::BitStream& stream, bool compact)
{
    ZUN::GVector3 v;
    v.x = ReadValue(stream, kPositionX, compact);
    v.y = ReadValue(stream, kPositionY, compact);
    v.z = ReadValue(stream, kPositionZ, compact);
    return v;
}

void TerrainFollower::WriteBorderNormal(NET::BitStream& stream, const ZUN::GVector3& v, bool compact)
{
    WriteValue(stream, v.x, kNormal, compact);
    WriteValue(stream, v.y, kNormal, compact);
    WriteValue(stream, v.z, kNormal, compact);
}

ZUN::GVector3 TerrainFollower::ReadBorderNormal(NET::BitStream& stream, bool compact)
{
    ZUN::GVector3 v;
    v.x = ReadValue(stream, kNormal, compact);
    v.y = ReadValue(stream, kNormal, compact);
    v.z = ReadValue(stream, kNormal, compact);
    return v;
}

void TerrainFollower::WriteHeightDifference(NET::BitStream& stream, float v, bool compact)
{
    WriteValue(stream, v, kHeightDifference, compact);
}

float TerrainFollower::ReadHeightDifference(NET::BitStream& stream, bool compact)
{
    return ReadValue(stream, kHeightDifference, compact);
}

} // namespace CollisionLib
