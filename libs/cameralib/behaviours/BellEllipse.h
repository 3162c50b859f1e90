// The bell the bell-edge collision lifts the near plane over: a smooth surface rising over
// every obstacle's ellipse and falling to the ground at a margin around it; overlapping
// bells add up to at most 1.35 times their weighted mean.
#pragma once
#include "platform/engine/Math.h"

namespace cameralib {

struct CameraContext;

// x up to 1 as it is, above it rising smoothly from 1 towards c without reaching it; 0
// below 0.
float SoftLimitUnit(float x, float c);
// SoftLimitUnit of a in units of b, with c as the ceiling.
float SoftLimit(float a, float b, float c);

struct BellEllipse {
    ZUN::GVector3 radii{0, 0, 0};
    float marginPercent = 0.0f;
    float inverseRadiusXSquared = 0.0f;
    float inverseRadiusZSquared = 0.0f;
    float marginFraction = 0.0f;

    // A zero radius leaves the obstacles out (their ellipse has no size).
    void Set(const ZUN::GVector3& ellipseRadii, float margin);
    // The bell's height over the point: the ground height of the followed car plus what the
    // context's obstacles raise there.
    float HeightAt(const CameraContext& context, const ZUN::GVector3& point, const ZUN::GVector3& localOffset) const;
};

} // namespace cameralib
