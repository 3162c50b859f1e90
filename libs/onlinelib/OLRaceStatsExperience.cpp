/*
 * Turns the race's green sector count into one gain, or none without a ranks table, a count or a
 * sector.
 */
#include "libs/onlinelib/OLRaceStatsExperience.h"

#include "libs/db/ExperienceGain.h"
#include "libs/db/OnlineRanks.h"
#include "libs/onlinelib/OLSSExperience.h"

namespace ONLINE {

void OLRaceStatsExperience::Apply(DB::ExperienceGainList& list)
{
    if (!m_pOwner || !m_pOwner->GetOnlineRanks()) return;
    uint32_t sectors = 0;
    if (!m_pOwner->GetGreenSectorCount(sectors) || sectors == 0) return;
    DB::ExperienceGain gain;
    gain.m_iPoints = m_pOwner->GetOnlineRanks()->GetGreenSectorPoints(sectors);
    gain.m_oTitle.SetFromName("OL_EXPERIENCE_GREEN_SECTORS", 0);
    gain.m_oDetail.Clear();
    gain.m_oDetail.SetNumber(int32_t(sectors));
    // Decided by the list's online mode, as OLSSExperience does for its position gain, not by the
    // owner's event.
    gain.m_bSuperSpecialStage = list.m_iOnlineMode == OLSSExperience::kSuperSpecialStageMode;
    gain.m_sIcon = u"ol_green_Sector";
    list.Add(gain);
}

} // namespace ONLINE
