/*
 * Turns the race's participant records into the bars of the split time display. Distances are
 * distances to go, falling to 0 at the finish. Markers and lengths are taken once at construction
 * or through the setters, while the participants are read from the current race at each query.
 * GetSector picks the stretch a participant is in, and the start, end and progress queries build
 * on it, either between split markers or, in sector mode, between equal laps.
 */
#include "game/online/race/OLSplitTimeBarDataProvider.h"

#include <algorithm>

#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/OnlineParticipantRecord.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/PlayManager.h"
#include "libs/gamelib/VData.h"

OLSplitTimeBarDataProvider::OLSplitTimeBarDataProvider(bool sectorMode, int sectorCount)
    : sectorMode(sectorMode), sectorCount(std::clamp(sectorCount, 0, kMaxSectors))
{
    const CAbsRace* race = CurrentRace.Get();
    if (!race) return;
    const CXR_BaseVehicleManager* manager = race->GetVehicleManager();
    if (const CXR_PlayManager* play = manager ? manager->GetPlayManager() : nullptr) {
        float distances[kSplits];
        // Capped at the size of the local array; SetSplitMarkers reads no entry beyond this count.
        const int count = std::min(play->GetSplitMarkerCount(), kSplits);
        for (int i = 0; i < count; ++i) distances[i] = play->GetSplitMarker(i);
        SetSplitMarkers(distances, count);
    }
    const VData* first = race->GetVData(0);
    const CXR_PlayComponent* play = first && first->vehicle ? first->vehicle->GetPlayComponent() : nullptr;
    if (play) {
        // At least one lap is assumed. With a lap of 4000 and 3 laps the finish is 12000 and a
        // sector 4000.
        const int laps = race->GetSettings() && race->GetSettings()->NumLaps > 0 ? race->GetSettings()->NumLaps : 1;
        SetStageLengths(play->GetLapLength() * float(laps), play->GetLapLength());
    }
}

void OLSplitTimeBarDataProvider::SetSplitMarkers(const float* trackDistances, int count)
{
    for (int i = 0; i < kSplits; ++i)
        thresholds[i] = trackDistances && i < count ? trackDistances[i] - kMarkerOffset : 0.0f;
}

void OLSplitTimeBarDataProvider::SetStageLengths(float finish, float sector)
{
    finishDistance = finish;
    sectorLength = sector;
}

// Gives null for a missing race or an index out of range, so the queries by index need no range
// check of their own.
const OnlineParticipantRecord* OLSplitTimeBarDataProvider::Record(int i) const
{
    CAbsRace* race = CurrentRace.Get();
    return race && i >= 0 && i < race->GetOnlineParticipantCount() ? race->GetOnlineParticipant(i) : nullptr;
}

const OnlineParticipantRecord* OLSplitTimeBarDataProvider::Local() const
{
    CAbsRace* race = CurrentRace.Get();
    if (!race) return nullptr;
    // The remembered index is tried first but trusted only while its record is still the local
    // one; otherwise the search below renews it. GetName relies on this when it compares its
    // index.
    if (const OnlineParticipantRecord* r = Record(localIndex); r && r->local) return r;
    for (int i = 0; i < race->GetOnlineParticipantCount(); ++i)
        if (const OnlineParticipantRecord* r = race->GetOnlineParticipant(i); r && r->local) {
            localIndex = i;
            return r;
        }
    return nullptr;
}

float OLSplitTimeBarDataProvider::Threshold(int i) const { return i >= 0 && i < kSplits ? thresholds[i] : 0.0f; }

float OLSplitTimeBarDataProvider::Boundary(int k) const
{
    // With 3 sectors of 4000, k from 0 to 2 gives 12000, 8000 and 4000; k = 3 and beyond give 0,
    // the finish.
    return k >= 0 && k < sectorCount ? sectorLength * float(sectorCount - k) : 0.0f;
}

int OLSplitTimeBarDataProvider::GetBarCount()
{
    const CAbsRace* race = CurrentRace.Get();
    return race ? race->GetOnlineParticipantCount() : kNoRaceCount;
}

bool OLSplitTimeBarDataProvider::IsBarActive(int i)
{
    const OnlineParticipantRecord* r = Record(i);
    return r && !r->retired;
}

float OLSplitTimeBarDataProvider::GetDistance(int i)
{
    const OnlineParticipantRecord* r = Record(i);
    return r && r->progressCounter >= 0 && r->progress > 0.0f ? r->progress : 0.0f;
}

int OLSplitTimeBarDataProvider::GetSector(int i)
{
    const OnlineParticipantRecord* r = Record(i);
    if (sectorMode) return r ? std::max(r->progressCounter, 0) : 0;
    // With all splits recorded, or no record, the answer is the last stretch, whatever the
    // distance.
    if (!r || r->GetSplitCount() == kSplits) return kSplits;
    const float progress = GetDistance(i);
    // Looks for the first marker still ahead, so the thresholds must fall with the index. If they
    // begin with 9000 and 6000, a distance of 7000 gives 1: the stretch from 9000 to 6000.
    for (int s = 0; s < kSplits; ++s)
        if (Threshold(s) < progress) return s;
    return kSplits;
}

// A stretch runs from its start, the larger distance to go, to its end, the smaller.
float OLSplitTimeBarDataProvider::GetSectorStart(int i)
{
    const int g = GetSector(i);
    if (sectorMode) return Boundary(g);
    return g > 0 ? Threshold(g - 1) : finishDistance;
}

float OLSplitTimeBarDataProvider::GetSectorEnd(int i)
{
    const int g = GetSector(i);
    if (sectorMode) return Boundary(g + 1);
    return g > kSplits - 1 ? 0.0f : Threshold(g);
}

float OLSplitTimeBarDataProvider::GetProgress(int i)
{
    const float end = GetSectorEnd(i);
    // What is left of the stretch, at most its length: 7000 to go between 9000 and 6000 gives
    // 1000.
    return std::min(GetDistance(i) - end, GetSectorStart(i) - end);
}

bool OLSplitTimeBarDataProvider::SegmentTime(const OnlineParticipantRecord& r, int a, float& time) const
{
    time = 0.0f;
    if (sectorMode) {
        if (!r.HasTimeAt(a, true)) return false;
        time = r.sectorTimes[a];
        return true;
    }
    // Index kSplits is valid here: it means the last stretch, which ends at the finish time.
    if (a < 0 || a > kSplits) return false;
    const bool has = r.IsFinished() || a < r.GetSplitCount();
    if (!has) return false;
    // Split times count from the start, so a stretch is the difference of two: splits of 60 and
    // 130 give 70 for the second. Sector times above are used as they stand.
    const float end = a < kSplits ? r.splitTimes[a] : r.finishTime;
    const float begin = a > 0 ? r.splitTimes[a - 1] : 0.0f;
    // A missing time counts 0.
    time = (end > 0.0f ? end : 0.0f) - (begin > 0.0f ? begin : 0.0f);
    return true;
}

bool OLSplitTimeBarDataProvider::IsPlayerFastest(int split, bool& valid)
{
    valid = true;
    const OnlineParticipantRecord* local = Local();
    if (!local) {
        valid = false;
        return false;
    }
    // In sector mode a split past the end means the last lap: 5 of 3 laps becomes index 2.
    const int a = sectorMode ? std::min(split, std::max(sectorCount - 1, 0)) : split;
    float own = 0.0f;
    if (!SegmentTime(*local, a, own)) {
        // No time yet makes the answer invalid while the player is still driving; once finished,
        // it is a valid "not fastest".
        if (!local->IsFinished()) valid = false;
        return false;
    }
    CAbsRace* race = CurrentRace.Get();
    for (int i = 0; race && i < race->GetOnlineParticipantCount(); ++i) {
        const OnlineParticipantRecord* other = race->GetOnlineParticipant(i);
        float time = 0.0f;
        if (!other || other->local || !SegmentTime(*other, a, time)) continue;
        // Only a strictly smaller time beats the player, so a tie counts as fastest, as does a
        // stretch no one else has a time for.
        if (time < own) return false;
    }
    return true;
}

bool OLSplitTimeBarDataProvider::GetName(int i, TextLib::TextEntry& text, bool force)
{
    // Must run before the index is compared, as it may renew localIndex.
    const OnlineParticipantRecord* local = Local();
    if (!local || i != localIndex) return false;
    const OnlineParticipantRecord& self = *local;
    int position = 1;
    CAbsRace* race = CurrentRace.Get();
    for (int k = 0; race && k < race->GetOnlineParticipantCount(); ++k) {
        const OnlineParticipantRecord* other = race->GetOnlineParticipant(k);
        if (other && k != i && OnlineParticipantRecord::IsAhead(*other, self)) ++position;
    }
    // An unchanged position leaves the text untouched and returns false unless forced. Two
    // participants ahead give position 3.
    if (position == lastPosition && !force) return false;
    lastPosition = position;
    text.SetNumber(position);
    return true;
}
