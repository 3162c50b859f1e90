// A pass-by tremor of the look-at point when the followed car crosses the camera: two
// springs kicked by the pass, the harder the faster and nearer the car went by.
#pragma once
#include "libs/cameralib/behaviours/NoiseSpring.h"
#include "libs/cameralib/core/Behaviour.h"
#include "platform/engine/Math.h"

namespace cameralib {

class CXR_BehavVibration : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        // Per spring (vertical, lateral): frequency, amplitude, damping.
        ZUN::GVector3 vSpring[2] = {{0, 0, 0}, {0, 0, 0}};
        float fMaxVibTime = 0.0f;
        float fDelayBeforeStart = 0.0f;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Apply(CameraContext& context) override;
    void OnActivate(CameraContext& context) override;

    const NoiseSpring& GetSpring(int i) const { return m_springs[i]; }

private:
    NoiseSpring m_springs[2];
    float m_fPreviousSide = 0.0f;
    bool m_bHasPrevious = false;
    float m_fTimer = -1.0f;
    float m_afAmplitudes[2] = {0.0f, 0.0f};
    float m_fMaxVibrationTime = 0.0f;
    float m_fDelay = 0.0f;
};

} // namespace cameralib
