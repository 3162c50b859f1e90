/*
 * Swings the eye and the look-at point together about a pivot near the target. OnActivate sets up
 * the two stick inputs and clears the angle; each Apply turns the stick into a wanted angle, moves
 * m_fAngle towards it and rotates both points in the pivot's frame. That angle carries over
 * between frames, so smoothing depends on activation having reset it.
 */
#include "libs/cameralib/behaviours/Behav2DQuickWatch.h"

#include <cmath>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"
#include "libs/cameralib/targets/BaseTarget.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_Behav2DQuickWatch::SXR_Params, "cameralib::CXR_Behav2DQuickWatchSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(Behav2DQuickWatchClassId());
    c.Member("m_Horizontal", &SXR_Params::m_Horizontal);
    c.Member("m_FrontBack", &SXR_Params::m_FrontBack);
    c.Member("m_vInterestOffset", &SXR_Params::m_vInterestOffset);
    c.Member("m_fRotationFilterHalvingTime", &SXR_Params::m_fRotationFilterHalvingTime);
    c.Member("m_fMaxFilteredAngleDeg", &SXR_Params::m_fMaxFilteredAngleDeg);
    c.Member("m_bUseWorldUp", &SXR_Params::m_bUseWorldUp);
}

const uint64_t* CXR_Behav2DQuickWatch::SXR_Params::GetClassId() const { return &Behav2DQuickWatchClassId(); }

void CXR_Behav2DQuickWatch::OnActivate(CameraContext& context)
{
    m_horizontal.Init(context, Params().m_Horizontal);
    m_frontBack.Init(context, Params().m_FrontBack);
    m_fAngle = 0.0f;
    // No real time step is negative, so the first Apply has to compute the factor.
    m_fLastTimeStep = -1.0f;
    m_fFactor = 1.0f;
}

float CXR_Behav2DQuickWatch::StickAngle(float x, float y)
{
    const float m = -y;
    const float s = x * x + m * m;
    // A centred stick has no direction, so it asks for no turn. With x = 0.5 and y = 0 the
    // direction is 90 degrees and s is 0.25, which leaves 22.5 degrees.
    const float theta0 = s > 1.000000013351432e-10f ? std::atan2(x, m) : 0.0f;
    // A partly pushed stick turns less, except fully forward.
    return theta0 + (theta0 * s - theta0) * (m + 1.0f);
}

void CXR_Behav2DQuickWatch::Apply(CameraContext& context)
{
    if (!context.target) return;
    const SXR_Params& p = Params();
    const float x = m_horizontal.ReadValue(context);
    const float y = m_frontBack.ReadValue(context);
    ZUN::GMatrix m = *context.target->GetMatrix(0);
    // Flattening the forward axis keeps the vehicle's pitch and roll out of the turn.
    if (p.m_bUseWorldUp) {
        const ZUN::GVector3 f = Normalized({m.m[2][0], 0.0f, m.m[2][2]});
        m.SetAxes({-f.z, 0, f.x}, {0, 1, 0}, f, RowOf(m, 3));
    }
    // The pivot replaces the frame's origin before the local points are taken, so the rotation
    // below happens about it.
    const ZUN::GVector3 pivot = RowOf(m, 3) + WorldDirection(m, p.m_vInterestOffset);
    m.m[3][0] = pivot.x;
    m.m[3][1] = pivot.y;
    m.m[3][2] = pivot.z;
    const ZUN::GVector3 eye = LocalPoint(m, context.position);
    const ZUN::GVector3 at = LocalPoint(m, context.interest);

    constexpr float kTwoPi = 6.2831854820251465f, kPi = 3.1415927410125732f;
    const float theta = StickAngle(x, y);
    // Takes the short way round: from 170 to -170 degrees the difference is -340, which becomes
    // 20.
    float delta = std::fmod(theta - m_fAngle, kTwoPi);
    if (delta > kPi)
        delta -= kTwoPi;
    else if (delta < -kPi)
        delta += kTwoPi;
    if (std::fabs(delta) < p.m_fMaxFilteredAngleDeg * kCamDegToRad) {
        // The power is recomputed only when the time step changes. A step equal to the halving
        // time gives 0.5, and a halving time of 0 removes the smoothing.
        if (context.gameTimeStep != m_fLastTimeStep) {
            m_fLastTimeStep = context.gameTimeStep;
            m_fFactor = p.m_fRotationFilterHalvingTime > 0.0f
                            ? 1.0f - std::pow(0.5f, context.gameTimeStep / p.m_fRotationFilterHalvingTime)
                            : 1.0f;
        }
        m_fAngle += m_fFactor * delta;
    } else {
        // A big jump (one side to the other) is taken at once.
        m_fAngle = theta;
    }
    ZUN::GMatrix turn;
    D3DXMatrixRotationY(&turn, m_fAngle);
    context.position = WorldPoint(m, WorldDirection(turn, eye));
    context.interest = WorldPoint(m, WorldDirection(turn, at));
}

} // namespace cameralib
