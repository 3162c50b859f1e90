// Cloth hung between poles that stand still where they are put, without a track: for the
// graphics tests, the fuzz entry and the benchmark.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "game/race/animators/ClothManager.h"
#include "game/race/trackobjects/PoolSlot.h"
#include "libs/collisionlib/PhysicsObject.h"

namespace ClothTest {

// A pole's body: its pose is where it was put, its behaviour a tape pole's.
class StillPole : public Physics::Object {
public:
    explicit StillPole(const ZUN::GVector3& at = {}) : at(at) { SetCollisionBehaviourType(0x90); }
    void GetPose(ZUN::GVector3& position, ZUN::GQuaternion& rotation) const override
    {
        position = at;
        rotation = ZUN::GQuaternion::IDENTITY;
    }
    ZUN::GVector3 at;
};

// The program's dictionary: the same kind `kinds` times.
inline void SetKinds(const PhysicsAnimators::ClothProperties& kind, int kinds = 3)
{
    auto dictionary = std::make_unique<PhysicsAnimators::ClothDictionary>();
    for (int k = 0; k < kinds; ++k) dictionary->Cloth.PushBack(kind);
    PhysicsAnimators::SetClothDictionary(std::move(dictionary));
}

// Pairs of poles `span` metres apart across, `gap` metres between pairs; slot 2i and 2i + 1
// hold pair i. Kept where they are: the cloths point at them.
struct PolePairs {
    explicit PolePairs(size_t pairs, float span = 6.0f, float gap = 12.0f) : bodies(2 * pairs), slots(2 * pairs)
    {
        for (size_t i = 0; i < slots.size(); ++i) {
            bodies[i].at = {float(i % 2) * span, 0.0f, float(i / 2) * gap};
            slots[i].body = &bodies[i];
        }
    }
    // Hangs a cloth of the kind on each pair.
    void Hang(PhysicsAnimators::ClothManager& manager, int32_t kind)
    {
        for (size_t i = 0; i + 1 < slots.size(); i += 2) manager.CreateCloth(kind, &slots[i], &slots[i + 1]);
    }
    std::vector<StillPole> bodies;
    std::vector<PoolSlot> slots;
};

} // namespace ClothTest
