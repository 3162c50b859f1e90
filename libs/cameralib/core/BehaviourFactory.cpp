#include "libs/cameralib/core/BehaviourFactory.h"

#include "libs/genericlib/Memory.h"

namespace cameralib {

namespace {
CXR_BehaviourFactory g_libraryFactory;
CXR_BehaviourFactory* g_current = &g_libraryFactory;
} // namespace

CXR_BehaviourFactory::~CXR_BehaviourFactory()
{
    if (g_current == this) g_current = nullptr;
}

// The behaviour kinds join this table with their own code.
CXR_Behaviour* CXR_BehaviourFactory::Create(const CXR_Behaviour::SXR_Params* record) { return nullptr; }

void CXR_BehaviourFactory::Destroy(CXR_Behaviour* behaviour) { MemDeleteObject(behaviour); }

CXR_BehaviourFactory* CXR_BehaviourFactory::GetCurrent() { return g_current; }
void CXR_BehaviourFactory::SetCurrent(CXR_BehaviourFactory* factory) { g_current = factory ? factory : &g_libraryFactory; }

} // namespace cameralib
