/*
 * Blends the two keys around a time into one turn and shift, and builds a bone's local matrix from
 * such a pair. The keys must be sorted by time, since the ends are read as earliest and latest and
 * the search between them is binary.
 */
#include "platform/render/BoneKeys.h"

#include <algorithm>

namespace ZUN {

bool BoneKeys::Sample(const std::vector<BoneKey>& keys, float time, GQuaternion& rotation, GVector3& offset)
{
    if (keys.empty()) return false;
    // Written as a negated comparison so that a NaN time also ends here and never reaches the
    // search.
    if (!(time > keys.front().time)) {
        rotation = keys.front().rotation;
        offset = keys.front().offset;
        return true;
    }
    if (!(time < keys.back().time)) {
        rotation = keys.back().rotation;
        offset = keys.back().offset;
        return true;
    }
    // The first key after the time; the one before it is at or before the time.
    const auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const BoneKey& k) { return t < k.time; });
    // The time now lies strictly between the first and last keys, so `after` is neither begin nor
    // end and the key before it exists.
    const BoneKey& b = *after;
    const BoneKey& a = *(after - 1);
    const float span = b.time - a.time;
    // With keys at 2 and 4, a time of 2.5 gives 0.25.
    const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
    D3DXQuaternionSlerp(&rotation, &a.rotation, &b.rotation, f);
    offset = {a.offset.x + (b.offset.x - a.offset.x) * f, a.offset.y + (b.offset.y - a.offset.y) * f,
              a.offset.z + (b.offset.z - a.offset.z) * f};
    return true;
}

GMatrix BoneKeys::Pose(const GMatrix& rest, const GQuaternion& rotation, const GVector3& offset, float weight)
{
    const float w = std::clamp(weight, 0.0f, 1.0f);
    GQuaternion turn;
    D3DXQuaternionSlerp(&turn, &GQuaternion::IDENTITY, &rotation, w);
    GMatrix turned;
    D3DXMatrixRotationQuaternion(&turned, &turn);
    // Turned about the bone's origin: the rest's axes turned, its origin kept, then shifted.
    GMatrix axes = rest;
    axes.m[3][0] = axes.m[3][1] = axes.m[3][2] = 0.0f;
    GMatrix posed = turned * axes;
    posed.m[3][0] = rest.m[3][0] + offset.x * w;
    posed.m[3][1] = rest.m[3][1] + offset.y * w;
    posed.m[3][2] = rest.m[3][2] + offset.z * w;
    posed.m[3][3] = 1.0f;
    return posed;
}

} // namespace ZUN
