// The light's box round one cascade's slice of the camera's view. Quantised (the cascade's
// number of scale steps at least 1), the box's size is a step of the slice's ball (its
// diameter over the steps, the smallest that holds the slice) and its corner lies on whole
// texels of a light view fixed in the world, so that while the camera creeps forward the
// map's texels stay where they lay on the ground and the shadow's edge does not crawl. With
// no steps the box fits the slice tightly round a view centred on it.
#pragma once
#include <cstddef>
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
    // the light, gives `Fit` as it is (quantised as `scaleSteps` asks). Warped with scale steps
    // (at least 1), the whole projection is held: the light's view fixed in the world, its axis
    // turned in steps of 1/128 of a turn about the light, the warp's eye distance and the
    // box's sizes (its depth, its span across, its depth along the light) in steps of a sixteenth
    // of an octave and the box's near side, start across and the warp's eye on grids of those
    // sizes, so that a camera creeping a little leaves the map's texels on the ground; with no
    // steps the box follows the camera. `casters` (`casterCount` world boxes, one a caster)
    // narrow the box across the map to the parts of the slice under each of them (a caster
    // shadows only what lies behind it along the light); without any over the slice, the
    // whole slice.
    static Box FitWarped(const GVector3 corners[8], const GVector3& towards, const GVector3& lightUp, float top,
                         uint32_t texelsX, uint32_t texelsY, int32_t scaleSteps, const GVector3& ahead,
                         const GVector3& eye, float nearDist, float farDist, float factor,
                         const GBox* casters = nullptr, size_t casterCount = 0);
};

} // namespace ZUN
