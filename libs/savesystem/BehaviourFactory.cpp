#include "libs/savesystem/BehaviourFactory.h"

#include "libs/savesystem/CleanEnumerationMapBehaviour.h"
#include "libs/savesystem/CountBehaviour.h"
#include "libs/savesystem/DeviceBehaviour.h"
#include "libs/savesystem/EnumerateBehaviour.h"
#include "libs/savesystem/FillEnumerationMapBehaviour.h"

namespace SaveSystem {

BehaviourFactory::BehaviourFactory()
{
    Register<DeviceBehaviour>("DeviceBehaviour");
    Register<EnumerateBehaviour>("EnumerateBehaviour");
    Register<CountBehaviour>("CountBehaviour");
    Register<FillEnumerationMapBehaviour>("FillEnumerationMapBehaviour");
    Register<CleanEnumerationMapBehaviour>("CleanEnumerationMapBehaviour");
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
