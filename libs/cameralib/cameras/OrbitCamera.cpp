/*
 * Turns two input axes into movement of an orbit vector, kept in the target's up-aligned frame,
 * and places the camera at its tip. Activate must run first: it binds the axes, picks the starting
 * vector and works out the height limits that StepOrbit applies. Update then steps the vector each
 * frame and writes position, interest and up into the context. Since the vector is local to the
 * frame, the camera travels with the target even without input.
 */
#include "libs/cameralib/cameras/OrbitCamera.h"

#include <cmath>

#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_OrbitCamera::SXR_Params, "cameralib::CXR_OrbitCameraSXR_Params")
{
    c.Parent<CXR_Camera::SXR_Params>().StructId(OrbitCameraClassId());
    c.Member("m_fDistance", &SXR_Params::m_fDistance);
    c.Member("m_vLinearVelocity", &SXR_Params::m_vLinearVelocity);
    c.Member("m_fMinVerticalAngle", &SXR_Params::m_fMinVerticalAngle);
    c.Member("m_fMaxVerticalAngle", &SXR_Params::m_fMaxVerticalAngle);
    c.Member("m_fMinHorizontalAngle", &SXR_Params::m_fMinHorizontalAngle);
    c.Member("m_fMaxHorizontalAngle", &SXR_Params::m_fMaxHorizontalAngle);
    c.Member("m_vCameraOffset", &SXR_Params::m_vCameraOffset);
    c.Member("m_vAtOffset", &SXR_Params::m_vAtOffset);
    c.Member("m_bScreenSpaceRotation", &SXR_Params::m_bScreenSpaceRotation);
    c.Member("m_bConservaativeLocalPos", &SXR_Params::m_bConservaativeLocalPos);
    c.Member("m_DefaultLocalPos", &SXR_Params::m_DefaultLocalPos);
    c.Member("m_HorizController", &SXR_Params::m_HorizController);
    c.Member("m_VerticalController", &SXR_Params::m_VerticalController);
}

const uint64_t* CXR_OrbitCamera::SXR_Params::GetClassId() const { return &OrbitCameraClassId(); }

void CXR_OrbitCamera::Activate(CameraContext& context)
{
    CXR_Camera::Activate(context);
    const SXR_Params& p = Params();
    m_horizontal.Init(context, p.m_HorizController);
    m_vertical.Init(context, p.m_VerticalController);
    ZUN::GVector3 start = p.m_DefaultLocalPos;
    // Starting from the camera's present position keeps the side from which the target was already
    // being seen. Its length does not matter, as StepOrbit rescales the vector.
    if (p.m_bConservaativeLocalPos) {
        ZUN::GMatrix frame;
        start = LocalPoint(GetUpAlignedMatrix(context, frame), context.position);
    }
    // A zero orbit cannot be brought to the distance: the previous one is kept.
    if (start.LengthSq() > 0.0f) m_vOrbit = start;
    // The angles become heights once, here, so changed parameters take effect at the next
    // activation. With the defaults, sin(-10 degrees) * 5 is about -0.87 and sin(40 degrees) * 5
    // about 3.21.
    m_fLowest = std::sin(p.m_fMinVerticalAngle) * p.m_fDistance;
    m_fHighest = std::sin(p.m_fMaxVerticalAngle) * p.m_fDistance;
}

void CXR_OrbitCamera::StepOrbit(CameraContext& context, const ZUN::GMatrix& frame)
{
    const SXR_Params& p = Params();
    // h and w are lengths added to the orbit vector, not angles: an axis value of 1, a velocity of
    // 0.6 and a step of 0.5 s give 0.3.
    const float h = m_horizontal.ReadValue(context) * p.m_vLinearVelocity.x * context.realTimeStep;
    const float w = m_vertical.ReadValue(context) * p.m_vLinearVelocity.y * context.realTimeStep;
    ZUN::GVector3 v = m_vOrbit;
    if (p.m_bScreenSpaceRotation) {
        // The screen's right and up as the player saw them at the end of the last frame.
        const ZUN::GVector3 d = Normalized(context.interest - context.position);
        const ZUN::GVector3 n = Normalized(context.up);
        const ZUN::GVector3 r = CrossOf(n, d);
        v += LocalDirection(frame, r) * h + LocalDirection(frame, n) * w;
    } else {
        v.x += h;
        v.y += w;
    }
    if (m_fLowest > v.y)
        v.y = m_fLowest;
    else if (v.y > m_fHighest)
        v.y = m_fHighest;
    // Moving along a straight line changes the length, so the distance is restored last: a
    // starting vector (0, 0, -1) with distance 5 becomes (0, 0, -5).
    const float length = v.Length();
    if (length > 0.0f) m_vOrbit = v * (p.m_fDistance / length);
}

void CXR_OrbitCamera::Update(CameraContext& context)
{
    CXR_Camera::Update(context);
    const SXR_Params& p = Params();
    if (m_horizontal.IsBound() || m_vertical.IsBound()) context.frameFlags |= 2;
    ZUN::GMatrix frame;
    GetUpAlignedMatrix(context, frame);
    // The step reads the old position, interest and up from the context, so it must come before
    // they are overwritten below.
    StepOrbit(context, frame);
    // The camera offset is added along world axes, while the look-at offset turns with the frame.
    context.position = WorldPoint(frame, m_vOrbit) + p.m_vCameraOffset;
    context.interest = WorldPoint(frame, p.m_vAtOffset);
    context.up = RowOf(frame, 1);
}

} // namespace cameralib
