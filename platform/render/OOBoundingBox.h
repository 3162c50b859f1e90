// An oriented box: a frame (rotation and centre) and half extents along its axes. The
// environment map captures around one.
#pragma once
#include "platform/engine/Math.h"

namespace ZUN {

struct COOBoundingBox {
    GMatrix frame = GMatrix::IDENTITY;
    GVector3 halfExtents{0.0f, 0.0f, 0.0f};

    GVector3 GetCentre() const { return GVector3{frame.m[3][0], frame.m[3][1], frame.m[3][2]}; }
};

} // namespace ZUN
