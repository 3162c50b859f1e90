// Levelling a stage's simulated field against the player.
#include "game/gamedata/containers/SingleStageRaceBehaviour.h"

#include "game/gamedata/containers/RaceEvent.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/Opponents.h"
#include "game/gamedata/results/SingleStageItemResults.h"
#include "libs/gamelib/VehicleCfg.h"

namespace GameData {

namespace {

// The stage result items of the race's results, or null when the first is of another kind.
const SingleStageItemResults* FirstStageItem(const RaceEvent& race)
{
    if (!race.m_pResults || race.m_pResults->GetCount() == 0) return nullptr;
    const ItemResults* first = race.m_pResults->GetResult(0);
    if (!first->GetTypeDescriptor()->IsA(kSingleStageItemResultsType)) return nullptr;
    return static_cast<const SingleStageItemResults*>(first);
}

// The time of split `split` (4: the total) of a stage item.
float SplitTime(const SingleStageItemResults& item, int32_t split)
{
    if (split == 4) return item.GetLapResults().GetTotalLapTime();
    const SectorTime* sector = item.GetLapResults().GetSector(uint32_t(split));
    return sector ? sector->Get() : -1.0f;
}

} // namespace

void SingleStageRaceBehaviour::Level(RaceEvent& race, int32_t split, float playerTime)
{
    const SingleStageItemResults* first = FirstStageItem(race);
    if (!m_bSinglePlayer || !first) return;
    // The best positive time there; the first item's when none is smaller.
    float best = SplitTime(*first, split);
    for (uint32_t i = 0; i < race.m_pResults->GetCount(); ++i) {
        const ItemResults* item = race.m_pResults->GetResult(i);
        if (!item->GetTypeDescriptor()->IsA(kSingleStageItemResultsType)) continue;
        float t = SplitTime(*static_cast<const SingleStageItemResults*>(item), split);
        if (t > 0.0f && t < best) best = t;
    }
    // No time to compare with leaves the field as it is.
    if (!(best > 0.0f)) return;
    if (Opponents* opponents = Opponents::GetInstance())
        opponents->ScaleStageSplit(split, race.GetDifficulty(), playerTime / best);
    ApplyToSimulatedCars(race, false, 0, false);
}

void SingleStageRaceBehaviour::OnVehicleFinished(RaceEvent& race, CVehicleCfg& vehicle, int32_t)
{
    Level(race, 4, vehicle.Results.fPrevLapTime);
}

void SingleStageRaceBehaviour::OnPartialTime(RaceEvent& race, CVehicleCfg& vehicle, int32_t sector)
{
    if (sector >= 0 && sector < 4) Level(race, sector, vehicle.Results.fPartialLapTime[sector]);
    DefaultRaceEventBehaviour::OnPartialTime(race, vehicle, sector);
}

bool SingleStageRaceBehaviour::PrepareResults(RaceEvent& race)
{
    if (m_bSinglePlayer) BroadcastGenerateResults(race);
    return DefaultRaceEventBehaviour::PrepareResults(race);
}

} // namespace GameData
