/*
 * Makes the photo mode behaviour itself, leaves other records to the base factory, and installs
 * itself through a static initialiser.
 */
#include "game3d/graphic_component/cameras/GameCameraBehavFactory.h"

#include "game3d/graphic_component/cameras/PhotoModeExtraEffectBehaviour.h"
#include "libs/genericlib/Memory.h"

cameralib::CXR_Behaviour* CXR_GameCameraBehavFactory::Create(const cameralib::CXR_Behaviour::SXR_Params* record)
{
    // A null record skips this branch and goes to the base factory.
    if (record && *record->GetClassId() == PhotoModeExtraEffectBehaviour::ClassId()) {
        cameralib::CXR_Behaviour* behaviour = MemNew<PhotoModeExtraEffectBehaviour>();
        if (behaviour) behaviour->Init(record);
        return behaviour;
    }
    return CXR_BehaviourFactory::Create(record);
}

CXR_GameCameraBehavFactory& CXR_GameCameraBehavFactory::Instance()
{
    static CXR_GameCameraBehavFactory factory;
    return factory;
}

namespace {

// The constant exists for its initialiser, which runs the installation during static
// initialisation.
const bool s_behaviourFactoryInstalled = [] {
    cameralib::CXR_BehaviourFactory::SetCurrent(&CXR_GameCameraBehavFactory::Instance());
    return true;
}();

} // namespace
