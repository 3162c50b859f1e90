// The light's box round one cascade's slice of the camera's view. Quantised (the cascade's
// number of scale steps at least 1), the box's size is a step of the slice's ball (its
// diameter over the steps, the smallest that holds the slice) and its corner lies on whole
// texels of a light view fixed in the world, so that while the camera creeps forward the
// map's texels stay where they lay on the ground and the shadow's edge does not crawl. With
// no steps the box fits the slice tightly round a view centred on it.
#pragma once
#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/render/Frustum.h"

namespace ZUN {

class ShadowCascadeFit {
public:
    struct Box {
        GMatrix view;
        GMatrix projection;
        // The box in the light's view (x, y across the map, z along the light).
        float lo[3] = {0.0f, 0.0f, 0.0f};
        float hi[3] = {0.0f, 0.0f, 0.0f};
        // The larger of a texel's two sides in metres (warped: as the box's plain fit would
        // have it; a warped texel is that times the point's w at most).
        float texelMetres = 0.0f;
        // The projection a perspective (light-space warp): a point's map place and depth are
        // its projected x, y and z over its w, the depth linear along the light before that.
        bool warped = false;
    };

    // A split boundary snapped to the nearest multiple of the step, at least one step; the
    // distance as it is with a step at or below 0 (or not finite).
    static float SnapSplitDistance(float distance, float step);

    // `corners`: the slice's eight corners in the world; `towards`: the light's unit direction;
    // `lightUp`: the light view's up (not along `towards`); `top`: how far towards the light
    // the box reaches beyond the slice; `texelsX`, `texelsY`: the cascade's part of the map.
    static Box Fit(const GVector3 corners[8], const GVector3& towards, const GVector3& lightUp, float top,
                   uint32_t texelsX, uint32_t texelsY, int32_t scaleSteps);

    // The same slice under the light-space perspective warp: the box seen from behind the
    // camera along its view (as the light sees it), so that the map's texels are smaller near
    // the camera and larger far off. `ahead`, `eye`: the camera's unit view direction and place;
    // `nearDist`, `farDist`: the slice along the view; `factor`: the warp's strength (1 the
    // balanced one, larger stronger). A factor at or below 0 (or not finite), or a view along
    // the light, gives `Fit` as it is (quantised as `scaleSteps` asks); warped, the box follows
    // the camera and is not quantised. `casters`, when given (the world box round every
    // caster), narrows the box across the map to the part of the slice under it (a caster
    // shadows only what lies behind it along the light); the same slice without it.
    static Box FitWarped(const GVector3 corners[8], const GVector3& towards, const GVector3& lightUp, float top,
                         uint32_t texelsX, uint32_t texelsY, int32_t scaleSteps, const GVector3& ahead,
                         const GVector3& eye, float nearDist, float farDist, float factor,
                         const GBox* casters = nullptr);
};

} // namespace ZUN
