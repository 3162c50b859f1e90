#include "libs/savesystem/BehaviourFactory.h"

#include "libs/savesystem/DeviceBehaviour.h"

namespace SaveSystem {

BehaviourFactory::BehaviourFactory()
{
    Register<DeviceBehaviour>("DeviceBehaviour");
}

BehaviourPtr BehaviourFactory::Create(const ZUN::CObjectId& id) const
{
    BehaviourRegistry* registry = BehaviourRegistry::GetInstance();
    return BehaviourPtr(registry ? registry->Create(id.Get64()) : nullptr);
}

bool BehaviourFactory::Register(const ZUN::CObjectId& id, BehaviourRegistry::Creator creator)
{
    BehaviourRegistry* registry = BehaviourRegistry::GetInstance();
    return registry && creator && registry->RegisterCreator(id.Get64(), creator);
}

} // namespace SaveSystem
