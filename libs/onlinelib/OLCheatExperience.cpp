#include "libs/onlinelib/OLCheatExperience.h"

#include "libs/db/ExperienceGain.h"
#include "libs/db/OnlineRanks.h"

namespace ONLINE {

void OLCheatExperience::Apply(DB::ExperienceGainList& list)
{
    if (!m_pOwner || !m_pOwner->GetOnlineRanks()) return;
    int32_t points = 0;
    if (!m_pOwner->GetLocalGameDataPoints(m_bSuperSpecialStage, points)) return;
    const DB::OnlineRanks& ranks = *m_pOwner->GetOnlineRanks();
    const int32_t level = ranks.GetRank(points, nullptr, m_bSuperSpecialStage);
    int32_t low = 0;
    int32_t high = -1;
    ranks.GetRankBounds(nullptr, m_bSuperSpecialStage, level + m_iLevels, &low, &high);
    // The top level has no end: there is no level to gain, and its open bound would turn
    // the gain into a loss.
    if (high < low) return;
    DB::ExperienceGain gain;
    gain.m_iPoints = high - low + 1;
    gain.m_oTitle.SetFromName("OL_EXPERIENCE_PARTICIPATION", 0);
    gain.m_bSuperSpecialStage = m_bSuperSpecialStage;
    list.Add(gain);
}

} // namespace ONLINE
