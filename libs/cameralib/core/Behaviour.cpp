/*
 * Gives each new behaviour record a distinct default name and registers the fields that camera
 * files can set.
 */
#include "libs/cameralib/core/Behaviour.h"

#include <cstdio>

#include "libs/cameralib/core/ClassIds.h"

namespace cameralib {

namespace {
int g_unnamedBehaviours = 0;
}

CXR_Behaviour::SXR_Params::SXR_Params()
{
    char name[64];
    // The counter is raised before use, so the first record is "Unnamed Behaviour 1"; copies of a
    // record do not raise it.
    std::snprintf(name, sizeof name, "Unnamed Behaviour %d", ++g_unnamedBehaviours);
    m_szName = ZUN::CObjectId(name);
}

const uint64_t* CXR_Behaviour::SXR_Params::GetClassId() const { return &BehaviourClassId(); }

// Camera files name a behaviour's kind by its "m_uiClassId".
ZUN_METADATA_DEFINE(CXR_Behaviour::SXR_Params, "Behaviour")
{
    c.StructIdProperty("m_uiClassId").StructId(BehaviourClassId());
    c.Getter("m_uiClassId", &SXR_Params::GetClassIdValue);
    c.Member("m_szName", &SXR_Params::m_szName);
    c.Member("m_bEnabled", &SXR_Params::m_bEnabled);
}

} // namespace cameralib
