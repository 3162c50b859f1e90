/*
 * Makes the look-at point trail its requested place by limiting how far its offset from the car
 * turns and tilts in each step. The offset reached is stored for the next Apply. Working relative
 * to the car keeps the car's own travel from adding lag.
 */
#include "libs/cameralib/behaviours/BehavInterestSmorzer.h"

#include <cmath>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/CameraMaths.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavInterestSmorzer::SXR_Params, "cameralib::CXR_BehavInterestSmorzerSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavInterestSmorzerClassId());
    c.Member("m_fXFactor", &SXR_Params::m_fXFactor);
    c.Member("m_fYFactor", &SXR_Params::m_fYFactor);
}

const uint64_t* CXR_BehavInterestSmorzer::SXR_Params::GetClassId() const
{
    return &BehavInterestSmorzerClassId();
}

void CXR_BehavInterestSmorzer::Apply(CameraContext& context)
{
    const SXR_Params& p = Params();
    const float dt = context.gameTimeStep;
    const ZUN::GVector3 t = RowOf(context.targetState.matrix, 3);
    const ZUN::GVector3 r = context.interest - t;
    // On a restart or a cut the history becomes the present offset, so there is nothing to trail
    // from.
    if (m_bRestart || context.cut) {
        m_lastRelative = r;
        m_bRestart = false;
    }
    const ZUN::GVector3 u = UnitOrLast(context.up, m_lastUnitUp);
    const ZUN::GVector3 d = TurnTowards(TrailShare(p.m_fYFactor, dt), m_lastRelative, r, u);
    // Written back before the tilt because the sideways axis w below is built from the view
    // direction, which must already include the turn.
    context.interest = d + t;

    const ZUN::GVector3 w = Normalized(CrossOf(u, UnitOrLast(context.interest - context.position, m_lastView)));
    const ZUN::GVector3 tilted = TiltTowards(TrailShare(p.m_fXFactor, dt), d, r, u, w);
    context.interest = tilted + t;
    // The smoothed offset is kept, not the requested r, so the next step continues from what was
    // shown.
    m_lastRelative = tilted;
}

} // namespace cameralib
