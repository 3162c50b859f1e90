// The creatable container classes and their creators.
#include "game/gamedata/containers/EventFactory.h"

#include "game/gamedata/containers/CareerEventContainer.h"
#include "game/gamedata/containers/ChampionshipContainer.h"
#include "game/gamedata/containers/PowerStageContainer.h"
#include "game/gamedata/containers/RallyContainer.h"
#include "game/gamedata/containers/SingleStageContainer.h"
#include "game/gamedata/containers/SuperSingleStageContainer.h"
#include "game/gamedata/containers/TournamentContainer.h"
#include "libs/genericlib/Memory.h"

namespace GameData {

namespace {

// Turns a 64-bit class id into a new event container by way of the shared container registry.
// RegisterContainerClasses files one CreateContainer instance per class, and Create looks the id
// up there, so registration has to come before the first Create. The factory object keeps no state
// of its own; the creators live in the registry.
EventFactory* s_factory = nullptr;

// One plain function per class, so that its address can be stored as the creator and each one
// answers the common base pointer.
template <typename T>
EventContainer* CreateContainer()
{
    return MemNew<T>();
}

} // namespace

EventFactory* EventFactory::GetInstance()
{
    // When the allocation fails the pointer stays null, so the next call tries again.
    if (!s_factory) s_factory = MemNew<EventFactory>();
    return s_factory;
}

EventContainer* EventFactory::Create(uint64_t classId) const
{
    EventContainerRegistry* registry = EventContainerRegistry::GetInstance();
    return registry ? registry->Create(classId) : nullptr;
}

void EventFactory::RegisterContainerClasses()
{
    EventContainerRegistry* registry = EventContainerRegistry::GetInstance();
    if (!registry) return;
    // The key must be the struct id of the same type that the container's GetTypeDescriptor
    // reports, or a pool that files by one could not find the container by the other.
    registry->RegisterCreator(StructIdOf(kSingleStageContainerType), &CreateContainer<SingleStageContainer>);
    registry->RegisterCreator(StructIdOf(kPowerStageContainerType), &CreateContainer<PowerStageContainer>);
    registry->RegisterCreator(StructIdOf(kRallyContainerType), &CreateContainer<RallyContainer>);
    registry->RegisterCreator(StructIdOf(kChampionshipContainerType), &CreateContainer<ChampionshipContainer>);
    registry->RegisterCreator(StructIdOf(kCareerEventContainerType), &CreateContainer<CareerEventContainer>);
    registry->RegisterCreator(StructIdOf(kSuperSingleStageContainerType), &CreateContainer<SuperSingleStageContainer>);
    registry->RegisterCreator(StructIdOf(kTournamentContainerType), &CreateContainer<TournamentContainer>);
}

} // namespace GameData
