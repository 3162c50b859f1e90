// The career's running events.
#include "game/gamedata/containers/CareerEventEvolution.h"

#include "game/gamedata/containers/CareerEventContainer.h"
#include "game/gamedata/containers/CounterSeed.h"
#include "game/gamedata/containers/EventPool.h"
#include "game/gamedata/containers/TournamentContainer.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/SpecialIds.h"
#include "libs/db/career/CareerSettings.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/genericlib/MetadataMarks.h"

namespace GameData {

ZUN_METADATA_DEFINE(CareerEventEvolution, "GameData::CareerEventEvolution")
{
    using E = CareerEventEvolution;
    // The pool and the container are marked as references because the evolution owns neither of
    // them. Seeds has no entry: ReapplyOptions fills it again from EventId and ObjectiveSeed, so
    // both of these must stay registered.
    c.Member("EventPool", &E::Pool).Mark(ZUN::Metadata::kMarkReference);
    c.Member("EventContainer", &E::EventContainer).Mark(ZUN::Metadata::kMarkReference);
    c.Member("SponsorLevels", &E::SponsorLevels);
    c.Member("ObjectiveSeed", &E::ObjectiveSeed);
    c.Member("EventId", &E::EventId);
    c.Member("SelectedCar", &E::SelectedCar);
    c.Member("PrimarySponsor", &E::PrimarySponsor);
    // The saved key is spelled so.
    c.Member("SceondarySponsor", &E::SecondarySponsor);
    c.Member("CareerResults", &E::CareerResults);
    c.Member("LongRally", &E::LongRally);
}

CareerEventEvolution::CareerEventEvolution()
{
    SponsorLevels.Resize(kSponsorLevelCount);
    for (int32_t& level : SponsorLevels) level = 0;
    // Without career settings the car id stays empty, and without a first sponsor both sponsor ids
    // do.
    if (const DB::CareerSettings* settings = DB::GetCareerSettings()) SelectedCar = settings->m_oStartingVehicle;
    if (const DB::CareerSponsor* first = DB::GetCareerSponsor(0)) PrimarySponsor = SecondarySponsor = first->GetId();
    CareerResults.CreateCareerEventItems(1);
}

// EventId must be set before the call, since the seed tree is filled from it. When the pool is
// missing or has no container to lend, the player's entry, the new seed and the notification still
// happen, and the caller gets null.
CareerEventContainer* CareerEventEvolution::TakeContainer()
{
    CareerResults.AddResult(ParticipantId(DB::GetPlayerConfigByNumber(0)), ZUN::CObjectId());
    ObjectiveSeed = int32_t(CounterMicroseconds());
    EventContainer = Pool ? static_cast<CareerEventContainer*>(Pool->Acquire(kCareerEventContainerType)) : nullptr;
    Seeds.Fill(EventId, ObjectiveSeed);
    // OnEnd of the container adds the child's standings to this result, so the evolution has to
    // outlive the container's use of it.
    if (EventContainer) EventContainer->SetResults(&CareerResults);
    // Comes last, so that subscribers find the container and the seed tree already in place.
    NotifyChanged();
    return EventContainer;
}

void CareerEventEvolution::ReapplyOptions(Options* options, RaceOptions* raceOptions)
{
    if (!EventContainer) return;
    EventContainer->RebindAfterLoad(raceOptions, options);
    // The stored seed is used again instead of a new counter reading, so the objectives drawn
    // before the save come out the same.
    Seeds.Fill(EventId, ObjectiveSeed);
    NotifyChanged();
}

// The kind is read from the event record, not from the container, so a championship or rally event
// gives null before the chain is searched.
EventResult* CareerEventEvolution::FindTournamentResults() const
{
    if (!EventContainer) return nullptr;
    const DB::CareerEvent* event = DB::FindCareerEvent(EventId);
    if (!event || !event->m_oType.IsEqual(DB::kTournamentId)) return nullptr;
    return EventContainer->GetResultsOf(kTournamentContainerType);
}

} // namespace GameData
