// How an instanced object's copies are drawn by their distance from the eye: the levels, each
// a run of the object's meshes in their order and the distance it reaches; a copy further
// from the eye than the last level reaches is not drawn. Read from two text properties of the
// object: "InstanceLevels", the distances in metres ("60 250 2000": the first level's meshes
// up to 60 m, the second's up to 250 m, the third's up to 2 km), and "InstanceLevelMeshes",
// how many of the object's meshes each level takes ("2 2 1"; without it each level takes
// one mesh).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ZUN {

struct InstanceLevels {
    static constexpr const char* kDistancesKey = "InstanceLevels";
    static constexpr const char* kMeshesKey = "InstanceLevelMeshes";
    static constexpr uint32_t kMaxLevels = 8;
    static constexpr float kMaxDistance = 100000.0f;

    std::vector<float> distances;
    std::vector<uint32_t> meshes; // meshes per level, as many as distances

    // The levels of an object of `objectMeshes` meshes from its two properties' texts (null:
    // the property is absent); false with the reason, naming the property, for a text that
    // is not a list of numbers, a distance not above the last one (or not above 0, or beyond
    // 100 km), more than eight levels, or meshes that do not add up to the object's. With
    // neither property the object has no levels (`out` empty) and the answer is true.
    static bool Read(const std::string* distanceText, const std::string* meshText, size_t objectMeshes,
                     InstanceLevels& out, std::string& why);
};

} // namespace ZUN
