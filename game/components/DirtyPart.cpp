/*
 * Keeps a car part's dirt as one float per channel and turns it into a record and back. Levels are
 * stored by channel but travel in type order, so saving and applying both go through the type
 * list. Loading is split in two: values are read and checked in a buffer first, and only then
 * stored.
 */
#include "game/components/DirtyPart.h"

#include <cmath>

#include "game/components/DirtProperties.h"
#include "libs/collisionlib/TerrainProperties.h"
#include "libs/network/base/BitStream.h"

DirtyPart::DirtyPart(const DirtProperties* properties, Physics::Wheel* wheel)
    : m_pProperties(properties), m_pWheel(wheel)
{
}

size_t DirtyPart::GetTypeCount() const
{
    if (!m_pProperties) return 0;
    const size_t n = m_pProperties->GetDirtTypes().Count();
    // The cap keeps reads within the 64-float buffer that Load puts on the stack.
    return n < kLevelCount ? n : kLevelCount;
}

void DirtyPart::Save(NET::BitStream& stream) const
{
    if (!m_pProperties) return;
    for (const DirtType& type : m_pProperties->GetDirtTypes()) stream.WriteFloat(GetLevel(type.channel));
}

bool DirtyPart::ReadLevels(NET::BitStream& stream, float* out) const
{
    const size_t n = GetTypeCount();
    for (size_t i = 0; i < n; ++i) {
        out[i] = stream.ReadFloat();
        // Values already read stay in the buffer, but no level has been touched yet.
        if (stream.ReadFailed() || !std::isfinite(out[i]) || out[i] < 0.0f) return false;
    }
    return true;
}

void DirtyPart::ApplyLevels(const float* levels)
{
    const size_t n = GetTypeCount();
    for (size_t i = 0; i < n; ++i) SetLevel(m_pProperties->GetDirtTypes()[i].channel, levels[i]);
}

bool DirtyPart::Load(NET::BitStream& stream)
{
    float levels[kLevelCount];
    if (!ReadLevels(stream, levels)) return false;
    ApplyLevels(levels);
    return true;
}

void DirtyPart::ClearLevels()
{
    for (float& level : m_levels) level = 0.0f;
}

const DirtType* DirtyPart::FindGroundType(const Physics::TerrainProperties* ground) const
{
    if (!ground || !m_pProperties) return nullptr;
    // The mask is tested by bit and the first match wins: for bit 4, masks 2, 6, 4 give the second
    // type.
    for (const DirtType& type : m_pProperties->GetDirtTypes())
        if (type.materialGroupMask & ground->material.bit) return &type;
    return nullptr;
}

float DirtyPart::Lower(float level, float amount)
{
    // Written as a negated test so that a NaN amount also leaves the level alone.
    if (!(amount > 0.0f)) return level;
    const float lowered = level - amount;
    return lowered > 0.0f ? lowered : 0.0f;
}

void DirtyPart::LowerAll(float amount)
{
    for (float& level : m_levels) level = Lower(level, amount);
}
