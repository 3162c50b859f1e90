#include "libs/cameralib/behaviours/BehavVibration.h"

#include "libs/cameralib/core/ClassIds.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavVibration::SXR_Params, "cameralib::CXR_BehavVibrationSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavVibrationClassId());
    c.Member("vSpring", &SXR_Params::vSpring);
    c.Member("fMaxVibTime", &SXR_Params::fMaxVibTime);
    c.Member("fDelayBeforeStart", &SXR_Params::fDelayBeforeStart);
}

const uint64_t* CXR_BehavVibration::SXR_Params::GetClassId() const { return &BehavVibrationClassId(); }

} // namespace cameralib
