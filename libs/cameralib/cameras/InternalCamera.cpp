/*
 * Places the eye and the look-at point in the car's own space each update and turns them into
 * world space with the car's matrix. Activate restarts three filters, for the up vector, the
 * driver offset and the nose lift, and Update then steps them with the game time step. The
 * smoothed up vector is computed first because the lift offset is derived from it. The parameters
 * are looked up again in each call, so they follow the model of the current target.
 */
#include "libs/cameralib/cameras/InternalCamera.h"

#include <cmath>

#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_InternalCamera::SXR_Params::SXR_Vibration, "Vibration")
{
    c.Member("m_fAmpMultLow", &SXR_Vibration::m_fAmpMultLow);
    c.Member("m_fFreqMultLow", &SXR_Vibration::m_fFreqMultLow);
    c.Member("m_fAmpMultLowDelta", &SXR_Vibration::m_fAmpMultLowDelta);
    c.Member("m_fMinSpeedA", &SXR_Vibration::m_fMinSpeedA);
    c.Member("m_fMinSpeedB", &SXR_Vibration::m_fMinSpeedB);
}

ZUN_METADATA_DEFINE(CXR_InternalCamera::SXR_Params, "cameralib::CXR_InternalCameraSXR_Params")
{
    c.Parent<CXR_GameCamera::SXR_Params>().StructId(InternalCameraClassId());
    c.Member("m_vLocalPos", &SXR_Params::m_vLocalPos);
    c.Member("m_vLocalPosBack", &SXR_Params::m_vLocalPosBack);
    c.Member("m_vLocalInterest", &SXR_Params::m_vLocalInterest);
    c.Member("m_vRiderRearOffset", &SXR_Params::m_vRiderRearOffset);
    c.Member("m_vRiderFrontOffset", &SXR_Params::m_vRiderFrontOffset);
    c.Member("m_vSideOffset", &SXR_Params::m_vSideOffset);
    c.Member("m_vWheeleOffset", &SXR_Params::m_vWheeleOffset);
    c.Member("m_bShowCockpit", &SXR_Params::m_bShowCockpit);
    c.Member("m_bEnvPlanarEnable", &SXR_Params::m_bEnvPlanarEnable);
    c.Member("m_bShowTarget", &SXR_Params::m_bShowTarget);
    c.Member("m_fInclinationFactor", &SXR_Params::m_fInclinationFactor);
    c.Member("m_fCockpitInclinationFactor", &SXR_Params::m_fCockpitInclinationFactor);
    c.Member("m_fUpErrorHalvingTime", &SXR_Params::m_fUpErrorHalvingTime);
    c.Member("m_fRiderErrorHalvingTime", &SXR_Params::m_fRiderErrorHalvingTime);
    // Update uses both angles as radians; the defaults are 60 and 80 degrees.
    c.Member("m_fStillRadFocal", &SXR_Params::m_fStillRadFocal).Kind(ZUN::Metadata::kTypeAngle);
    c.Member("m_fMaxRadFocal", &SXR_Params::m_fMaxRadFocal).Kind(ZUN::Metadata::kTypeAngle);
    c.Member("m_fMinFocalMsSpeed", &SXR_Params::m_fMinFocalMsSpeed);
    c.Member("m_fMaxFocalMsSpeed", &SXR_Params::m_fMaxFocalMsSpeed);
    c.Member("m_bShowTargetBack", &SXR_Params::m_bShowTargetBack);
    c.Member("m_sVibration", &SXR_Params::m_sVibration);
}

const uint64_t* CXR_InternalCamera::SXR_Params::GetClassId() const { return &InternalCameraClassId(); }

void CXR_InternalCamera::Activate(CameraContext& context)
{
    CXR_Camera::Activate(context);
    const SXR_Params& p = ParamsFor<SXR_Params>(context);
    const float dt = context.gameTimeStep;
    // Starting from the car's current up vector keeps the view from swinging in from an older one;
    // the two offsets start at zero.
    m_upFilter.Reset(dt, p.m_fUpErrorHalvingTime, RowOf(context.targetState.matrix, 1));
    m_riderOffsetFilter.Reset(dt, p.m_fRiderErrorHalvingTime, {0, 0, 0});
    m_liftFilter.Init(dt, 0.1f, 0.0f);
}

void CXR_InternalCamera::Update(CameraContext& context)
{
    CXR_Camera::Update(context);
    const SXR_Params& p = ParamsFor<SXR_Params>(context);
    const ZUN::GMatrix& m = context.targetState.matrix;
    const ZUN::GVector3 r = RowOf(m, 0), u0 = RowOf(m, 1), f = RowOf(m, 2);
    const float dt = context.gameTimeStep;
    const bool back = context.lookBack;

    // The up vector keeps as much of the car's roll as asked; a car on its side keeps it all.
    ZUN::GVector3 u = u0;
    // For a unit right axis this is the squared length of its horizontal part. Near zero the axis
    // points straight up or down, and the division below would blow up.
    const float d = 1.0f - r.y * r.y;
    if (d >= 0.0001f) {
        // Example with factor -1 and a 30 degree roll: r is (0.866, 0.5, 0) and u0 is (-0.5,
        // 0.866, 0), so d is 0.75 and t is 0.577. That brings u.x to 0, and normalizing gives (0,
        // 1, 0), a level view. Factor 0 makes t 0 and leaves u0 alone.
        const float t = (r.x * u0.x + r.z * u0.z) * p.m_fInclinationFactor / d;
        u.x += r.x * t;
        u.z += r.z * t;
    }
    // Removing the lean and blending both change the length, so the vector is normalized after the
    // filter.
    u = Normalized(m_upFilter.Update(u, dt));

    ZUN::GVector3 e = back ? p.m_vLocalPosBack : p.m_vLocalPos;
    // The driver and lean offsets belong to the forward view. The driver filter is not stepped
    // while looking back.
    if (!back) {
        const float s = context.secondaryTargetState.driverInput;
        // The sign of the input picks the offset and its size scales it: -0.5 takes half of the
        // front offset, by default 0.05 forward.
        const ZUN::GVector3 offset = s > 0.0f ? p.m_vRiderRearOffset * s : p.m_vRiderFrontOffset * -s;
        e += m_riderOffsetFilter.Update(offset, dt);
        const float k = r.x * u0.x + r.z * u0.z;
        // Squaring keeps small leans subtle while the sign is carried over. The 30 degree roll
        // above gives k = -0.433 and q = -0.1875. The sideways shift follows the lean's direction;
        // the shifts in y and z use only its size.
        const float q = k < 0.0f ? -k * k : k * k;
        e.x += p.m_vSideOffset.x * q;
        e.y += p.m_vSideOffset.y * std::fabs(q);
        e.z += p.m_vSideOffset.z * std::fabs(q);
    }
    ZUN::GVector3 i = p.m_vLocalInterest;
    // Looking back mirrors the look-at point behind the car, by default from 7 ahead to 7 behind.
    if (back) i.z = -i.z;
    ZUN::GVector3 eye = WorldPoint(m, e);
    const ZUN::GVector3 look = WorldPoint(m, i);

    // The nose lifting moves the eye in the world, along the heading, sideways and up.
    const float lift = -(u.x * f.x + u.z * f.z);
    // The filter runs on the square, so slight pitches hardly count: a lift of 0.433, about 30
    // degrees, aims for 0.1875.
    const float w = m_liftFilter.Update(lift * lift, dt).m_fValue;
    if (w > 0.0f) {
        const ZUN::GVector3& W = p.m_vWheeleOffset;
        const ZUN::GVector3 c = CrossOf(f, u);
        eye.x += f.x * W.z * w + c.x * W.x * w;
        eye.z += f.z * W.z * w + c.z * W.x * w;
        eye.y += W.y * w;
    }

    // The speed itself over the span, as the game has always widened the view.
    float t = context.targetState.speed / (p.m_fMaxFocalMsSpeed - p.m_fMinFocalMsSpeed);
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    // With the defaults the span is 31.67, so a speed of 15.83 gives t = 0.5 and a view of 1.2217
    // radians, or 70 degrees.
    const float fov = p.m_fStillRadFocal + (p.m_fMaxRadFocal - p.m_fStillRadFocal) * t;
    if (fov > 0.0f) context.verticalFov = fov;
    context.position = eye;
    context.interest = look;
    context.up = u;
    // The cockpit is never shown when looking back, whatever the record says; the body has a
    // separate flag for each direction.
    context.targetState.interiorVisible = p.m_bShowCockpit && !back;
    context.targetState.vehicleVisible = (back ? p.m_bShowTargetBack : p.m_bShowTarget) ? 1 : 0;
}

} // namespace cameralib
