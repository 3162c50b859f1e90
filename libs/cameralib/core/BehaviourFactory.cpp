#include "libs/cameralib/core/BehaviourFactory.h"

#include "libs/genericlib/Memory.h"

namespace cameralib {

namespace {
CXR_BehaviourFactory g_libraryBehaviourFactory;
CXR_BehaviourFactory* g_currentBehaviourFactory = &g_libraryBehaviourFactory;
} // namespace

CXR_BehaviourFactory::~CXR_BehaviourFactory()
{
    if (g_currentBehaviourFactory == this) g_currentBehaviourFactory = nullptr;
}

// The behaviour kinds join this table with their own code.
CXR_Behaviour* CXR_BehaviourFactory::Create(const CXR_Behaviour::SXR_Params* record) { return nullptr; }

void CXR_BehaviourFactory::Destroy(CXR_Behaviour* behaviour) { MemDeleteObject(behaviour); }

CXR_BehaviourFactory* CXR_BehaviourFactory::GetCurrent() { return g_currentBehaviourFactory; }
void CXR_BehaviourFactory::SetCurrent(CXR_BehaviourFactory* factory)
{
    g_currentBehaviourFactory = factory ? factory : &g_libraryBehaviourFactory;
}

} // namespace cameralib
