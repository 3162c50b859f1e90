/*
 * Writes the detail field of view on each Apply, from a fixed parameter or from a car variable
 * that OnActivate binds. The binding is made even when the fixed value is in use.
 */
#include "libs/cameralib/behaviours/BehavExtraFocal.h"

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavExtraFocal::SXR_Params, "cameralib::CXR_BehavExtraFocalSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavExtraFocalClassId());
    c.Member("m_fExtraDegFocal", &SXR_Params::m_fExtraDegFocal);
    c.Member("m_sDependency", &SXR_Params::m_sDependency);
}

const uint64_t* CXR_BehavExtraFocal::SXR_Params::GetClassId() const { return &BehavExtraFocalClassId(); }

void CXR_BehavExtraFocal::OnActivate(CameraContext& context) { m_dependency.Init(context, Params().m_sDependency); }

// The dependency's value goes in as it is, in [0, 1]: a 0 means no override.
void CXR_BehavExtraFocal::Apply(CameraContext& context)
{
    // A positive fixed value wins; the default of -1 therefore selects the variable.
    if (Params().m_fExtraDegFocal > 0.0f)
        context.lodFovDeg = Params().m_fExtraDegFocal;
    else
        context.lodFovDeg = m_dependency.Evaluate(context);
}

} // namespace cameralib
