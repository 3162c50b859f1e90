// What the shading of one shadow map needs beside the map: its size in texels, the depth
// bias and the blend into the unshadowed distance, and where the map lies over the world.
// Reset data shades nothing.
#pragma once
#include <cstdint>

#include "platform/engine/Math.h"

namespace ZUN {

struct ShadowmapShadingData {
    float texelWidth = 0.0f;
    float texelHeight = 0.0f;
    float depthBias = 0.0f;
    float fadeStart = 0.0f;
    float fadeEnd = 0.0f;
    uint32_t cascades = 0;
    // A point of the world (a row vector, times this) to where the map holds it: x and y the
    // map's texture coordinates (0 .. 1 from its top left), z its depth from the light
    // (0 .. 1). All zero while no map was drawn: every point then lies at depth 0, before
    // anything the map could hold, and nothing is shadowed.
    GMatrix worldToMap;
    // The depth added to a receiver's per unit of its slope away from the light (the tangent
    // of its angle to it), beside the constant `depthBias`; both in the map's depth units.
    float slopeBias = 0.0f;

    // The cascades drawn into the map, each over its slice of the view: the first is the
    // fields above (`worldToMap`, `depthBias`, `slopeBias`), repeated here. A receiver takes
    // the first cascade whose `reach` (its distance along the camera's view axis, metres) lies
    // beyond it, and none beyond the last drawn one. None drawn: every reach 0.
    static constexpr uint32_t kMaxDrawnCascades = 4;
    struct DrawnCascade {
        GMatrix worldToMap;
        float depthBias = 0.0f;
        float slopeBias = 0.0f;
        float reach = 0.0f;
        bool operator==(const DrawnCascade& o) const
        {
            return worldToMap.Equals(o.worldToMap) && depthBias == o.depthBias && slopeBias == o.slopeBias &&
                   reach == o.reach;
        }
    };
    uint32_t drawnCascades = 0;
    DrawnCascade drawn[kMaxDrawnCascades];

    void Reset() { *this = ShadowmapShadingData(); }
    bool IsReset() const
    {
        return texelWidth == 0.0f && texelHeight == 0.0f && depthBias == 0.0f && fadeStart == 0.0f &&
               fadeEnd == 0.0f && cascades == 0 &&
               worldToMap.Equals(GMatrix()) && slopeBias == 0.0f && drawnCascades == 0;
    }
    bool operator==(const ShadowmapShadingData& o) const
    {
        return texelWidth == o.texelWidth && texelHeight == o.texelHeight && depthBias == o.depthBias &&
               fadeStart == o.fadeStart && fadeEnd == o.fadeEnd && cascades == o.cascades &&
               worldToMap.Equals(o.worldToMap) && slopeBias == o.slopeBias && drawnCascades == o.drawnCascades &&
               drawn[0] == o.drawn[0] && drawn[1] == o.drawn[1] && drawn[2] == o.drawn[2] && drawn[3] == o.drawn[3];
    }
};

} // namespace ZUN
