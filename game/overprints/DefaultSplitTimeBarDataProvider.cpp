/*
 * Answers the strip's questions about each bar by finding the car or ghost behind it anew on every
 * call. Only the vehicle manager, the finish distance and the split markers are taken at
 * construction, so the race and its track line must exist by then. Positions are metres left to
 * the finish, falling towards 0 as a car advances. The sorted participants are separate from the
 * bars: RefreshResults fills them, SortBySplit orders them and IsPlayerFastest reads that order.
 */
#include "game/overprints/DefaultSplitTimeBarDataProvider.h"

#include "game/overprints/ParticipantOrder.h"
#include "game/phantom/PhantomObject.h"
#include "game/phantom/PhantomsRegister.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/db/Queries.h"
#include "libs/db/TableRecords.h"
#include "libs/gamelib/AIComponent.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/PlayManager.h"
#include "game/overprints/RaceParticipants.h"

namespace {

float RaceTotalDistance()
{
    const CAbsRace* race = CurrentRace.Get();
    const CXR_BaseVehicleManager* manager = race ? race->GetVehicleManager() : nullptr;
    const CXR_PlayManager* play = manager ? manager->GetPlayManager() : nullptr;
    const CXR_SampledSpline* spline = play ? play->GetTrackSpline(0) : nullptr;
    const int laps = race && race->GetSettings() && race->GetSettings()->NumLaps > 0 ? race->GetSettings()->NumLaps : 1;
    return spline ? spline->GetLength() * float(laps) : 0.0f;
}

} // namespace

DefaultSplitTimeBarDataProvider::DefaultSplitTimeBarDataProvider(void* owner) : owner(owner)
{
    if (const CAbsRace* race = CurrentRace.Get()) manager = race->GetVehicleManager();
    sorted.Reserve(kMaxRaceVehicles);
    // The race's split points, as its track line marks them, and its finish line: every
    // distance of the strip is a distance to the finish.
    if (const CXR_PlayManager* play = manager ? manager->GetPlayManager() : nullptr) {
        // Must be set before SetSplitMarkers, which subtracts it from every marker.
        finishDistance = play->GetFinishDistance();
        float distances[kMaxSplitMarkers];
        const int count = play->GetSplitMarkerCount();
        // At most ten markers are copied. SetSplitMarkers gets the full count but stops at the
        // same limit, so with 12 markers it doesn't read past the array.
        for (int i = 0; i < count && i < kMaxSplitMarkers; ++i) distances[i] = play->GetSplitMarker(i);
        SetSplitMarkers(distances, count);
    }
}

CXR_BaseVehicle* DefaultSplitTimeBarDataProvider::Human() const
{
    if (!manager) return nullptr;
    for (int i = 0; i < manager->GetVehicleCount(); ++i) {
        CXR_BaseVehicle* v = manager->GetVehicle(i);
        const CXR_PhysicsComponent* physics = v ? v->GetPhysicsComponent() : nullptr;
        // Under the test runs' switch the computer drives the local player's car, which stays
        // his: its bar is still the player's.
        if (physics && (physics->IsPlayerDriven() || (v->LocalHuman && CXR_AIComponent::ComputerDrivesPlayers())))
            return v;
    }
    return nullptr;
}

// Bars count from 1 for ghosts and the register from 0, so bar 1 is active ghost 0. Bar 0 and
// negative bars give null.
PhantomObject* DefaultSplitTimeBarDataProvider::Ghost(int i) const
{
    const PhantomsRegister* ghosts = PhantomsRegister::GetCurrent();
    return ghosts && i >= 1 ? ghosts->GetActive(size_t(i - 1)) : nullptr;
}

bool DefaultSplitTimeBarDataProvider::IsBarActive(int i) { return i == 0 || Ghost(i) != nullptr; }

// The car already measures to the finish, but a ghost's sample measures to the end of the track
// line, so the finish distance comes off: 1100 m from the end with the finish at 100 leaves 1000.
// A ghost with no sample yet counts as having the whole race ahead.
float DefaultSplitTimeBarDataProvider::GetDistance(int i)
{
    if (i == 0) {
        const CXR_BaseVehicle* human = Human();
        const CXR_PlayComponent* play = human ? human->GetPlayComponent() : nullptr;
        return play ? play->GetDistanceToFinish() : 0.0f;
    }
    const PhantomObject* ghost = Ghost(i);
    if (!ghost) return 0.0f;
    const CXR_SplineInfo* sample = ghost->GetFollower().GetCurrentSample();
    return sample ? sample->m_fDistanceToEnd - finishDistance : RaceTotalDistance();
}

// A bar with no car, ghost or sample reads as sector 0.
int DefaultSplitTimeBarDataProvider::GetSector(int i)
{
    const CXR_SplineInfo* sample = nullptr;
    if (i == 0) {
        const CXR_BaseVehicle* human = Human();
        const CXR_PlayComponent* play = human ? human->GetPlayComponent() : nullptr;
        sample = play ? play->GetCurrentSample() : nullptr;
    } else if (const PhantomObject* ghost = Ghost(i)) {
        sample = ghost->GetFollower().GetCurrentSample();
    }
    return sample ? sample->m_ucSector : 0;
}

// With markers at 4000, 3000, 2000 and 1000 m to go, sector 0 runs from the lap length to 4000,
// sector 2 from 3000 to 2000, and sector 4 from 1000 to 0. A car in sector 2 with 2400 m to go
// therefore has a GetProgress of 400, the distance left in the sector.
float DefaultSplitTimeBarDataProvider::SectorStartOf(int sector) const
{
    if (sector == 0) {
        const CXR_BaseVehicle* human = Human();
        const CXR_PlayComponent* play = human ? human->GetPlayComponent() : nullptr;
        // A stage's lap runs from the start to the finish: the distance to go at the start.
        return play ? play->GetLapLength() : 0.0f;
    }
    return SplitMarker(sector - 1);
}

float DefaultSplitTimeBarDataProvider::SectorEndOf(int sector) const
{
    // Past the last split the sector ends at the finish, which is distance 0.
    if (sector >= kSplitPoints) return 0.0f;
    return SplitMarker(sector);
}

float DefaultSplitTimeBarDataProvider::GetSectorStart(int i) { return SectorStartOf(GetSector(i)); }

float DefaultSplitTimeBarDataProvider::GetSectorEnd(int i) { return SectorEndOf(GetSector(i)); }

// The split argument is ignored: the answer holds for the split last given to SortBySplit. Only
// the first human in the order is looked at, and an empty list gives false.
bool DefaultSplitTimeBarDataProvider::IsPlayerFastest(int, bool& valid)
{
    valid = true;
    for (size_t i = 0; i < sorted.Count(); ++i)
        if (sorted[i]->IsHuman()) return i == 0;
    return false;
}

// On false, colour is left untouched, so the caller must bring its own fallback.
bool DefaultSplitTimeBarDataProvider::GetColour(int i, uint32_t& colour)
{
    if (i == 0) {
        const CXR_BaseVehicle* human = Human();
        const DB::PlayerConfig* config = human ? DB::FindPlayerConfig(human->m_oVehicle) : nullptr;
        if (!config) return false;
        colour = ParticipantOrder::PackColour(config->m_fRColor, config->m_fGColor, config->m_fBColor, config->m_fAColor);
        return true;
    }
    const PhantomObject* ghost = Ghost(i);
    if (!ghost) return false;
    colour = ghost->GetColour();
    return true;
}

void DefaultSplitTimeBarDataProvider::SetSplitMarkers(const float* trackDistances, int count)
{
    // Replaces the earlier markers entirely; a null array just clears them.
    splitMarkerCount = 0;
    for (int i = 0; trackDistances && i < count && i < kMaxSplitMarkers; ++i)
        splitMarkers[splitMarkerCount++] = trackDistances[i] - finishDistance;
}

float DefaultSplitTimeBarDataProvider::SplitMarker(int index) const
{
    // A missing marker reads as 0, the finish itself. With only two markers, sector 2 thus runs
    // from the second marker to the finish.
    return index >= 0 && index < splitMarkerCount ? splitMarkers[index] : 0.0f;
}

int DefaultSplitTimeBarDataProvider::GetBarCount()
{
    const PhantomsRegister* ghosts = PhantomsRegister::GetCurrent();
    // The player's bar is counted even when no human car is found, in line with IsBarActive.
    return 1 + (ghosts ? int(ghosts->GetActiveCount()) : 0);
}

void DefaultSplitTimeBarDataProvider::RefreshResults()
{
    sorted.Clear();
    RaceParticipants::CollectCurrentRace(sorted);
    // Refilling also resets the order to split 0, so a caller interested in another split must
    // call SortBySplit afterwards.
    SortBySplit(0);
}

void DefaultSplitTimeBarDataProvider::SortBySplit(int split)
{
    splitKey = split;
    const int k = split;
    // Splits 0 to 3 read the partial times, a negative split reads 0, and anything from 4 up reads
    // the best lap.
    auto value = [k](const CVehicleCfg& c) {
        return k < kSplitPoints ? (k >= 0 ? c.Results.fPartialLapTime[k] : 0.0f) : c.Results.fBestLap;
    };
    // Compared as sector times: the time since the split before.
    auto key = [k, value](const CVehicleCfg& c) {
        // For split 2, partial times of 61.5 at split 1 and 95.0 at split 2 give 33.5. Split 4
        // takes the last partial from the best lap.
        const float v = value(c);
        return k > 0 && k <= kSplitPoints ? v - c.Results.fPartialLapTime[k - 1] : v;
    };
    // Whether a time exists is judged on the time itself, not the key: a missing split 2 would
    // give 0 - 61.5 = -61.5, which would rank as the fastest sector.
    ParticipantOrder::Sort(sorted, key, [value](const CVehicleCfg& c) { return ParticipantOrder::HasTime(value(c)); });
}
