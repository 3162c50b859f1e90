// What the shading of one shadow map needs beside the map: its size in texels, the depth
// bias and the blend into the unshadowed distance. Reset data shades nothing.
#pragma once
#include <cstdint>

namespace ZUN {

struct ShadowmapShadingData {
    float texelWidth = 0.0f;
    float texelHeight = 0.0f;
    float depthBias = 0.0f;
    float fadeStart = 0.0f;
    float fadeEnd = 0.0f;
    uint32_t cascades = 0;

    void Reset() { *this = ShadowmapShadingData(); }
    bool IsReset() const
    {
        return texelWidth == 0.0f && texelHeight == 0.0f && depthBias == 0.0f && fadeStart == 0.0f &&
               fadeEnd == 0.0f && cascades == 0;
    }
    bool operator==(const ShadowmapShadingData& o) const
    {
        return texelWidth == o.texelWidth && texelHeight == o.texelHeight && depthBias == o.depthBias &&
               fadeStart == o.fadeStart && fadeEnd == o.fadeEnd && cascades == o.cascades;
    }
};

} // namespace ZUN
