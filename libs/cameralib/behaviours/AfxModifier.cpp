/*
 * Mixes the block of a named virtual camera into the frame's block. BindVirtualCameras fetches
 * that block, OnActivate sets up the three sources from the parameter record, and Apply turns
 * their current values into one blend weight per frame.
 */
#include "libs/cameralib/behaviours/AfxModifier.h"

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VirtualCameraLibrary.h"

namespace cameralib {

using ModifierParams = CXR_AfxModifier::SXR_Params;

ZUN_METADATA_DEFINE(ModifierParams, "cameralib::CXR_AfxModifierSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(GetAfxModifierId());
    c.Member("m_sDependency", &ModifierParams::m_sDependency);
    c.Member("m_sInputConfig", &ModifierParams::m_sInputConfig);
    c.Member("m_sAfxCategory", &ModifierParams::m_sAfxCategory);
    c.Member("m_sExtraDependency", &ModifierParams::m_sExtraDependency);
    c.Member("m_bNoirEffectEnabled", &ModifierParams::m_bNoirEffectEnabled);
}

const uint64_t* CXR_AfxModifier::SXR_Params::GetClassId() const { return &GetAfxModifierId(); }

void CXR_AfxModifier::BindVirtualCameras(VirtualCameraLibrary& library)
{
    // An empty or unknown category keeps the block as it is (its defaults until bound).
    library.ResolveAfx(Params().m_sAfxCategory.c_str(), m_block);
}

void CXR_AfxModifier::OnActivate(CameraContext& context)
{
    const SXR_Params& p = Params();
    m_dependency.Init(context, p.m_sDependency);
    m_extraDependency.Init(context, p.m_sExtraDependency);
    m_input.Init(context, p.m_sInputConfig);
}

void CXR_AfxModifier::Apply(CameraContext& context)
{
    const SXR_Params& p = Params();
    // Stays 0 while the effect is switched off; the sources are then not evaluated, and
    // GetLastWeight reports 0.
    float w = 0.0f;
    if (p.m_bNoirEffectEnabled) {
        const float i = m_input.Evaluate(context);
        const float d = m_dependency.Evaluate(context);
        const float e = m_extraDependency.Evaluate(context);
        // The sources combine without exceeding 1 as long as each lies in 0 .. 1: 0.5 and 0.5 give
        // 0.75, and an extra 0.5 raises that to 0.875.
        w = Weight(i, d, e);
    }
    m_fLastWeight = w;
    context.BlendAfx(m_block, w);
}

} // namespace cameralib
