// Live orders of a running online race.
#include "game/gamedata/online/OLLiveOrder.h"

#include <cmath>

#include "game/gamedata/online/OLParticipantKey.h"
#include "game/gamedata/results/AbsVehicleResults.h"

namespace GameData {

namespace {

constexpr float kSameTime = 0.00001f;
constexpr uint32_t kSplits = 4;

// The tie-break behind the split and sector orders. It dereferences both player pointers, so an
// entry without a player must not reach it.
bool ParticipantOrder(const OLLiveEntry& a, const OLLiveEntry& b)
{
    return OLParticipantKey::Of(*a.m_pPlayer) < OLParticipantKey::Of(*b.m_pPlayer);
}

// A time of exactly 0 is no time.
bool SplitOrder(float ta, float tb, bool tolerance, const OLLiveEntry& a, const OLLiveEntry& b)
{
    // This case must come before the one-sided checks: with two missing times, a bare false would
    // leave the pair unordered instead of falling back to the participant key.
    if (ta == 0.0f && tb == 0.0f) return ParticipantOrder(a, b);
    if (ta == 0.0f) return false;
    if (tb == 0.0f) return true;
    if (tolerance && std::fabs(ta - tb) < kSameTime) return ParticipantOrder(a, b);
    return ta < tb;
}

} // namespace

bool CompareLiveStanding(const OLLiveEntry& a, const OLLiveEntry& b)
{
    const CAbsVehicleResults& ra = *a.m_pResults;
    const CAbsVehicleResults& rb = *b.m_pResults;
    // The flags differ here, so b being the disconnected one means a goes first.
    if (ra.bDisconnected != rb.bDisconnected) return rb.bDisconnected;
    // Equal race times give false both ways, so a stable sort keeps the incoming order of such a
    // pair.
    if (ra.fRealDistanceFromEnd == 0.0f && rb.fRealDistanceFromEnd == 0.0f) return ra.fRaceTime < rb.fRaceTime;
    if (ra.iLap != rb.iLap) return ra.iLap > rb.iLap;
    // The cast makes a negative list index huge: -1 becomes 4294967295 and sorts last.
    if (ra.fRealDistanceFromEnd == rb.fRealDistanceFromEnd)
        return uint32_t(a.m_pPlayer->m_iListIndex) < uint32_t(b.m_pPlayer->m_iListIndex);
    return ra.fRealDistanceFromEnd < rb.fRealDistanceFromEnd;
}

bool CompareSplitTime(uint32_t split, const OLLiveEntry& a, const OLLiveEntry& b)
{
    if (split >= kSplits) return ParticipantOrder(a, b);
    return SplitOrder(a.m_pResults->fPartialLapTime[split], b.m_pResults->fPartialLapTime[split], true, a, b);
}

bool CompareSplitTimeFromTable(uint32_t split, const OLLiveEntry& a, const OLLiveEntry& b)
{
    if (split >= kSplits) return ParticipantOrder(a, b);
    return SplitOrder(a.m_pResults->fLapRaceTimeHistory[split], b.m_pResults->fLapRaceTimeHistory[split], false, a, b);
}

bool CompareSectorTime(uint32_t sector, const OLLiveEntry& a, const OLLiveEntry& b)
{
    const CAbsVehicleResults& ra = *a.m_pResults;
    const CAbsVehicleResults& rb = *b.m_pResults;
    // Sector 4 passes here, unlike in the split orders, because it ends at the finish and not at a
    // stored split.
    if (sector > kSplits) return ParticipantOrder(a, b);
    float ta = 0.0f, tb = 0.0f;
    if (sector < kSplits) {
        ta = ra.fPartialLapTime[sector];
        tb = rb.fPartialLapTime[sector];
    } else {
        const bool aDone = ra.fRealDistanceFromEnd == 0.0f, bDone = rb.fRealDistanceFromEnd == 0.0f;
        if (!aDone && !bDone) return ParticipantOrder(a, b);
        // Written as a negated comparison so that a NaN race time counts as missing too.
        if (!(ra.fRaceTime > 0.0f) && !(rb.fRaceTime > 0.0f)) return ParticipantOrder(a, b);
        // At least one of the two has finished by this point, so the one still driving goes last.
        if (!aDone) return false;
        if (!bDone) return true;
        ta = ra.fRaceTime;
        tb = rb.fRaceTime;
    }
    if (ta == 0.0f) return tb == 0.0f ? ParticipantOrder(a, b) : false;
    if (tb == 0.0f) return true;
    // Sector 0 starts from 0. With a's splits 30.0 and 62.0 and b's 31.0 and 62.5, sector 1 took
    // 32.0 and 31.5, so b goes first although he reached the split later.
    const float previousA = sector ? ra.fPartialLapTime[sector - 1] : 0.0f;
    const float previousB = sector ? rb.fPartialLapTime[sector - 1] : 0.0f;
    const float sa = float(ta - previousA), sb = float(tb - previousB);
    if (std::fabs(sa - sb) < kSameTime) return ParticipantOrder(a, b);
    return sa < sb;
}

} // namespace GameData
