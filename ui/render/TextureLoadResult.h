// A texture loaded for a UI texture manager, on its way from the worker to the manager.
#pragma once
#include <cstdint>
#include <string>

#include "libs/genericlib/ObjectId.h"

namespace ZUN {
class ITexture;
}

namespace UI {

struct TextureLoadResult {
    uint64_t managerId = 0;
    ZUN::CObjectId textureId;
    ZUN::ITexture* texture = nullptr; // one reference, null when the load failed
    int32_t requestCount = 0;
};

// What one load on the worker needs.
struct TextureManagerWorkParams {
    uint64_t managerId = 0;
    std::string path;
    ZUN::CObjectId textureId;
    int32_t kind = -1;
};

} // namespace UI
