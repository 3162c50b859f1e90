// The super special stage's simulated field and head-to-head opponent.
#include "game/gamedata/containers/SuperSingleStageRaceBehaviour.h"

#include "game/gamedata/containers/DefaultRaceEventBehaviour.h"
#include "game/gamedata/containers/RaceEvent.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/Opponents.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/VehicleCfg.h"

namespace GameData {

namespace {

CVehicleCfg* FindOpponentCar(const RaceEvent& race)
{
    for (const RaceEvent::Car& car : race.vehicles)
        if (car.Config->Flags & RaceEvent::kFlagOpponent) return car.Config;
    return nullptr;
}

int32_t LapsOf(const RaceEvent& race) { return race.m_pRaceSettings ? race.m_pRaceSettings->NumLaps : 1; }

} // namespace

void SuperSingleStageRaceBehaviour::GenerateResults(RaceEvent& race)
{
    ZUN::CObjectId drivers[LevellingStandings::kMaxDrivers];
    int32_t count = 0;
    for (CVehicleCfg* car : race.simulatedCars)
        if (count < LevellingStandings::kMaxDrivers) drivers[count++] = car->Pilot;
    CVehicleCfg* opponent = FindOpponentCar(race);
    if (opponent && count < LevellingStandings::kMaxDrivers) drivers[count++] = opponent->Pilot;
    DefaultRaceEventBehaviour::SimulateField(race, this, drivers, count, !race.simulatedCars.Empty());
    DefaultRaceEventBehaviour::ApplyToSimulatedCars(race, true, LapsOf(race), true);
    if (opponent) {
        if (const Opponents* opponents = Opponents::GetInstance())
            opponent->m_fAISpeedParameter = opponents->GetAISpeedParameter(opponent->Pilot, race.GetDifficulty());
        opponent->Results.iLap = 0;
    }
}

void SuperSingleStageRaceBehaviour::OnVehicleFinished(RaceEvent& race, CVehicleCfg& vehicle, int32_t lap)
{
    if (!m_bSinglePlayer || !(vehicle.Flags & RaceEvent::kFlagOpponent)) return;
    // Only the laps the field keeps times of can be fitted.
    if (lap < 0 || lap >= int32_t(OpponentSlot::kTimeCount)) return;
    Opponents* opponents = Opponents::GetInstance();
    if (!opponents) return;
    opponents->FitSlotsToParticipant(lap, vehicle.Results.fLapTimeHistory[lap], vehicle.ParticipantHash.GetId());
    DefaultRaceEventBehaviour::ApplyToSimulatedCars(race, true, LapsOf(race), false);
}

bool SuperSingleStageRaceBehaviour::PrepareResults(RaceEvent& race)
{
    return race.m_pResults && race.m_pResults->ResetItems(false);
}

void SuperSingleStageRaceBehaviour::OnPlayerRetired(RaceEvent& race)
{
    CVehicleCfg* opponent = FindOpponentCar(race);
    const Opponents* opponents = Opponents::GetInstance();
    if (!opponent || opponent->Results.bFinish || !opponents) return;
    ZUN::CObjectId driver = opponent->Pilot;
    opponents->ApplySimulatedResult(driver, opponent->Results, true, LapsOf(race));
    if (race.m_pResults) race.m_pResults->SetResult(opponent->ParticipantHash, opponent->Pilot, opponent->Results, true);
}

} // namespace GameData
