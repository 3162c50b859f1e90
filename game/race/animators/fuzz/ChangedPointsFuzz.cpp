// Fuzz entry: any bytes as the changed points of a car's skeleton (a replay frame or a
// peer's record), read into the sample-sized skeleton of 24 points. A record is taken whole
// or changes nothing; every point taken is finite and belongs to the skeleton.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/race/animators/DeformableSkeleton.h"
#include "game/race/animators/DeformableSkeletonFile.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/Vehicle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > NET::BitStream::kMaxCapacity) return 0;
    PhysicsAnimators::DeformableSkeletonFile file;
    for (int i = 0; i < 24; ++i) {
        file.points.push_back({float(i % 3) - 1.0f, 0.5f, float(i / 3) - 4.0f, 1.0f, 0.1f});
        if (i > 0) file.links.push_back({uint32_t(i - 1), uint32_t(i)});
    }
    Physics::Vehicle vehicle(4);
    PhysicsAnimators::DeformableSkeleton::Properties properties;
    properties.DamageFactor = 1.0f;
    PhysicsAnimators::DeformableSkeleton skeleton(file, 0.0f, 0.0f);
    skeleton.Init(vehicle, properties);

    // Split in two: read (deferred, then applied) and blended as two frames.
    const size_t half = size / 2;
    NET::BitStream first(data, uint32_t(half)), second(data + half, uint32_t(size - half));
    std::string error;
    if (!skeleton.ReadChangedPoints(first, true, &error) && error.empty()) std::abort();
    if (!skeleton.ReadChangedPoints(second, false, &error) && error.empty()) std::abort();
    for (uint8_t index : skeleton.GetChangedIndices())
        if (index >= skeleton.GetPointCount()) std::abort();
    NET::BitStream a(data, uint32_t(half)), b(data + half, uint32_t(size - half));
    skeleton.BlendChangedPoints(a, b, 0.5f);
    for (const auto& p : skeleton.GetPoints())
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) std::abort();
    // What it writes it reads back.
    NET::BitStream out;
    skeleton.WriteChangedPoints(out);
    NET::BitStream back(out.GetData(), out.GetByteLength());
    if (!skeleton.ReadChangedPoints(back, false, &error)) std::abort();
    return 0;
}
