// A clip's keys sampled into a target's local matrix.
#include "platform/render/Animation.h"

#include <cmath>

namespace ZUN {

bool CAnimation::SampleTrack(const AnimTrack& track, float time, GMatrix& out)
{
    const std::vector<AnimKey>& keys = track.keys;
    if (keys.empty()) return false;
    // The key at or before the time (the first before it), and the one after.
    size_t at = 0;
    while (at + 1 < keys.size() && keys[at + 1].time <= time) ++at;
    const AnimKey& a = keys[at];
    const AnimKey& b = at + 1 < keys.size() ? keys[at + 1] : a;
    const float span = b.time - a.time;
    float s = span > 0.0f ? (time - a.time) / span : 0.0f;
    s = s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s);
    const GVector3 position{a.position.x + (b.position.x - a.position.x) * s,
                            a.position.y + (b.position.y - a.position.y) * s,
                            a.position.z + (b.position.z - a.position.z) * s};
    // The shorter way round: q and -q are the same rotation.
    const float dot = a.rotation.x * b.rotation.x + a.rotation.y * b.rotation.y + a.rotation.z * b.rotation.z +
                      a.rotation.w * b.rotation.w;
    const float sign = dot < 0.0f ? -1.0f : 1.0f;
    GQuaternion q{a.rotation.x + (sign * b.rotation.x - a.rotation.x) * s,
                  a.rotation.y + (sign * b.rotation.y - a.rotation.y) * s,
                  a.rotation.z + (sign * b.rotation.z - a.rotation.z) * s,
                  a.rotation.w + (sign * b.rotation.w - a.rotation.w) * s};
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (length > 1e-6f) {
        q.x /= length, q.y /= length, q.z /= length, q.w /= length;
    } else {
        q = GQuaternion::IDENTITY;
    }
    out.MakeTransformation(GVector3{1.0f, 1.0f, 1.0f}, q, position);
    return true;
}

} // namespace ZUN
