/*
 * Adds one displacement per frame to the eye, the look-at point or both, built from three input
 * axes. OnActivate sets the axes up from their configurations; Apply reads them as sideways, up
 * and forward amounts and turns these into world space through the car's matrix or a basis made
 * from the view line.
 */
#include "libs/cameralib/behaviours/BehavMover.h"

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavMover::SXR_Params, "cameralib::CXR_BehavMoverSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavMoverClassId());
    c.Member("m_sVerticalMoveConfig", &SXR_Params::m_sVerticalMoveConfig);
    c.Member("m_sHorizontalMoveConfig", &SXR_Params::m_sHorizontalMoveConfig);
    c.Member("m_sFrontMoveConfig", &SXR_Params::m_sFrontMoveConfig);
    c.Member("m_bApplyOnPosition", &SXR_Params::m_bApplyOnPosition);
    c.Member("m_bApplyOnInterest", &SXR_Params::m_bApplyOnInterest);
    c.Member("m_bTargetSpace", &SXR_Params::m_bTargetSpace);
    c.Member("m_bUseWorldUp", &SXR_Params::m_bUseWorldUp);
}

const uint64_t* CXR_BehavMover::SXR_Params::GetClassId() const { return &BehavMoverClassId(); }

void CXR_BehavMover::OnActivate(CameraContext& context)
{
    // During a switch the axes keep what they accumulated.
    if (context.switchInProgress) return;
    m_vertical.Init(context, Params().m_sVerticalMoveConfig);
    m_horizontal.Init(context, Params().m_sHorizontalMoveConfig);
    m_front.Init(context, Params().m_sFrontMoveConfig);
}

void CXR_BehavMover::Apply(CameraContext& context)
{
    const SXR_Params& p = Params();
    // A bound axis sets the bit even in a frame where its amount is 0.
    if (m_horizontal.IsBound() || m_vertical.IsBound() || m_front.IsBound()) context.frameFlags |= 1;
    const float mx = m_horizontal.Evaluate(context);
    const float my = m_vertical.Evaluate(context);
    const float mz = m_front.Evaluate(context);
    ZUN::GVector3 d;
    if (p.m_bTargetSpace) {
        d = WorldDirection(context.targetState.matrix, {mx, my, mz});
    } else {
        const ZUN::GVector3 f = Normalized(context.interest - context.position);
        ZUN::GVector3 forward, up;
        if (p.m_bUseWorldUp) {
            // Dropping y keeps forward moves level: a view along (0, 0.6, 0.8) gives (0, 0, 1),
            // while the other branch would climb 0.6 per unit.
            forward = Normalized({f.x, 0.0f, f.z});
            up = {0, 1, 0};
        } else {
            forward = f;
            // Removing the part of up that lies along f makes the two perpendicular, so an upward
            // move does not also push along the view.
            up = Normalized(context.up - f * (context.up.Dot(f) / f.Dot(f)));
        }
        // The order sets the sign: (0, 1, 0) crossed with (0, 0, 1) gives (1, 0, 0), and swapping
        // them would reverse the sideways axis.
        const ZUN::GVector3 right = CrossOf(up, forward);
        d = right * mx + up * my + forward * mz;
    }
    // The same shift on both points keeps the view direction; on one alone it can turn the view.
    if (p.m_bApplyOnPosition) context.position += d;
    if (p.m_bApplyOnInterest) context.interest += d;
}

} // namespace cameralib
