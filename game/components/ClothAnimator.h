// What the race's physics simulation asks of the cloth between the track's poles: one step
// around the followed car, and the cloths' torn state in replay frames. The cloth itself
// lives with the race's animators, which hand it to the simulation.
#pragma once
#include "platform/engine/Math.h"

namespace NET {
class BitStream;
}
namespace Physics {
class Wind;
}

class ClothAnimator {
public:
    virtual ~ClothAnimator() = default;
    // The followed car's reference point with its forward and up axes; the world's wind
    // (null: still air).
    virtual void Update(float dt, const ZUN::GVector3& point, const ZUN::GVector3& forward, const ZUN::GVector3& up,
                        const Physics::Wind* wind) = 0;
    // A 16-bit count of cloth instances, then one bit per instance: set when it is torn.
    virtual void WriteTornBits(NET::BitStream& stream) const = 0;
    // False, changing nothing, when the record runs short or counts other instances than
    // this race has.
    virtual bool ReadTornBits(NET::BitStream& stream) = 0;
};
