/*
 * Turns a participant's results into a snapshot, answers questions about its times and orders two
 * snapshots. Refresh stores 0 for a time that is not positive, and the queries and comparisons
 * take 0 as no time.
 */
#include "libs/gamelib/OnlineParticipantRecord.h"

#include "game/gamedata/results/AbsVehicleResults.h"

void OnlineParticipantRecord::Refresh(const CAbsVehicleResults& results, bool started, bool gone)
{
    // Set before finishTime, which depends on it.
    retired = gone || results.bDisconnected;
    progress = results.fRealDistanceFromEnd > 0.0f ? results.fRealDistanceFromEnd : 0.0f;
    // A started participant with a negative lap gets 0, so -1 is left to mean not started.
    progressCounter = started ? (results.iLap > 0 ? results.iLap : 0) : -1;
    // A leaver's results carry a race time of -1: no finish.
    finishTime = results.bFinish && !retired && results.fRaceTime > 0.0f ? results.fRaceTime : 0.0f;
    for (int i = 0; i < kSplits; ++i) splitTimes[i] = results.fPartialRaceTime[i] > 0.0f ? results.fPartialRaceTime[i] : 0.0f;
    for (int i = 0; i < kSectors; ++i) sectorTimes[i] = results.fLapTimeHistory[i] > 0.0f ? results.fLapTimeHistory[i] : 0.0f;
}

int OnlineParticipantRecord::GetSplitCount() const
{
    int n = 0;
    while (n < kSplits && splitTimes[n] > 0.0f) ++n;
    // Times of 30, 0, 95 and 0 give 1: the 95 after the gap is not counted, though GetTimeAt(2,
    // false) still returns it.
    return n;
}

bool OnlineParticipantRecord::HasTimeAt(int split, bool sectorMode) const
{
    if (split < 0) return false;
    return sectorMode ? split < progressCounter && split < kSectors : split < GetSplitCount();
}

float OnlineParticipantRecord::GetTimeAt(int split, bool sectorMode) const
{
    if (split < 0) return 0.0f;
    if (sectorMode) return split < kSectors ? sectorTimes[split] : 0.0f;
    return split < kSplits ? splitTimes[split] : 0.0f;
}

bool OnlineParticipantRecord::IsAhead(const OnlineParticipantRecord& a, const OnlineParticipantRecord& b)
{
    // Each test decides only when the values differ, so identical records give false both ways, as
    // sorting requires. Two retired participants skip straight to the slot.
    if (a.retired != b.retired) return b.retired;
    if (!a.retired) {
        if (a.IsFinished() != b.IsFinished()) return a.IsFinished();
        if (a.IsFinished() && a.finishTime != b.finishTime) return a.finishTime < b.finishTime;
        if (!a.IsFinished()) {
            if (a.progressCounter != b.progressCounter) return a.progressCounter > b.progressCounter;
            if (a.progress != b.progress) return a.progress < b.progress;
        }
    }
    if (a.slot != b.slot) return a.slot < b.slot;
    return a.playerId < b.playerId;
}

bool OnlineParticipantRecord::IsBeforeAt(const OnlineParticipantRecord& a, const OnlineParticipantRecord& b, int split,
                                         bool sectorMode)
{
    // Retirement plays no part here: a retired participant keeps his place by the time he set.
    const float ta = a.GetTimeAt(split, sectorMode), tb = b.GetTimeAt(split, sectorMode);
    const bool ha = ta > 0.0f, hb = tb > 0.0f;
    if (ha != hb) return ha;
    if (ha) return ta < tb;
    if (a.slot != b.slot) return a.slot < b.slot;
    return a.playerId < b.playerId;
}
