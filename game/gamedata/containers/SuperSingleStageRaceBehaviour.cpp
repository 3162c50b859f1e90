// The super special stage's simulated field and head-to-head opponent.
#include "game/gamedata/containers/SuperSingleStageRaceBehaviour.h"

#include "game/gamedata/containers/DefaultRaceEventBehaviour.h"
#include "game/gamedata/containers/RaceEvent.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/Opponents.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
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

// A super special stage's track runs laps, and a place's times are its laps, each from the
// start. A duel of the cup may run on a road stage instead (one lap): there the times are the
// stage's four splits and, last, its finish, and a place's result is read as any stage's is.
// A track the database does not know keeps the lap reading.
bool RunsLaps(const RaceEvent& race)
{
    if (!race.m_pRaceSettings) return true;
    const DB::Track* track = DB::FindTrack(race.m_pRaceSettings->Track);
    return !track || track->m_bIsSuperSingleStage;
}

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
    const bool laps = RunsLaps(race);
    DefaultRaceEventBehaviour::ApplyToSimulatedCars(race, laps, laps ? LapsOf(race) : 0, true);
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
    // On a road stage lap 0 is the whole stage: the fit puts the opponent's finish into the
    // field's first time, which the one-lap reading below gives every car as its race time.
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
    const bool laps = RunsLaps(race);
    opponents->ApplySimulatedResult(driver, opponent->Results, laps, laps ? LapsOf(race) : 0);
    if (race.m_pResults) race.m_pResults->SetResult(opponent->ParticipantHash, opponent->Pilot, opponent->Results, true);
}

} // namespace GameData
