// A clip's keys for one bone: the bone's turn and shift from its rest pose at times along
// the track, and the pose between them (turned by the shorter arc, shifted in a line).
#pragma once
#include <vector>

#include "platform/engine/Math.h"

namespace ZUN {

struct BoneKey {
    float time = 0.0f;
    GQuaternion rotation = GQuaternion::IDENTITY;
    GVector3 offset = {0.0f, 0.0f, 0.0f};
};

class BoneKeys {
public:
    // The pose at `time`: the first key's before it, the last's after it; false without keys.
    static bool Sample(const std::vector<BoneKey>& keys, float time, GQuaternion& rotation, GVector3& offset);
    // The bone's local matrix posed by the turn and shift, weighted from none (0) to all (1),
    // over its rest: the turn about the bone's own origin, then the shift in its parent's
    // frame.
    static GMatrix Pose(const GMatrix& rest, const GQuaternion& rotation, const GVector3& offset, float weight);
};

} // namespace ZUN
