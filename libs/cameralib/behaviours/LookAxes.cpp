/*
 * Turns player input into view changes for other behaviours: it starts the axes, derives a
 * perpendicular side and vertical from a look vector, and rolls the context by an axis angle plus
 * a latched quarter turn.
 */
#include "libs/cameralib/behaviours/LookAxes.h"

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/core/VectorOps.h"

namespace cameralib {

void ActivateLookAxes(CameraContext& context, CXR_ExtendedInput& horizontal, const CXR_ExtendedInput::SXR_Params& h,
                      CXR_ExtendedInput& vertical, const CXR_ExtendedInput::SXR_Params& v)
{
    horizontal.Init(context, h);
    CXR_ExtendedInput::SXR_Params copy = v;
    // The swap is made on the copy, so the caller's record keeps its own command order.
    if (context.manager && context.manager->InvertVerticalInput())
        std::swap(copy.m_szPositiveCmdName, copy.m_szNegativeCmdName);
    vertical.Init(context, copy);
}

void LookFrame(const ZUN::GVector3& up, const ZUN::GVector3& d, ZUN::GVector3& side, ZUN::GVector3& vertical)
{
    const float dd = d.Dot(d);
    // An up of (0,1,0) and d of (0,3,4) give u = (0, 0.64, -0.48); a zero d skips the division.
    const ZUN::GVector3 u = dd > 0.0f ? up - d * (up.Dot(d) / dd) : up;
    side = CrossOf(u, d);
    vertical = u * d.Length();
}

void ApplyRoll(CameraContext& context, CXR_ToogleInput& button, bool& switched, CXR_ExtendedInput& roll,
               bool forceUp, const ZUN::GVector3& vertical)
{
    if (button.IsTriggered(context)) switched = !switched;
    float angle = roll.Evaluate(context);
    if (switched) angle += 90.0f;
    const ZUN::GVector3 axis = forceUp ? ZUN::GVector3{0, 1, 0} : Normalized(vertical);
    context.RollAboutAxis(axis, angle * kCamDegToRad);
}

} // namespace cameralib
