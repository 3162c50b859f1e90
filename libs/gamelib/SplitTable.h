// The standings at the stage's splits: for each participant its start on the race clock,
// its times at the four splits measured from its own start, and its points. The online
// session fills it; the co-driver and the standings screens ask it who is ahead and by
// how much.
#pragma once
#include <cstdint>

#include "libs/gamelib/AbsRaceSettings.h"

class SplitTable {
public:
    static constexpr int kSplits = 4;

    struct Entry {
        // When the participant started, on the race clock.
        float fStartTime = 0.0f;
        float fValue = 0.0f;
        // Times at the splits from the participant's own start; 0 until reached.
        float afSplitTime[kSplits] = {};
        // Left out of every comparison (retired, disconnected).
        bool bExcluded = false;
        int32_t iPoints = 0;
    };

    // Participant a against the others (every entry but a, in entry order), at split k.
    // Out-of-range participants or splits answer 0.
    int CountAheadRelative(int a, int k) const;
    float GapAheadRelative(int a, int k) const;
    float GapBehindRelative(int a, int k) const;
    int CountAheadAbsolute(int a, int k) const;
    float GapAheadAbsolute(int a, int k) const;
    float GapBehindAbsolute(int a, int k) const;
    int StartPosition(int a) const;
    float StartGapAhead(int a) const;
    float StartGapBehind(int a) const;
    int PointsPosition(int a, int k) const;

    void Clear();

    int32_t m_iCount = 0;
    Entry m_aEntries[kMaxRaceVehicles];
    // Points by position (0: the leader's).
    int32_t m_aiPointsByPosition[kMaxRaceVehicles] = {};

private:
    bool IsValid(int a, int k) const { return a >= 0 && a < Count() && k >= 0 && k < kSplits; }
    int Count() const { return m_iCount < 0 ? 0 : (m_iCount > kMaxRaceVehicles ? kMaxRaceVehicles : m_iCount); }
    float Absolute(int a, int k) const { return m_aEntries[a].fStartTime + m_aEntries[a].afSplitTime[k]; }
    int PointsAt(int a, int k) const;
};
