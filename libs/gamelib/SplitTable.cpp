/*
 * Answers standings questions by scanning the entries afresh on each call, with nothing cached.
 * The Relative methods compare times since each participant's own start, while the Absolute ones
 * add the start time and so compare moments on the race clock. Gaps are our time minus the
 * other's, so a gap ahead is positive and a gap behind negative, with 0 when nobody qualifies.
 * Points build on the absolute order.
 */
#include "libs/gamelib/SplitTable.h"

void SplitTable::Clear()
{
    *this = SplitTable();
}

int SplitTable::CountAheadRelative(int a, int k) const
{
    if (!IsValid(a, k)) return 0;
    const float mine = m_aEntries[a].afSplitTime[k];
    int n = 0;
    for (int i = 0; i < Count(); ++i) {
        const Entry& o = m_aEntries[i];
        // The comparison is strict, so equal times do not count as ahead and tied participants
        // share a position.
        if (i != a && !o.bExcluded && o.afSplitTime[k] != 0.0f && o.afSplitTime[k] < mine) ++n;
    }
    return n;
}

float SplitTable::GapAheadRelative(int a, int k) const
{
    if (!IsValid(a, k)) return 0.0f;
    const float mine = m_aEntries[a].afSplitTime[k];
    // The starting value doubles as a limit: only gaps below 10000 are taken, and otherwise the
    // answer is 0.
    float best = 10000.0f;
    bool found = false;
    for (int i = 0; i < Count(); ++i) {
        const Entry& o = m_aEntries[i];
        if (i == a || o.bExcluded || o.afSplitTime[k] == 0.0f) continue;
        const float d = mine - o.afSplitTime[k];
        if (d > 0.0f && d < best) {
            best = d;
            found = true;
        }
    }
    return found ? best : 0.0f;
}

float SplitTable::GapBehindRelative(int a, int k) const
{
    if (!IsValid(a, k)) return 0.0f;
    const float mine = m_aEntries[a].afSplitTime[k];
    float best = -10000.0f;
    bool found = false;
    for (int i = 0; i < Count(); ++i) {
        if (i == a) continue;
        const Entry& o = m_aEntries[i];
        // Someone who has not reached the split yet is behind by at least our whole time.
        if (o.afSplitTime[k] == 0.0f) {
            best = -mine;
            found = true;
            continue;
        }
        if (o.bExcluded) continue;
        const float d = mine - o.afSplitTime[k];
        // Among those who have reached the split, the negative difference nearest zero is the
        // closest follower: at 62.5 against 64 and 70, -1.5 is preferred to -7.5.
        if (d < 0.0f && d > best) {
            best = d;
            found = true;
        }
    }
    return found ? best : 0.0f;
}

int SplitTable::CountAheadAbsolute(int a, int k) const
{
    if (!IsValid(a, k)) return 0;
    // The two orders can differ. Starting at 30 with a split of 60 gives 90 on the clock; a rival
    // starting at 0 with a split of 80 passed at 80 and is ahead here, though slower in relative
    // time.
    const float mine = Absolute(a, k);
    int n = 0;
    for (int i = 0; i < Count(); ++i) {
        const Entry& o = m_aEntries[i];
        if (i != a && !o.bExcluded && o.afSplitTime[k] != 0.0f && Absolute(i, k) < mine) ++n;
    }
    return n;
}

float SplitTable::GapAheadAbsolute(int a, int k) const
{
    if (!IsValid(a, k)) return 0.0f;
    const float mine = Absolute(a, k);
    float best = 10000.0f;
    bool found = false;
    for (int i = 0; i < Count(); ++i) {
        const Entry& o = m_aEntries[i];
        if (i == a || o.bExcluded || o.afSplitTime[k] == 0.0f) continue;
        const float d = mine - Absolute(i, k);
        if (d > 0.0f && d < best) {
            best = d;
            found = true;
        }
    }
    return found ? best : 0.0f;
}

float SplitTable::GapBehindAbsolute(int a, int k) const
{
    if (!IsValid(a, k)) return 0.0f;
    const float mine = Absolute(a, k);
    float best = -10000.0f;
    bool found = false;
    for (int i = 0; i < Count(); ++i) {
        if (i == a) continue;
        const Entry& o = m_aEntries[i];
        // Not at the split yet: behind by at least the time between its start and our split.
        if (o.afSplitTime[k] == 0.0f) {
            // With our split passed at 90 on the clock and a rival who started at 30, the gap is
            // -60.
            best = o.fStartTime - mine;
            found = true;
            continue;
        }
        if (o.bExcluded) continue;
        const float d = mine - Absolute(i, k);
        if (d < 0.0f && d > best) {
            best = d;
            found = true;
        }
    }
    return found ? best : 0.0f;
}

int SplitTable::StartPosition(int a) const
{
    // Start order needs no split; split 0 is passed just to have the participant index checked.
    if (!IsValid(a, 0)) return 0;
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        if (i != a && !m_aEntries[i].bExcluded && m_aEntries[i].fStartTime < m_aEntries[a].fStartTime) ++n;
    return n;
}

float SplitTable::StartGapAhead(int a) const
{
    if (!IsValid(a, 0)) return 0.0f;
    float best = 0.0f;
    bool found = false;
    for (int i = 0; i < Count(); ++i) {
        if (i == a || m_aEntries[i].bExcluded) continue;
        const float d = m_aEntries[a].fStartTime - m_aEntries[i].fStartTime;
        // The first gap found is taken whatever its size, and later ones only if smaller: for a
        // start at 60 against 0 and 30, 60 is replaced by 30.
        if (d > 0.0f && (!found || d < best)) {
            best = d;
            found = true;
        }
    }
    return best;
}

float SplitTable::StartGapBehind(int a) const
{
    if (!IsValid(a, 0)) return 0.0f;
    float best = 0.0f;
    bool found = false;
    for (int i = 0; i < Count(); ++i) {
        if (i == a || m_aEntries[i].bExcluded) continue;
        const float d = m_aEntries[a].fStartTime - m_aEntries[i].fStartTime;
        // Here the larger of two negative gaps is the nearer: from a start at 30, those at 60 and
        // 90 give -30 and -60, and -30 is kept.
        if (d < 0.0f && (!found || d > best)) {
            best = d;
            found = true;
        }
    }
    return best;
}

int SplitTable::PointsAt(int a, int k) const
{
    // The participant index is not checked here, so callers must pass a valid one. The count ahead
    // is at most Count() - 1 and so stays inside the points array. With two ahead, 16 points for
    // index 2 and 40 already held, the result is 56.
    return m_aiPointsByPosition[CountAheadAbsolute(a, k)] + m_aEntries[a].iPoints;
}

int SplitTable::PointsPosition(int a, int k) const
{
    if (!IsValid(a, k)) return 0;
    // Points are ranked as if the race were scored at this split, and more points means ahead.
    // Equal totals share a position.
    const int mine = PointsAt(a, k);
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        if (i != a && !m_aEntries[i].bExcluded && PointsAt(i, k) > mine) ++n;
    return n;
}
