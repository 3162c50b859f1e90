/*
 * Moves the eye and the look-at point by one shared vector, so the view direction doesn't change.
 * OnActivate prepares the curve's tangents, then Apply evaluates it at the context's track
 * parameter; without a curve both do nothing.
 */
#include "libs/cameralib/behaviours/BehavAnimOffset.h"

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"
#include "libs/genericlib/Memory.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavAnimOffset::SXR_Params, "AnimOffset")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavAnimOffsetClassId());
    c.Member("m_bLocalToTarget", &SXR_Params::m_bLocalToTarget);
    c.Member("m_pOffsetFunction", &SXR_Params::m_pOffsetFunction);
}

CXR_BehavAnimOffset::SXR_Params::~SXR_Params()
{
    // The record owns its curve, and copying is deleted because two records would free it twice.
    MemDeleteObject(m_pOffsetFunction);
    m_pOffsetFunction = nullptr;
}

const uint64_t* CXR_BehavAnimOffset::SXR_Params::GetClassId() const { return &BehavAnimOffsetClassId(); }

void CXR_BehavAnimOffset::OnActivate(CameraContext&)
{
    const auto& p = *static_cast<const SXR_Params*>(GetParams());
    if (p.m_pOffsetFunction) p.m_pOffsetFunction->RecomputeTangents();
}

void CXR_BehavAnimOffset::Apply(CameraContext& context)
{
    const auto& p = *static_cast<const SXR_Params*>(GetParams());
    if (!p.m_pOffsetFunction) return;
    const ZUN::GVector3 o = p.m_pOffsetFunction->Evaluate(context.trackParameter);
    const ZUN::GVector3 f = Normalized(context.interest - context.position);
    // Removes the part of up that lies along the view: up (0, 1, 0) with view (0, 0.6, 0.8) gives
    // (0, 0.8, -0.6).
    const ZUN::GVector3 u = Normalized(context.up - f * (context.up.Dot(f) / f.Dot(f)));
    const ZUN::GVector3 r = CrossOf(u, f);
    const ZUN::GVector3 shift = r * o.x + u * o.y + f * o.z;
    context.position += shift;
    context.interest += shift;
}

} // namespace cameralib
