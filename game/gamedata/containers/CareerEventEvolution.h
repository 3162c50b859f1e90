// One running event of the career, the primary or the secondary one: the container it is
// played in (lent by the career's pool), the career event record it plays, the sponsors
// and car it runs with, the sponsor levels that pick its objectives and the standings it
// keeps between its races.
#pragma once
#include <cstdint>

#include "game/gamedata/career/CareerSeedTree.h"
#include "game/gamedata/containers/ICareerEventEvolutionSubscriber.h"
#include "game/gamedata/results/EventResult.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/Publisher.h"

namespace GameData {

class CareerEventContainer;
class EventPool;
class Options;
class RaceOptions;

class CareerEventEvolution {
public:
    // One sponsor level per objective kind: championship, rally or tournament, any other.
    static constexpr size_t kSponsorLevelCount = 3;

    // No container, no event, the objective seed -1, the career settings' starting car and
    // the first career sponsor for both sponsors, one standings item, long rallies.
    CareerEventEvolution();
    CareerEventEvolution(const CareerEventEvolution&) = delete;
    CareerEventEvolution& operator=(const CareerEventEvolution&) = delete;

    // Starts an event: the player listed in the standings, the objective seed read from the
    // counter (microseconds), a career event container lent by the pool (null when every
    // one is in use), the seed tree filled, the standings handed to the container.
    CareerEventContainer* TakeContainer();
    // After a load: the container's chain gets the options again and is bound afresh, and
    // the seed tree is filled again. Nothing without a container.
    void ReapplyOptions(Options* options, RaceOptions* raceOptions);

    // The standings of the tournament this evolution plays: its event is a career event of
    // the tournament kind and its container's chain holds a tournament container. Null
    // otherwise.
    EventResult* FindTournamentResults() const;

    // The career's pool and the container lent from it; neither is owned.
    EventPool* Pool = nullptr;
    CareerEventContainer* EventContainer = nullptr;
    ZUN::CGrowableArray<int32_t> SponsorLevels;
    int32_t ObjectiveSeed = -1;
    ZUN::CObjectId EventId;
    ZUN::CObjectId SelectedCar;
    ZUN::CObjectId PrimarySponsor;
    ZUN::CObjectId SecondarySponsor;
    EventResult CareerResults;
    bool LongRally = true;
    // The event's draws; rebuilt from "EventId" and "ObjectiveSeed", never saved.
    CareerSeedTree Seeds;
    // Whoever follows what this evolution runs (pages showing its objectives); told after
    // an event is taken, after a load rebuilt it and after the career cleared it.
    PublisherHelper<ICareerEventEvolutionSubscriber> Changes;
    void NotifyChanged() { Changes.NotifyAll(&ICareerEventEvolutionSubscriber::OnEventEvolutionChanged, *this); }

    ZUN_METADATA_DECLARE(CareerEventEvolution);
};

} // namespace GameData
