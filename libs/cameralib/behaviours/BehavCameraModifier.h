// Moves the eye, the look-at point and the field of view by fixed amounts in the followed
// car's frame, weighted by one or two variables of the car.
#pragma once
#include "libs/cameralib/core/Behaviour.h"
#include "libs/cameralib/targets/FunctionalDependency.h"

namespace cameralib {

class CXR_BehavCameraModifier : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        CXR_FunctionalDependency::SXR_Params m_sDependency;
        CXR_FunctionalDependency::SXR_Params m_sExtraDependency;
        ZUN::GVector3 m_vPositionDelta{0, 0, 0};
        ZUN::GVector3 m_vAtDelta{0, 0, 0};
        // Degrees at full weight.
        float m_fFocalDelta = 0.0f;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Apply(CameraContext& context) override;
    void OnActivate(CameraContext& context) override;

private:
    CXR_FunctionalDependency m_dependency;
    CXR_FunctionalDependency m_extraDependency;
};

} // namespace cameralib
