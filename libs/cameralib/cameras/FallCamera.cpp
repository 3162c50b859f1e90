/*
 * Watches a falling car from a frame whose axes and height are frozen at activation. Activate
 * picks the axes and the local start and end points, and mirrors them to the side where the track
 * lies. Update slides the frame's origin horizontally, moves the eye along the local path and aims
 * at the car's horizontal position. It depends on the state Activate leaves, and both need a
 * target.
 */
#include "libs/cameralib/cameras/FallCamera.h"

#include <cmath>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"
#include "libs/cameralib/targets/BaseTarget.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_FallCamera::SXR_Params, "cameralib::CXR_FallCameraSXR_Params")
{
    c.Parent<CXR_Camera::SXR_Params>().StructId(FallCameraClassId());
    c.Member("m_bPreseveStartPosition", &SXR_Params::m_bPreseveStartPosition);
    c.Member("m_vStartPosition", &SXR_Params::m_vStartPosition);
    c.Member("m_vEndPosition", &SXR_Params::m_vEndPosition);
    c.Member("m_fDuration", &SXR_Params::m_fDuration);
    c.Member("m_fTargetVelocityHalvingTime", &SXR_Params::m_fTargetVelocityHalvingTime);
    c.Member("m_bNoLeanInterest", &SXR_Params::m_bNoLeanInterest);
    c.Member("m_vLocalInterest", &SXR_Params::m_vLocalInterest);
    c.Member("m_fMaxDistanceFromTarget", &SXR_Params::m_fMaxDistanceFromTarget);
    c.Member("m_fDegFocal", &SXR_Params::m_fDegFocal);
    c.Member("m_bStartFromTrackCenter", &SXR_Params::m_bStartFromTrackCenter);
    c.Member("m_eInterpolationType", &SXR_Params::m_eInterpolationType, InterpolationTypeNames());
}

const uint64_t* CXR_FallCamera::SXR_Params::GetClassId() const { return &FallCameraClassId(); }

namespace {

// Writes the first three columns only; the fourth keeps what the matrix held.
void SetFallRow(ZUN::GMatrix& m, int row, const ZUN::GVector3& v)
{
    m.m[row][0] = v.x;
    m.m[row][1] = v.y;
    m.m[row][2] = v.z;
}

} // namespace

void CXR_FallCamera::Activate(CameraContext& context)
{
    CXR_Camera::Activate(context);
    if (!context.target) return;
    const SXR_Params& p = Params();
    CXR_BaseTarget& car = *context.target;
    const ZUN::GVector3* velocity = car.GetVelocity();
    // A target that reports no velocity counts as standing still.
    m_startVelocity = velocity ? *velocity : ZUN::GVector3{0, 0, 0};
    const ZUN::GVector3 carPosition = RowOf(*car.GetMatrix(0), 3);
    m_startPosition = carPosition;
    m_fElapsed = 0.0f;

    m_frame = context.targetState.matrix;
    if (p.m_bNoLeanInterest) {
        // Level with the track direction; a direction along the ground normal has nothing to
        // level and keeps the car's own axes.
        ZUN::GVector3 d;
        car.GetTrackDirection(d);
        const ZUN::GVector3 u = context.targetState.groundNormal;
        // Removes the part of the direction along the normal, which must have unit length: (0.6,
        // -0.8, 0) with normal (0,1,0) becomes (0.6, 0, 0).
        const ZUN::GVector3 along = d - u * d.Dot(u);
        if (along.Length() > 1e-6f) {
            const ZUN::GVector3 f = Normalized(along);
            SetFallRow(m_frame, 2, f);
            SetFallRow(m_frame, 1, u);
            SetFallRow(m_frame, 0, CrossOf(u, f));
        }
    }

    ZUN::GVector3 trackPoint;
    car.GetTrackPoint(trackPoint);
    if (p.m_bStartFromTrackCenter) {
        ZUN::GVector3 c = trackPoint;
        const float d2 = (c - carPosition).Dot(c - carPosition);
        const float max2 = p.m_fMaxDistanceFromTarget * p.m_fMaxDistanceFromTarget;
        // Shortens the offset without turning it: a limit of 10 and a track point 20 away give
        // sqrt(100/400) = 0.5, so the start lies 10 from the car.
        if (d2 > max2) c = carPosition + (c - carPosition) * std::sqrt(max2 / d2);
        m_start = LocalPoint(m_frame, c);
    } else if (p.m_bPreseveStartPosition) {
        m_start = LocalPoint(m_frame, context.position);
    } else {
        m_start = p.m_vStartPosition;
    }
    // Keeps x away from zero so that the sign test below can choose a side; -0.0005 also becomes
    // 0.001.
    if (std::fabs(m_start.x) < 0.001f) m_start.x = 0.001f;
    m_end = p.m_vEndPosition;
    if (std::fabs(m_end.x) < 0.001f) m_end.x = 0.001f;
    // The path runs on the side of the car where the track lies.
    if (m_start.x * LocalPoint(m_frame, trackPoint).x < 0.0f) {
        // Both ends flip together, which keeps the shape of the path: a start at 2 and an end at
        // -3 with the track at -5 become -2 and 3.
        m_start.x = -m_start.x;
        m_end.x = -m_end.x;
    }
    m_join.m_fValue = 0.0f;
    m_join.m_fHalvingTime = p.m_fTargetVelocityHalvingTime;
    // A step of 0.1 s with a halving time of 0.1 s closes half of the remaining gap; a time of 0
    // closes it at once.
    m_join.m_fFactor = p.m_fTargetVelocityHalvingTime > 0.0f
                           ? 1.0f - std::pow(0.5f, context.gameTimeStep / p.m_fTargetVelocityHalvingTime)
                           : 1.0f;
    m_join.m_fTimeStep = context.gameTimeStep;
}

void CXR_FallCamera::Update(CameraContext& context)
{
    if (!context.target) return;
    CXR_Camera::Update(context);
    const SXR_Params& p = Params();
    const ZUN::GVector3 carPosition = RowOf(*context.target->GetMatrix(0), 3);
    // Where the car would be had it kept its velocity from activation.
    const ZUN::GVector3 carried = m_startPosition + m_startVelocity * m_fElapsed;
    const float a = m_join.Update(1.0f, context.gameTimeStep).m_fValue;
    // The origin leaves that straight course for the car's real position as the weight nears 1; at
    // 0.5 it lies midway.
    ZUN::GVector3 origin = carried + (carPosition - carried) * a;
    // The height stays at its starting value, so the eye does not drop with the car.
    origin.y = m_startPosition.y;
    SetFallRow(m_frame, 3, origin);

    // Without a duration the path is at its end from the first update.
    float s = p.m_fDuration > 0.0f ? m_fElapsed / p.m_fDuration : 1.0f;
    s = s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s);
    const ZUN::GVector3 local = InterpolatePoint(s, p.m_eInterpolationType, m_start, m_end, {0, 0, 0}, RowOf(m_frame, 1));
    context.position = WorldPoint(m_frame, local);
    // Only x and z follow the car; it can fall out of the aim while the view stays at the starting
    // height.
    context.interest = {carPosition.x, m_startPosition.y, carPosition.z};
    if (p.m_fDegFocal > 0.0f) context.verticalFov = p.m_fDegFocal * 0.01745329238474369f;
    // Counted after use, so the first update evaluates the path at its start.
    m_fElapsed += context.gameTimeStep;
}

} // namespace cameralib
