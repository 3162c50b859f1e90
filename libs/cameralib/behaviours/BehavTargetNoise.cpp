#include "libs/cameralib/behaviours/BehavTargetNoise.h"

#include "libs/cameralib/core/ClassIds.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavTargetNoise::SXR_Params, "cameralib::CXR_BehavTargetNoiseSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavTargetNoiseClassId());
    c.Member("m_fNoiseDeltaTime", &SXR_Params::m_fNoiseDeltaTime);
    c.Member("m_fAmplitudeBase", &SXR_Params::m_fAmplitudeBase);
    c.Member("m_fFrequencyBase", &SXR_Params::m_fFrequencyBase);
    c.Member("m_fAmplitudeRange", &SXR_Params::m_fAmplitudeRange);
    c.Member("m_fFrequencyRange", &SXR_Params::m_fFrequencyRange);
    c.Member("m_fFriction", &SXR_Params::m_fFriction);
}

const uint64_t* CXR_BehavTargetNoise::SXR_Params::GetClassId() const { return &BehavTargetNoiseClassId(); }

} // namespace cameralib
