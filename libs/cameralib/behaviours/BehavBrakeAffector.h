// Moves the eye, the look-at point and the field of view towards offsets in the car's
// frame as a variable of the car (its braking) rises; the effect comes at once and fades
// through a halving time.
#pragma once
#include "libs/cameralib/core/Behaviour.h"
#include "libs/cameralib/targets/FunctionalDependency.h"
#include "libs/genericlib/HalvingTimeFilter.h"

namespace cameralib {

class CXR_BehavBrakeAffector : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        CXR_FunctionalDependency::SXR_Params m_sDependency;
        float m_fFilterHalvingTime = 0.1f;
        // At full effect: the eye moved by this, in the car's axes; the look-at point here,
        // in the car's frame; the field of view changed by this many degrees.
        ZUN::GVector3 m_vPositionDelta{0, 0, 0};
        ZUN::GVector3 m_vInterest{0, 0, 0};
        float m_fFocalDelta = 0.0f;
        // Kept with the record; the behaviour does not read them.
        float m_fNaturalFrequency = 0.0f;
        float m_fCorrectionFactor = 0.0f;
        float m_fViscousFrictionFactor = 0.0f;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Apply(CameraContext& context) override;
    void OnActivate(CameraContext& context) override;
    float GetEffect() const { return m_filter.m_fValue; }

private:
    CXR_FunctionalDependency m_dependency;
    ZUN::HalvingTimeFilter m_filter;
};

} // namespace cameralib
