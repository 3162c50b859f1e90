/*
 * Registers BehaviourInput under its class id during static initialisation, so that
 * CreateBehaviourInput can make one from the id alone.
 */
#include "game3d/graphic_component/gclib/BehaviourInput.h"

#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<BehaviourInput, BehaviourInput> s_registerInput(BehaviourInput::kClassId);
}

BehaviourInput::~BehaviourInput()
{
    // Gives back the counted reference to the camera.
    SetCamera(nullptr);
}

void BehaviourInput::SetCamera(ZUN::CCamera* camera)
{
    ZUN::AssignRef(m_pCamera, camera);
}

BehaviourInput* CreateBehaviourInput(uint32_t classId)
{
    auto* registry = ZUN::TRegistry<BehaviourInput>::GetInstance();
    return registry ? registry->Create(classId) : nullptr;
}

} // namespace GCLib
