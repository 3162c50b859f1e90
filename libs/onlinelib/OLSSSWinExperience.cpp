/*
 * Adds one victory gain to the experience list, worth the table points of position 0 with two
 * players, or nothing when the owner or his ranks are missing.
 */
#include "libs/onlinelib/OLSSSWinExperience.h"

#include "libs/db/ExperienceGain.h"
#include "libs/db/OnlineRanks.h"

namespace ONLINE {

void OLSSSWinExperience::Apply(DB::ExperienceGainList& list)
{
    if (!m_pOwner || !m_pOwner->GetOnlineRanks()) return;
    DB::ExperienceGain gain;
    gain.m_iPoints = m_pOwner->GetOnlineRanks()->GetPositionStagePoints(0, 2, true);
    gain.m_oTitle.SetFromName("OL_EXPERIENCE_SSS_VICTORY", 0);
    gain.m_bSuperSpecialStage = true;
    gain.m_sIcon = u"ol_sssvictory";
    list.Add(gain);
}

} // namespace ONLINE
