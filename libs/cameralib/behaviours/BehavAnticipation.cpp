#include "libs/cameralib/behaviours/BehavAnticipation.h"

#include "libs/cameralib/core/ClassIds.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavAnticipation::SXR_Params, "cameralib::CXR_BehavAnticipationSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavAnticipationClassId());
    c.Member("m_fMultMax", &SXR_Params::m_fMultMax);
    c.Member("m_fMultInit", &SXR_Params::m_fMultInit);
}

const uint64_t* CXR_BehavAnticipation::SXR_Params::GetClassId() const { return &BehavAnticipationClassId(); }

} // namespace cameralib
