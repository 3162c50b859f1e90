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
    std::snprintf(name, sizeof name, "Unnamed Behaviour %d", ++g_unnamedBehaviours);
    m_szName = ZUN::CObjectId(name);
}

const uint64_t* CXR_Behaviour::SXR_Params::GetClassId() const { return &BehaviourClassId(); }

} // namespace cameralib
