// The near clip plane's rectangle around the current eye, in the world: the collision
// behaviours keep its corners out of the ground, inside the terrain and clear of obstacles.
#pragma once
#include "platform/engine/Math.h"

namespace cameralib {

struct CameraContext;

struct NearRect {
    ZUN::GVector3 centre{0, 0, 0};
    ZUN::GVector3 halfWidth{0, 0, 0};
    ZUN::GVector3 halfHeight{0, 0, 0};

    static NearRect Compute(const CameraContext& context);
    // The corners scaled about the centre: 0 right-top, 1 right-bottom, 2 left-bottom,
    // 3 left-top.
    void Corners(float scale, ZUN::GVector3 out[4]) const;
};

} // namespace cameralib
