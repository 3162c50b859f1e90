/*
 * Pushes the look-at point along the third row of the target's matrix by a lead distance that
 * persists between calls. OnActivate sets the lead from the parameters; each Apply first adjusts
 * it from the target's screen position, then uses it.
 */
#include "libs/cameralib/behaviours/BehavAnticipation.h"

#include <algorithm>
#include <cmath>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavAnticipation::SXR_Params, "cameralib::CXR_BehavAnticipationSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavAnticipationClassId());
    c.Member("m_fMultMax", &SXR_Params::m_fMultMax);
    c.Member("m_fMultInit", &SXR_Params::m_fMultInit);
}

const uint64_t* CXR_BehavAnticipation::SXR_Params::GetClassId() const { return &BehavAnticipationClassId(); }

void CXR_BehavAnticipation::OnActivate(CameraContext&)
{
    m_fMultiplier = static_cast<const SXR_Params*>(GetParams())->m_fMultInit;
}

void CXR_BehavAnticipation::Apply(CameraContext& context)
{
    const auto& p = *static_cast<const SXR_Params*>(GetParams());
    const ZUN::GVector3 f = RowOf(context.targetState.matrix, 2);
    const ZUN::GVector2& screen = context.targetState.screenPosition;
    // A viewport of almost no size gives 0, which counts as the screen's edge, instead of a
    // division by zero.
    float x = context.viewportWidth > 0.001f ? screen.x / context.viewportWidth : 0.0f;
    float y = context.viewportHeight > 0.001f ? screen.y / context.viewportHeight : 0.0f;
    float over = 0.0f;
    if (x < 0.0f) {
        over = -x;
        x = 0.0f;
    } else if (x > 1.0f) {
        over = x - 1.0f;
        x = 1.0f;
    }
    if (y < 0.0f) {
        over = -y;
        y = 0.0f;
    } else if (y > 1.0f) {
        over = y - 1.0f;
        y = 1.0f;
    }
    const float e = std::max(std::fabs(x - 0.5f), std::fabs(y - 0.5f));
    if (e > 0.25f) {
        // At x = 0.9 with y centred, e is 0.4 and the lead drops by 0.06 in this call; at x = 1.5,
        // e is capped at 0.5 and the excess adds 0.4, a drop of 0.5.
        m_fMultiplier -= (e - 0.25f) * 0.4f + (over > 0.0f ? over * 0.8f : 0.0f);
        if (m_fMultiplier < 0.0f) m_fMultiplier = 0.0f;
    } else {
        // The bracket is zero or negative here, so the subtraction raises the lead, by 0.0175 per
        // call at the exact centre.
        m_fMultiplier -= (e - 0.25f) * 0.07f;
    }
    m_fMultiplier = std::min(m_fMultiplier, p.m_fMultMax);
    context.interest += f * m_fMultiplier;
}

} // namespace cameralib
