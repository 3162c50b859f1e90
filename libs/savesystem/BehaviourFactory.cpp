/*
 * Connects class names to code that makes steps: the constructor registers the built-in ones, and
 * Create looks a step up by the 64-bit value of its id. The creators live in BehaviourRegistry, a
 * separate singleton that has to exist before this factory is constructed, because Register stores
 * nothing without it. The name given here must be the text a flow uses in "BehaviourId", since the
 * id made from it is the only link between the two.
 */
#include "libs/savesystem/BehaviourFactory.h"

#include "libs/savesystem/AutoDeleteBehaviour.h"
#include "libs/savesystem/AutoLoadBehaviour.h"
#include "libs/savesystem/AutoSaveBehaviour.h"
#include "libs/savesystem/CheckSpaceBehaviour.h"
#include "libs/savesystem/CleanEnumerationMapBehaviour.h"
#include "libs/savesystem/CountBehaviour.h"
#include "libs/savesystem/DeviceBehaviour.h"
#include "libs/savesystem/EnumerateBehaviour.h"
#include "libs/savesystem/FillEnumerationMapBehaviour.h"
#include "libs/savesystem/GhostLoadBehaviour.h"
#include "libs/savesystem/GhostSaveBehaviour.h"
#include "libs/savesystem/MultiInstanceSelectionBehaviour.h"
#include "libs/savesystem/PhotoSaveBehaviour.h"

namespace SaveSystem {

// A new step class needs its own entry here, or a later Register call, before a flow can name it.
BehaviourFactory::BehaviourFactory()
{
    Register<DeviceBehaviour>("DeviceBehaviour");
    Register<EnumerateBehaviour>("EnumerateBehaviour");
    Register<CountBehaviour>("CountBehaviour");
    Register<FillEnumerationMapBehaviour>("FillEnumerationMapBehaviour");
    Register<CleanEnumerationMapBehaviour>("CleanEnumerationMapBehaviour");
    Register<MultiInstanceSelectionBehaviour>("MultiInstanceSelectionBehaviour");
    Register<CheckSpaceBehaviour>("CheckSpaceBehaviour");
    Register<AutoSaveBehaviour>("AutoSaveBehaviour");
    Register<AutoLoadBehaviour>("AutoLoadBehaviour");
    Register<AutoDeleteBehaviour>("AutoDeleteBehaviour");
    // The game's own: ghosts and photos.
    Register<GhostLoadBehaviour>("GhostLoadBehaviour");
    Register<GhostSaveBehaviour>("GhostSaveBehaviour");
    Register<PhotoSaveBehaviour>("PhotoSaveBehaviour");
}

BehaviourPtr BehaviourFactory::Create(const ZUN::CObjectId& id) const
{
    BehaviourRegistry* registry = BehaviourRegistry::GetInstance();
    // An unknown id and a missing registry both give an empty pointer, so callers have to test it
    // before use.
    return BehaviourPtr(registry ? registry->Create(id.Get64()) : nullptr);
}

bool BehaviourFactory::Register(const ZUN::CObjectId& id, BehaviourRegistry::Creator creator)
{
    BehaviourRegistry* registry = BehaviourRegistry::GetInstance();
    // A null creator is refused here, so the registry does not receive one through this path.
    return registry && creator && registry->RegisterCreator(id.Get64(), creator);
}

} // namespace SaveSystem
