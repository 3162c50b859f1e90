// The default race behaviour and the generation of simulated results it shares.
#include "game/gamedata/containers/DefaultRaceEventBehaviour.h"

#include <algorithm>

#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/containers/RaceEvent.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/ItemResults.h"
#include "game/gamedata/results/Opponents.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/VehicleCfg.h"

namespace GameData {

void DefaultRaceEventBehaviour::OnPartialTime(RaceEvent& race, CVehicleCfg& vehicle, int32_t)
{
    // The hash is passed as an array of one, so only the notified car is stored and the other
    // cars' results stay as they are.
    race.StoreResults(&vehicle.ParticipantHash, 1);
}

bool DefaultRaceEventBehaviour::PrepareResults(RaceEvent& race)
{
    // False as well when the race has no results to clear.
    return race.m_pResults && race.m_pResults->ResetItems(false);
}

void DefaultRaceEventBehaviour::SimulateField(RaceEvent& race, RaceEventBehaviour* chainMember,
                                              const ZUN::CObjectId* drivers, int32_t count, bool level)
{
    Opponents* opponents = Opponents::GetInstance();
    if (!opponents) return;
    LevellingStandings standings;
    SimulationOverride levelling;
    // Levelling needs an answer from the chain: any state other than kFilled, or no chain member
    // at all, leaves the override unset and the field is simulated plainly.
    if (level) {
        if (chainMember) chainMember->BroadcastFillStandings(standings, drivers, count);
        if (standings.State == LevellingStandings::kFilled) {
            levelling.Mode = SimulationOverride::kRankMode;
            for (int32_t i = 0; i < LevellingStandings::kMaxDrivers; ++i) levelling.RankIndices[i] = standings.Positions[i];
            levelling.Gap = standings.Ratio;
            opponents->SetOverride(&levelling);
        }
    }
    // Without settings or a player choice the simulation still runs, with empty ids for the track
    // and the category.
    const ZUN::CObjectId track = race.m_pRaceSettings ? race.m_pRaceSettings->Track : ZUN::CObjectId();
    const ZUN::CObjectId category = race.m_pPlayerChoice ? race.m_pPlayerChoice->m_oTeamCategoryKey : ZUN::CObjectId();
    opponents->Simulate(race.m_iSeed, track, category, race.GetDifficulty(), count, drivers);
    // The override points at a local of this function, so it must be withdrawn before returning;
    // otherwise the shared opponents would keep a dangling pointer.
    opponents->SetOverride(nullptr);
}

void DefaultRaceEventBehaviour::Generate(RaceEvent& race, RaceEventBehaviour* chainMember)
{
    if (!race.simulatedCars.Empty()) {
        ZUN::CObjectId drivers[LevellingStandings::kMaxDrivers];
        int32_t count = 0;
        // The bound keeps the fixed array from overflowing when there are more cars than
        // kMaxDrivers.
        for (CVehicleCfg* car : race.simulatedCars)
            if (count < LevellingStandings::kMaxDrivers) drivers[count++] = car->Pilot;
        SimulateField(race, chainMember, drivers, count, true);
    }
    // Runs even with no simulated cars, because it also adds the previous results to the race's
    // own.
    ApplyToSimulatedCars(race, false, 0, false);
}

void DefaultRaceEventBehaviour::ApplyToSimulatedCars(RaceEvent& race, bool partial, int32_t splits, bool skipPlayers)
{
    const Opponents* opponents = Opponents::GetInstance();
    if (!opponents) return;
    auto isPlayer = [&](const ZUN::CObjectId& driver) {
        if (!race.m_pPlayerChoice) return false;
        // Only the slots in play: the others keep the drivers of an earlier game.
        const int32_t players = std::min(race.m_pPlayerChoice->GetNumPlayers(), PlayerChoice::kPlayerSlots);
        for (int32_t slot = 0; slot < players; ++slot)
            if (race.m_pPlayerChoice->m_aoPilotKey[slot].IsEqual(driver)) return true;
        return false;
    };
    // Two passes are needed. Every car's own result must be in the race's results before the
    // previous ones are added, and only then can the summed values be read back into the cars.
    for (CVehicleCfg* car : race.simulatedCars) {
        if (skipPlayers && isPlayer(car->Pilot)) continue;
        ZUN::CObjectId driver = car->Pilot;
        opponents->ApplySimulatedResult(driver, car->Results, partial, splits);
        if (race.m_pResults) race.m_pResults->SetResult(car->ParticipantHash, car->Pilot, car->Results, true);
    }
    // Without previous results there is nothing to add, and the cars keep the values from the
    // first pass.
    if (!race.m_pPreviousResults || !race.m_pResults) return;
    race.m_pResults->AccumulateFrom(*race.m_pPreviousResults);
    for (CVehicleCfg* car : race.simulatedCars) {
        // Skips the same cars as the first pass, so a player's car is not overwritten with stored
        // values either.
        if (skipPlayers && isPlayer(car->Pilot)) continue;
        if (const ItemResults* item = race.m_pResults->FindResult(car->ParticipantHash))
            item->WriteVehicleResults(car->Results);
    }
}

} // namespace GameData
