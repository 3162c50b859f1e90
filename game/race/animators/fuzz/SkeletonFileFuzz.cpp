// Fuzz entry: any bytes as a car's skeleton file. The file is taken whole or refused with a
// reason (a value out of its range names its key); a skeleton built from a taken file
// dents and relaxes to finite positions and finite records for the body's graphics.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/race/animators/DeformableSkeleton.h"
#include "game/race/animators/DeformableSkeletonFile.h"
#include "libs/physics/Vehicle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PhysicsAnimators::DeformableSkeletonFile file;
    std::string error;
    if (!file.Parse(data, size, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (file.points.size() > PhysicsAnimators::DeformableSkeletonFile::kMaxPoints) std::abort();
    for (const auto& l : file.links)
        if (l.a >= file.points.size() || l.b >= file.points.size()) std::abort();
    Physics::Vehicle vehicle(4);
    PhysicsAnimators::DeformableSkeleton::Properties properties;
    properties.DamageFactor = 1.0f;
    PhysicsAnimators::DeformableSkeleton skeleton(file, 0.0f, 0.0f);
    skeleton.Init(vehicle, properties);
    Physics::CollisionReport hit;
    hit.impulse = 1e6f;
    for (const auto& p : file.points) {
        hit.localPoint = {p.x, p.y, p.z};
        skeleton.OnCollision(hit);
    }
    for (const auto& p : skeleton.GetPoints())
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) std::abort();
    // What the body's graphics read of the dents is finite too.
    for (const auto& r : skeleton.GetDeformationRecords())
        if (!std::isfinite(r.dx) || !std::isfinite(r.dy) || !std::isfinite(r.dz) || !std::isfinite(r.weight)) std::abort();
    const float level = skeleton.GetDamageLevel();
    if (!(level >= 0.0f && level <= 1.0f)) std::abort();
    return 0;
}
