/*
 * Measures a lap race as distance still to go, with each lap a sector bounded by multiples of the
 * lap length. Bar numbers below the vehicle count are cars and those from it upwards are active
 * ghosts, so the methods taking a bar first decide which of the two it is. Distance, sector and
 * boundaries are computed afresh at each call, while the fastest-lap answer rests on a sorted list
 * that RefreshResults collects and SortBySplit orders.
 */
#include "game/overprints/SuperSpecialStageSplitTimeDataProvider.h"

#include <algorithm>

#include "game/overprints/ParticipantOrder.h"
#include "game/phantom/PhantomObject.h"
#include "game/phantom/PhantomsRegister.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/db/Queries.h"
#include "libs/db/TableRecords.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/PlayManager.h"
#include "game/overprints/RaceParticipants.h"
#include "libs/gamelib/VData.h"

SuperSpecialStageSplitTimeDataProvider::SuperSpecialStageSplitTimeDataProvider(void* owner) : owner(owner)
{
    // Taken once: a provider built while no race is current counts no cars for its whole life, and
    // its ghosts are then numbered from 0.
    if (const CAbsRace* race = CurrentRace.Get()) manager = race->GetVehicleManager();
    sorted.Reserve(kMaxRaceVehicles);
}

int SuperSpecialStageSplitTimeDataProvider::VehicleCount() const { return manager ? manager->GetVehicleCount() : 0; }

PhantomObject* SuperSpecialStageSplitTimeDataProvider::Ghost(int i) const
{
    const PhantomsRegister* ghosts = PhantomsRegister::GetCurrent();
    // With 2 cars, bar 3 is ghost 1. A car's bar gives a negative number and so no ghost.
    const int n = i - VehicleCount();
    return ghosts && n >= 0 ? ghosts->GetActive(size_t(n)) : nullptr;
}

// One length serves all bars, ghosts included: the first positive one found among the cars.
float SuperSpecialStageSplitTimeDataProvider::LapLength() const
{
    // The lap the cars' distances to the finish count in: their play component's. On a
    // circuit that is the line's length; on an open line the race measures it from the grid
    // to the finish line, which a short line (one without its 100 m before the start and
    // past the finish) makes shorter than the line less 200, even none at all.
    for (int i = 0; i < VehicleCount(); ++i) {
        const CXR_BaseVehicle* v = manager->GetVehicle(i);
        const CXR_PlayComponent* play = v ? v->GetPlayComponent() : nullptr;
        if (play && play->GetLapLength() > 0.0f) return play->GetLapLength();
    }
    const CXR_PlayManager* play = manager ? manager->GetPlayManager() : nullptr;
    const CXR_SampledSpline* spline = play ? play->GetTrackSpline(0) : nullptr;
    if (!spline) return 0.0f;
    // Without a car: an open line ends 200 m short of its length.
    return spline->IsClosed() ? spline->GetLength() : spline->GetLength() - 200.0f;
}

int SuperSpecialStageSplitTimeDataProvider::Laps() const
{
    const CAbsRace* race = CurrentRace.Get();
    return race && race->GetSettings() ? race->GetSettings()->NumLaps : 0;
}

// Counts down from the whole race: with 3 laps of 1000 m, boundaries 0, 1 and 2 are 3000, 2000 and
// 1000, and boundary 3 is the finish at 0. A negative n also gives 0.
float SuperSpecialStageSplitTimeDataProvider::Boundary(int n) const
{
    if (n < 0 || n >= kMaxLaps || n >= Laps()) return 0.0f;
    const float lap = LapLength();
    return float(Laps()) * lap - lap * float(n);
}

bool SuperSpecialStageSplitTimeDataProvider::IsBarActive(int i) { return (i >= 0 && i < VehicleCount()) || Ghost(i); }

float SuperSpecialStageSplitTimeDataProvider::GetDistance(int i)
{
    const float total = float(Laps()) * LapLength();
    if (i >= 0 && i < VehicleCount()) {
        const CXR_BaseVehicle* v = manager->GetVehicle(i);
        const CXR_PlayComponent* play = v ? v->GetPlayComponent() : nullptr;
        return play ? std::max(0.0f, play->GetDistanceToFinish()) : 0.0f;
    }
    const PhantomObject* ghost = Ghost(i);
    if (!ghost) return 0.0f;
    const float lap = LapLength();
    // A ghost has no distance to the finish of its own, so it is built from completed laps plus
    // the covered part of the current one. In 3 laps of 1000 m, a ghost with 1 lap done, 300 m to
    // its end and reference 0 has covered 1700 and has 1300 to go.
    const float covered = float(ghost->GetLaps()) * lap + lap - ghost->GetFollower().GetDistanceToEnd() + ghost->GetReference();
    return std::max(0.0f, total - covered);
}

// Despite the name this is what remains of the current lap, so it falls as the car advances. With
// 2400 m to go in a lap from 3000 to 2000 it is min(400, 1000) = 400. The cap holds a car still
// behind the start of the lap at the full lap length.
float SuperSpecialStageSplitTimeDataProvider::GetProgress(int i)
{
    const float start = GetSectorStart(i), end = GetSectorEnd(i);
    return std::min(GetDistance(i) - end, start - end);
}

int SuperSpecialStageSplitTimeDataProvider::GetSector(int i)
{
    int laps = 0;
    if (i >= 0 && i < VehicleCount()) {
        const CXR_BaseVehicle* v = manager->GetVehicle(i);
        const CXR_PlayComponent* play = v ? v->GetPlayComponent() : nullptr;
        laps = play ? play->GetLapCount() : 0;
    } else if (const PhantomObject* ghost = Ghost(i)) {
        laps = ghost->GetLaps();
    }
    // A negative lap count is treated as the first lap, so that the sector's start is the full
    // race distance and not 0.
    return laps < 0 ? 0 : laps;
}

// Takes the list's order as it stands, so SortBySplit must have run for the same lap. Until every
// listed car has completed that lap, valid stays false and the answer means nothing: for lap 0
// each needs iLap of at least 1.
bool SuperSpecialStageSplitTimeDataProvider::IsPlayerFastest(int lap, bool& valid)
{
    valid = false;
    for (size_t i = 0; i < sorted.Count(); ++i)
        if (sorted[i]->Results.iLap < lap + 1) return false;
    valid = true;
    bool fastest = false;
    for (size_t i = 0; i < sorted.Count(); ++i)
        if (sorted[i]->IsHuman()) fastest = i == 0;
    return fastest;
}

bool SuperSpecialStageSplitTimeDataProvider::GetColour(int i, uint32_t& colour)
{
    // Only the target's bar has a colour here, taken from the first human player's configuration;
    // for others false leaves the caller's colour untouched.
    if (i != targetBar) return false;
    const CAbsRace* race = CurrentRace.Get();
    const VData* human = race ? race->GetHumanVData(0) : nullptr;
    const CXR_BaseVehicle* vehicle = human ? human->vehicle : nullptr;
    const DB::PlayerConfig* config = vehicle ? DB::FindPlayerConfig(vehicle->m_oVehicle) : nullptr;
    if (!config) return false;
    colour = ParticipantOrder::PackColour(config->m_fRColor, config->m_fGColor, config->m_fBColor, config->m_fAColor);
    return true;
}

void SuperSpecialStageSplitTimeDataProvider::RefreshResults()
{
    sorted.Clear();
    RaceParticipants::CollectCurrentRace(sorted);
    SortBySplit(-1);
}

void SuperSpecialStageSplitTimeDataProvider::SortBySplit(int lap)
{
    auto value = [lap](const CVehicleCfg& c) {
        // The range test guards the history array. The -1 passed by RefreshResults gives every car
        // the value 0, so no lap's times take part in that order.
        return lap >= 0 && lap < kMaxLaps ? c.Results.fLapTimeHistory[lap] : 0.0f;
    };
    ParticipantOrder::Sort(sorted, value, [value](const CVehicleCfg& c) { return ParticipantOrder::HasTime(value(c)); });
}
