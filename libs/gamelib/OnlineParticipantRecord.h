// What an online race shows of one participant, for the HUD's online bars, tables and map
// and for the match log: who he is (player id and race slot), how far he is (the distance
// still to run, the laps done) and how fast (cumulative split times, each lap's own time,
// the finish time), and whether he has retired. The race's online manager refreshes it from
// the participant's results, which the local car's play component and a remote car's
// phantom keep current, and from where his car or phantom is.
#pragma once
#include <cstdint>

#include "platform/engine/Math.h"

class CAbsVehicleResults;

struct OnlineParticipantRecord {
    static constexpr int kSplits = 4;
    // A lap race's sectors are its laps.
    static constexpr int kSectors = 16;

    uint64_t playerId = 0;
    uint8_t slot = 0;
    bool local = false;
    // The distance still to run to the finish, as the race measures it (0 once finished).
    float progress = 0.0f;
    // Negative before the start; then the laps done: a stage counts 0 while racing and 1
    // once finished.
    int32_t progressCounter = -1;
    // The race time at the finish; 0 until then.
    float finishTime = 0.0f;
    // The race time at each split point; 0 until it is passed.
    float splitTimes[kSplits] = {};
    // Each lap's own time; 0 until it is done.
    float sectorTimes[kSectors] = {};
    // Left the match or gave the race up.
    bool retired = false;
    // Where his car is in the world (a remote car carried as a phantom: the phantom's place).
    ZUN::GVector3 position{0.0f, 0.0f, 0.0f};

    // From the participant's results: `started` once the race runs for him, `retired` when
    // he is gone. A participant who left keeps no finish time.
    void Refresh(const CAbsVehicleResults& results, bool started, bool gone);

    bool IsFinished() const { return finishTime > 0.0f; }
    // The split times passed (counted from the first until one is missing).
    int GetSplitCount() const;
    // In sector mode the laps done are the sectors with a time; otherwise the split times.
    bool HasTimeAt(int split, bool sectorMode) const;
    // The lap's own time in sector mode, else the cumulative split time; 0 without one.
    float GetTimeAt(int split, bool sectorMode) const;

    // The race's order of two participants (true when a is placed before b): a retired one
    // after the others; the finished by their finish times before those still racing; then
    // more laps done, then less distance to go; equal ones by slot, then player id.
    static bool IsAhead(const OnlineParticipantRecord& a, const OnlineParticipantRecord& b);
    // The order at a split (true when a comes before b): the smaller time first, a time
    // before none; two without a time by slot, then player id; equal times neither way.
    static bool IsBeforeAt(const OnlineParticipantRecord& a, const OnlineParticipantRecord& b, int split, bool sectorMode);
};
