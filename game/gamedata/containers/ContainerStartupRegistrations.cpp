// The start-up forcing list of the event containers' metadata classes.
#include "game/gamedata/containers/ContainerStartupRegistrations.h"

#include <iterator>

#include "game/gamedata/containers/CareerConfig.h"
#include "game/gamedata/containers/CareerEventContainer.h"
#include "game/gamedata/containers/CareerEventEvolution.h"
#include "game/gamedata/containers/ChampionshipContainer.h"
#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/containers/EventPool.h"
#include "game/gamedata/containers/PowerStageContainer.h"
#include "game/gamedata/containers/RallyContainer.h"
#include "game/gamedata/containers/SingleStageContainer.h"
#include "game/gamedata/containers/SuperSingleStageContainer.h"
#include "game/gamedata/containers/TournamentContainer.h"

namespace GameData {

namespace {

using Registration = ZUN::Metadata::Class* (*)();

// Roots before the classes that name them; configurations before the containers that
// hold them by value.
constexpr Registration kRegistrations[] = {
    &EventContainer::GetMetaClass,
    &EventPool::EventContainerItem::GetMetaClass,
    &EventPool::EventContainerItemList::GetMetaClass,
    &EventPool::GetMetaClass,
    &SuperSingleStageContainer::Config::GetMetaClass,
    &RallyContainer::Config::GetMetaClass,
    &ChampionshipContainer::RallyItem::GetMetaClass,
    &ChampionshipContainer::Config::GetMetaClass,
    &TournamentContainer::Config::ParticipantPair::GetMetaClass,
    &TournamentContainer::Config::GetMetaClass,
    &BaseStageContainer::GetMetaClass,
    &SingleStageContainer::GetMetaClass,
    &PowerStageContainer::GetMetaClass,
    &SuperSingleStageContainer::GetMetaClass,
    &RallyContainer::GetMetaClass,
    &ChampionshipContainer::GetMetaClass,
    &TournamentContainer::GetMetaClass,
    &CareerEventContainer::GetMetaClass,
    &CareerEventEvolution::GetMetaClass,
    &CareerConfig::GetMetaClass,
};

// The size comes from the table itself, so the array below and its loop grow with it when a class
// is added.
constexpr size_t kRegistrationCount = std::size(kRegistrations);

} // namespace

const StartupClasses& GetContainerStartupClasses()
{
    // Static because the returned list is built on this array and outlives the call. It also lets
    // the lambda below use the array without capturing it.
    static ZUN::Metadata::Class* s_classes[kRegistrationCount] = {};
    // The initialiser runs once, on the first call, whoever makes it. Later calls return the same
    // list without registering anything again.
    static const StartupClasses s_list = [] {
        // Called only for its effect: the game data's classes are made before the containers'
        // classes that build on them. The returned list is not needed here.
        GetStartupClasses();
        for (size_t i = 0; i < kRegistrationCount; ++i) s_classes[i] = kRegistrations[i]();
        return StartupClasses{s_classes, kRegistrationCount};
    }();
    return s_list;
}

namespace {
// Initialising this reference is what forces the list at start-up; nothing reads it afterwards. An
// earlier call from another initialiser does no harm, since the table is constexpr and the list is
// built on first use.
[[maybe_unused]] const StartupClasses& s_containerStartupClasses = GetContainerStartupClasses();
} // namespace

} // namespace GameData
