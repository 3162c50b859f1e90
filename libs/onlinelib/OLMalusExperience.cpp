// The malus of unfinished online races.
#include "libs/onlinelib/OLMalusExperience.h"

#include <algorithm>

#include "libs/db/ExperienceGain.h"
#include "libs/db/OnlineRanks.h"
#include "libs/onlinelib/UnfinishedRaceRecords.h"

namespace ONLINE {

// Picks the loss by the player's points, so that small totals lose multiples of the minimum and
// larger ones multiples of perRace. With 2 races, perRace -50 and minimum -10 the base is -100: 5
// points lose 20, 35 points lose 30 (35 / 10 truncates to 3), 70 points lose 50, and 100 or more
// lose the full 100.
int32_t OLMalusExperience::ComputeMalus(int32_t races, int32_t perRace, int32_t minimum, int32_t points)
{
    const int64_t b = std::min(races, kMaxCountedRaces);
    const int64_t P = perRace;
    const int64_t M = minimum;
    const int64_t R = points;
    const int64_t base = b * P;
    int64_t m = base;
    // Divisions truncate toward zero; a zero divisor takes the plain per-race loss.
    if (R < 0 || R < -M)
        m = b * M;
    else if (R < -P)
        m = M != 0 ? std::max<int64_t>(1, -(R / M)) * M : base;
    else if (R < -base)
        m = P != 0 ? std::max<int64_t>(1, -(R / P)) * P : base;
    // Of two negative values the maximum is the smaller loss, so no branch costs more than the
    // base; a positive result ends as 0.
    const int64_t loss = std::max(m, base);
    return loss <= 0 ? int32_t(std::max<int64_t>(loss, INT32_MIN)) : 0;
}

void OLMalusExperience::Apply(DB::ExperienceGainList& list)
{
    if (!m_pOwner) return;
    const UnfinishedRaceRecords* records = m_pOwner->GetUnfinishedRaceRecords();
    const DB::OnlineRanks* ranks = m_pOwner->GetOnlineRanks();
    if (!records || !records->IsActive() || !ranks) return;
    // Read once before the loop: each record's loss is worked out from the same total, not from
    // what earlier records left.
    const int32_t points = m_pOwner->GetOverallPoints();
    for (uint32_t i = 0; i < records->GetRecordCount(); ++i) {
        const UnfinishedRaceRecords::Record& r = records->GetRecord(i);
        if (r.m_uiCount == 0) continue;
        const int32_t races = std::min<int32_t>(r.m_uiCount, kMaxCountedRaces);
        DB::ExperienceGain gain;
        gain.m_iPoints = ComputeMalus(races, ranks->m_iDisconnectionNegativePoints,
                                      ranks->m_iDisconnectionNegativeMinPoints, points);
        gain.m_oTitle.SetFromName("OL_EXPERIENCE_NOT_FINISHED", 0);
        gain.m_oDetail.Clear();
        gain.m_oDetail.SetNumber(races);
        gain.m_bSuperSpecialStage = r.m_uiSuperSpecialStage != 0;
        gain.m_pCategory = m_pOwner->FindCategory(r.m_uiCategoryId);
        list.Add(gain);
    }
}

} // namespace ONLINE
