// One dirty part of a car (a wheel's tread or rim): a level per dirt type that the ground
// raises and fords lower, step by step, saved with replays and sent to peers.
#pragma once
#include <cstddef>
#include <cstdint>

class DirtProperties;
struct DirtType;
namespace NET {
class BitStream;
}
namespace Physics {
class Wheel;
struct TerrainProperties;
} // namespace Physics

class DirtyPart {
public:
    static constexpr size_t kLevelCount = 64;

    DirtyPart(const DirtProperties* properties, Physics::Wheel* wheel);
    virtual ~DirtyPart() = default;
    DirtyPart(const DirtyPart&) = delete;
    DirtyPart& operator=(const DirtyPart&) = delete;

    virtual void Update(float dt) = 0;

    // The level of each dirt type in type order, as 32-bit floats.
    void Save(NET::BitStream& stream) const;
    // Reads as many levels as there are dirt types into `out` (room for 64); false on a short
    // stream or a level that is negative or no finite number. Nothing of the part changes.
    bool ReadLevels(NET::BitStream& stream, float* out) const;
    // Levels read by ReadLevels, in type order.
    void ApplyLevels(const float* levels);
    bool Load(NET::BitStream& stream);
    void ClearLevels();

    size_t GetTypeCount() const;
    float GetLevel(size_t channel) const { return channel < kLevelCount ? m_levels[channel] : 0.0f; }
    void SetLevel(size_t channel, float level)
    {
        if (channel < kLevelCount) m_levels[channel] = level;
    }
    Physics::Wheel* GetWheel() const { return m_pWheel; }

protected:
    // The first dirt type, in type order, the ground's material leaves; null for none.
    const DirtType* FindGroundType(const Physics::TerrainProperties* ground) const;
    // Every level down by the amount, none below 0; a NaN or non-positive amount lowers
    // nothing, an infinite one empties.
    void LowerAll(float amount);
    static float Lower(float level, float amount);

    float m_levels[kLevelCount] = {};
    const DirtProperties* m_pProperties;
    Physics::Wheel* m_pWheel;
};
