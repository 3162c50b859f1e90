// The contact record that every collision listener of a body receives: where, how hard,
// along which normal, against which material and which other object.
#pragma once
#include <cstdint>

#include "libs/collisionlib/MaterialsCatalog.h"
#include "platform/engine/Math.h"

namespace Physics {

class Object;

struct CollisionReport {
    // Tag of an empty merge slot of the collision accumulator.
    static constexpr int32_t kEmptySlotTag = 5;

    ZUN::GVector3 localPoint;  // in the reporting body's frame
    ZUN::GVector3 worldPoint;
    ZUN::GVector3 velocity;    // linear velocity of the first body of the contact pair
    ZUN::GVector3 normal;      // from the reporting body toward the other party
    float impulse = 0.0f;      // applied by the solver: the strength of the contact
    int32_t tag = 0;
    // The other party's material; index 64 (none) when it has none.
    CollisionLib::MaterialEntry material;
    Object* otherObject = nullptr; // null for the track terrain
    Object* thisObject = nullptr;
};

} // namespace Physics
