/*
 * Builds the near plane's rectangle from the current view and gives its scaled corners.
 */
#include "libs/cameralib/core/NearRect.h"

#include <cmath>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/VectorOps.h"

namespace cameralib {

NearRect NearRect::Compute(const CameraContext& context)
{
    const ZUN::GVector3 f = Normalized(context.interest - context.position);
    const ZUN::GVector3 r = Normalized(CrossOf(context.up, f));
    // f and r are perpendicular unit vectors, so u needs no normalising.
    const ZUN::GVector3 u = CrossOf(f, r);
    // Half the height: a 90-degree field of view and a near plane of 0.1 give tan(45 degrees) *
    // 0.1 = 0.1.
    const float h = std::tan(context.verticalFov * 0.5f) * context.nearPlane;
    NearRect rect;
    rect.centre = context.position + f * context.nearPlane;
    rect.halfHeight = u * h;
    rect.halfWidth = r * (h * context.aspectRatio);
    return rect;
}

void NearRect::Corners(float scale, ZUN::GVector3 out[4]) const
{
    out[0] = centre + (halfWidth + halfHeight) * scale;
    out[1] = centre + (halfWidth - halfHeight) * scale;
    out[2] = centre - (halfWidth + halfHeight) * scale;
    out[3] = centre + (halfHeight - halfWidth) * scale;
}

} // namespace cameralib
