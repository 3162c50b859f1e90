/*
 * Plays a key-framed curve into the camera's vertical field of view: each Apply evaluates it at
 * the context's track parameter. OnActivate recomputes the curve's tangents, and the parameter
 * record owns the curve and deletes it. Without a curve both methods do nothing.
 */
#include "libs/cameralib/behaviours/BehavAnimZoom.h"

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/genericlib/Memory.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavAnimZoom::SXR_Params, "AnimZoom")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavAnimZoomClassId());
    c.Member("m_pZoomFunction", &SXR_Params::m_pZoomFunction);
}

CXR_BehavAnimZoom::SXR_Params::~SXR_Params()
{
    MemDeleteObject(m_pZoomFunction);
    m_pZoomFunction = nullptr;
}

const uint64_t* CXR_BehavAnimZoom::SXR_Params::GetClassId() const { return &BehavAnimZoomClassId(); }

void CXR_BehavAnimZoom::OnActivate(CameraContext&)
{
    const auto& p = *static_cast<const SXR_Params*>(GetParams());
    if (p.m_pZoomFunction) p.m_pZoomFunction->RecomputeTangents();
}

void CXR_BehavAnimZoom::Apply(CameraContext& context)
{
    const auto& p = *static_cast<const SXR_Params*>(GetParams());
    if (!p.m_pZoomFunction) return;
    const float v = p.m_pZoomFunction->Evaluate(context.trackParameter);
    // A curve value of zero or less leaves the field of view as it was.
    if (v > 0.0f) context.verticalFov = v;
}

} // namespace cameralib
