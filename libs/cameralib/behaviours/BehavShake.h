// A continuous shake in the followed car's frame: three noise signals whose amplitude and
// frequency follow two variables of the car (speed, engine load ...), optionally smoothed
// by a spring, added to the vibration offsets of the frame or straight to the view.
#pragma once
#include "libs/cameralib/behaviours/SpringDamperFilter.h"
#include "libs/cameralib/core/Behaviour.h"
#include "libs/cameralib/targets/FunctionalDependency.h"
#include "libs/cameralib/targets/NoiseFunction.h"

namespace cameralib {

enum EXR_ComibineOperation : int32_t {
    eAdditive = 1,
    eMultiplicative = 2,
    eDirectEffect = 3,
};

const ZUN::Metadata::XmlEnum* GetXmlEnum(EXR_ComibineOperation);

class CXR_BehavShake : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        bool m_bTargetVibration = true;
        bool m_bCameraVibration = false;
        bool m_bUpVibration = false;
        bool m_bDisableOnLookBack = true;
        bool m_bFilterNoise = false;
        float m_fFilterNaturalFrequency = 4.0f;
        float m_fFilterCorrectionFactor = 0.4f;
        float m_fFilterViscousFrictionFactor = 0.4f;
        // Exponent on each noise value, its sign kept.
        float m_fNoiseLinearity = 1.0f;
        CXR_NoiseFunction::SXR_Params m_sNoiseConfig;
        // Per axis of the car (right, up, forward) at full amplitude.
        ZUN::GVector3 m_vMaxShift{0, 0.1f, 0};
        float m_fMaxFrequency = 40.0f;
        bool m_bForceMaxVivration = false;
        CXR_FunctionalDependency::SXR_Params m_sAmplitudeDependency;
        CXR_FunctionalDependency::SXR_Params m_sFrequencyDependency;
        EXR_ComibineOperation m_eCombineOperation = eAdditive;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Apply(CameraContext& context) override;
    void OnActivate(CameraContext& context) override;

private:
    const SXR_Params& Params() const { return *static_cast<const SXR_Params*>(GetParams()); }
    void SetFilterCoefficients();

    CXR_FunctionalDependency m_amplitude;
    CXR_FunctionalDependency m_frequency;
    CXR_NoiseFunction m_noise[3];
    SpringDamperFilter m_filter;
};

} // namespace cameralib
