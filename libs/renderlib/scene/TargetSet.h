// The targets one scene entry draws into and reads, resolved from its target ids. Every
// texture is a counted reference the set holds.
#pragma once
#include <cstdint>

#include "platform/render/ShadowmapShadingData.h"
#include "platform/render/Texture.h"

namespace RenderLib {

struct TargetSet {
    ZUN::ITexture* colour[4] = {nullptr, nullptr, nullptr, nullptr};
    ZUN::ITexture* depth = nullptr;
    ZUN::ITexture* inputColour = nullptr;
    ZUN::ITexture* inputDepth = nullptr;
    ZUN::ITexture* shadowMap = nullptr;
    ZUN::ShadowmapShadingData shadowShading;
    uint32_t colourCount = 0;

    TargetSet() = default;
    TargetSet(const TargetSet& other);
    TargetSet& operator=(const TargetSet& other);
    ~TargetSet();

    // Every reference dropped, shading reset, count 0.
    void Reset();
    // Same colour targets and depth (the same objects).
    bool Equals(const TargetSet& other) const;
    // No colour target and no depth.
    bool IsEmpty() const;
};

} // namespace RenderLib
