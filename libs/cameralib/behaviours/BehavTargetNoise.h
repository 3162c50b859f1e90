// A random, hand-held wander of the look-at point. The parameters come first: trackside
// cameras of the older files carry them.
#pragma once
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
};

} // namespace cameralib
