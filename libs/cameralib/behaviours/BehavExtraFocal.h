// Sets the field of view the renderer selects detail with: fixed, or from a variable of
// the followed target.
#pragma once
#include "libs/cameralib/core/Behaviour.h"
#include "libs/cameralib/targets/FunctionalDependency.h"

namespace cameralib {

class CXR_BehavExtraFocal : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        float m_fExtraDegFocal = -1.0f;
        CXR_FunctionalDependency::SXR_Params m_sDependency;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Apply(CameraContext& context) override;
    void OnActivate(CameraContext& context) override;

private:
    const SXR_Params& Params() const { return *static_cast<const SXR_Params*>(GetParams()); }
    CXR_FunctionalDependency m_dependency;
};

} // namespace cameralib
