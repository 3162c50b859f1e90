// A random, hand-held wander of the look-at point: two springs, kicked again at random
// strength and pitch each time they pass their rest point going up after a while.
#pragma once
#include "libs/cameralib/behaviours/NoiseSpring.h"
#include "libs/cameralib/core/Behaviour.h"

namespace cameralib {

class CXR_BehavTargetNoise : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        float m_fNoiseDeltaTime = 0.8f;
        float m_fAmplitudeBase = 0.3f;
        float m_fFrequencyBase = 5.0f;
        float m_fAmplitudeRange = 0.3f;
        float m_fFrequencyRange = 5.0f;
        float m_fFriction = 0.03f;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Apply(CameraContext& context) override;
    void OnActivate(CameraContext& context) override;

    const NoiseSpring& GetSpring(int i) const { return m_springs[i]; }
    // The seed every wander draws from; set from the clock at the first use in the process
    // unless a test sets it first.
    static void SetSharedSeed(uint32_t seed);

private:
    NoiseSpring m_springs[2];
    float m_afTimers[2] = {0.0f, 0.0f};
    float m_afPrevious[2] = {0.0f, 0.0f};
};

} // namespace cameralib
