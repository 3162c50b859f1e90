/*
 * Places a chase eye by turning a local offset through a smoothed pitch and heading, then adding
 * it to the origin of the followed part. Update works out a target for each angle, chases it at a
 * rate scaled by the game time step, and sets position, interest and field of view. ResetAngles
 * sets both angles directly, on activation and whenever looking back starts or stops. The angles
 * are kept between frames, so the path of the eye depends on earlier updates.
 */
#include "libs/cameralib/cameras/Tmx2001Camera.h"

#include <cmath>

#include "libs/cameralib/cameras/RearCamera.h"
#include "libs/cameralib/core/CameraMaths.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"
#include "libs/cameralib/targets/BaseTarget.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_Tmx2001Camera::SXR_Params, "cameralib::CXR_Tmx2001CameraSXR_Params")
{
    c.Parent<CXR_GameCamera::SXR_Params>().StructId(Tmx2001CameraClassId());
    c.Member("m_vLocalPos", &SXR_Params::m_vLocalPos);
    c.Member("m_vSpeedLocalPosOffset", &SXR_Params::m_vSpeedLocalPosOffset);
    c.Member("m_vLocalPosBack", &SXR_Params::m_vLocalPosBack);
    c.Member("m_vTargetLocalOffset", &SXR_Params::m_vTargetLocalOffset);
    c.Member("m_fWorldHeightOffset", &SXR_Params::m_fWorldHeightOffset);
    c.Member("m_fStillRadFocal", &SXR_Params::m_fStillRadFocal).Kind(ZUN::Metadata::kTypeAngle);
    c.Member("m_fMaxRadFocal", &SXR_Params::m_fMaxRadFocal).Kind(ZUN::Metadata::kTypeAngle);
    c.Member("m_fMaxFocalMsSpeed", &SXR_Params::m_fMaxFocalMsSpeed);
    c.Member("m_fDirOnlySpeedThreshold", &SXR_Params::m_fDirOnlySpeedThreshold);
    c.Member("m_fSpeedOnlyThreshold", &SXR_Params::m_fSpeedOnlyThreshold);
    c.Member("m_fAngleXFactor", &SXR_Params::m_fAngleXFactor);
    c.Member("m_fAngleAccuracy", &SXR_Params::m_fAngleAccuracy);
    c.Member("m_bUseTerrainHeight", &SXR_Params::m_bUseTerrainHeight);
    c.Member("m_fAngleXAccuracy", &SXR_Params::m_fAngleXAccuracy);
    c.Member("m_bDisableLoockingBack", &SXR_Params::m_bDisableLoockingBack);
    c.Member("m_fValidSpeedLimit", &SXR_Params::m_fValidSpeedLimit);
    c.Member("m_fReverseValidSpeedLimit", &SXR_Params::m_fReverseValidSpeedLimit);
}

const uint64_t* CXR_Tmx2001Camera::SXR_Params::GetClassId() const { return &Tmx2001CameraClassId(); }

namespace {

// Falls back to the target state's matrix when there is no target or it has no such part, so
// callers need no null check.
const ZUN::GMatrix& PartOf(const CameraContext& context, int index)
{
    if (context.target) {
        if (const ZUN::GMatrix* m = context.target->GetMatrix(uint32_t(index))) return *m;
    }
    return context.targetState.matrix;
}

// The nose pitch, upwards positive, scaled; reversed while looking back.
float PitchOf(const ZUN::GVector3& forward, float factor, bool back)
{
    // Rounding can push a unit vector's component slightly past 1, where asin would return NaN and
    // spoil the stored pitch.
    const float y = forward.y < -1.0f ? -1.0f : (forward.y > 1.0f ? 1.0f : forward.y);
    const float pitch = -std::asin(y) * factor;
    return back ? -pitch : pitch;
}

} // namespace

void CXR_Tmx2001Camera::ResetAngles(CameraContext& context, bool back)
{
    const SXR_Params& p = ParamsFor<SXR_Params>(context);
    const ZUN::GVector3 f = RowOf(PartOf(context, p.m_iTargetPartIndex), 2);
    const ZUN::GVector3& v = context.targetState.velocity;
    // At low speed the velocity gives no dependable direction, so up to 5 the part's facing is
    // used.
    m_fHeading = context.targetState.speed > 5.0f ? std::atan2(v.x, v.z) : std::atan2(f.x, f.z);
    m_fPitch = PitchOf(f, p.m_fAngleXFactor, back);
    m_bLookingBack = back;
}

void CXR_Tmx2001Camera::Activate(CameraContext& context)
{
    CXR_Camera::Activate(context);
    const SXR_Params& p = ParamsFor<SXR_Params>(context);
    ResetAngles(context, context.lookBack && !p.m_bDisableLoockingBack);
}

void CXR_Tmx2001Camera::Update(CameraContext& context)
{
    CXR_Camera::Update(context);
    const SXR_Params& p = ParamsFor<SXR_Params>(context);
    const bool back = context.lookBack && !p.m_bDisableLoockingBack;
    // The pitch changes sign with the view direction; resetting avoids a slow swing through the
    // angles between.
    if (back != m_bLookingBack) ResetAngles(context, back);
    const ZUN::GMatrix& part = PartOf(context, p.m_iTargetPartIndex);
    const ZUN::GVector3 f = RowOf(part, 2), o = RowOf(part, 3);
    const float s = context.targetState.speed, dt = context.gameTimeStep;
    const ZUN::GVector3& v = context.targetState.velocity;

    ZUN::GVector3 e = back ? p.m_vLocalPosBack : p.m_vLocalPos;
    const float pitchTarget = PitchOf(f, p.m_fAngleXFactor, back);
    // On a cut the stored angle is put on its target first, so the chase has no distance left to
    // cover. The heading gets the same treatment below.
    if (context.cut) m_fPitch = pitchTarget;
    m_fPitch = ChaseAngle(m_fPitch, pitchTarget, p.m_fAngleXAccuracy * dt);

    const ZUN::GVector3& so = p.m_vSpeedLocalPosOffset;
    // At speed 50 the default offset of -0.012 moves the eye from z -2.8 to -3.4. Looking back
    // flips the z sign, so 3 becomes 3.6 and the eye still moves away from the car.
    e.x += so.x * s;
    e.y += so.y * s;
    e.z += back ? -so.z * s : so.z * s;

    // Comparing squares avoids a square root. Below the limit d is the facing itself, so both
    // headings agree and the weight below makes no difference.
    const ZUN::GVector3 d = v.Dot(v) < p.m_fReverseValidSpeedLimit * p.m_fReverseValidSpeedLimit ? f : v;
    const float hf = std::atan2(f.x, f.z), hd = std::atan2(d.x, d.z);
    // Equal thresholds: the direction of travel from the threshold on.
    float w;
    // With thresholds of 5 and 15, a speed of 10 gives a weight of 0.5. The second test also
    // catches equal or swapped thresholds, which would otherwise divide by zero or a negative
    // number.
    if (s < p.m_fDirOnlySpeedThreshold)
        w = 0.0f;
    else if (s > p.m_fSpeedOnlyThreshold || !(p.m_fSpeedOnlyThreshold > p.m_fDirOnlySpeedThreshold))
        w = 1.0f;
    else
        w = (s - p.m_fDirOnlySpeedThreshold) / (p.m_fSpeedOnlyThreshold - p.m_fDirOnlySpeedThreshold);
    const float headingTarget = hf + WrapAngle(hd, hf) * w;
    if (context.cut) m_fHeading = headingTarget;
    m_fHeading = ChaseAngle(m_fHeading, headingTarget, p.m_fAngleAccuracy * dt);

    // PitchOf has already reversed the pitch when looking back, so negating the sum restores its
    // sign and reverses only the fixed tilt of about 9 degrees.
    const float a = m_fPitch + 0.15707964f;
    e = RotateAboutX(e, back ? -a : a);
    const float ch = std::cos(m_fHeading), sh = std::sin(m_fHeading);
    // A turn about the vertical axis: with the heading a quarter turn, (0, 0, -2.8) becomes (-2.8,
    // 0, 0), behind a car facing +x. The car's roll does not reach the eye, whereas the interest
    // point uses the whole part matrix.
    e = {e.x * ch + e.z * sh, e.y, e.z * ch - e.x * sh};
    context.position = o + e;
    ZUN::GVector3 look = WorldPoint(part, p.m_vTargetLocalOffset);
    look.y += p.m_fWorldHeightOffset;
    context.interest = look;
    context.up = {0, 1, 0};
    const float fov = SpeedFocal(p.m_fStillRadFocal, p.m_fMaxRadFocal, p.m_fMaxFocalMsSpeed, s);
    if (fov > 0.0f) context.verticalFov = fov;
}

} // namespace cameralib
