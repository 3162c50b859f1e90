// Makes materials by class for what is built at run time (quads, sky planes): the
// heat-distortion class gets its own material, every other class the effect material.
#pragma once
#include <cstdint>

#include "platform/render/Material.h"

namespace ZUN {

class CMaterialManager {
public:
    // A new material of the class holding one reference for the caller; null when the test
    // filter refuses. `pipeline` is the engine's material pipeline (kept by none here).
    static Material* Create(uint32_t classId, uint32_t pipeline);

    // Lets tests make chosen creations fail (false refuses); null accepts everything.
    // Returns the filter it replaced.
    using CreateFilter = bool (*)(uint32_t classId);
    static CreateFilter SetCreateFilter(CreateFilter filter);
};

} // namespace ZUN
