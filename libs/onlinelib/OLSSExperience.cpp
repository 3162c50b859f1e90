// Position, winning gap and special-opponent experience of a stage.
#include "libs/onlinelib/OLSSExperience.h"

#include "libs/db/ExperienceGain.h"
#include "libs/db/OnlineRanks.h"

namespace ONLINE {

// Finds the local player's row and derives up to three independent gains from it, added in the
// order position, gap, special opponent. Row indexes serve as places, so the results must be in
// finishing order.
void OLSSExperience::Apply(DB::ExperienceGainList& list)
{
    if (!m_pOwner || !m_pOwner->GetOnlineRanks()) return;
    const DB::OnlineRanks& ranks = *m_pOwner->GetOnlineRanks();
    const std::vector<OLRaceResult>& results = m_pOwner->GetRaceResults();
    const int32_t n = int32_t(results.size());
    int32_t special = -1;
    int32_t local = -1;
    for (int32_t i = 0; i < n; ++i) {
        if (results[size_t(i)].m_bSpecialOpponent) special = i;
        // The local player is the first row marked local, while for the special opponent the last
        // marked row wins.
        if (local < 0 && results[size_t(i)].m_bLocal) local = i;
    }
    if (local < 0) return;
    // Two separate questions: the list's mode chooses the points and texts of the position gain,
    // while the event's own kind chooses the title outside that mode and the flag of the
    // special-opponent bonus.
    const bool superSpecial = list.m_iOnlineMode == kSuperSpecialStageMode;
    const bool superSpecialEvent = m_pOwner->IsSuperSpecialStageEvent();

    const int32_t positionPoints = ranks.GetPositionStagePoints(local, n, superSpecial);
    if (positionPoints != 0) {
        DB::ExperienceGain gain;
        gain.m_iPoints = positionPoints;
        if (superSpecial) {
            // In this mode any place behind the first takes the second-place title and icon.
            gain.m_oTitle.SetFromName(local == 0 ? "OL_EXPERIENCE_SSS_VICTORY" : "OL_EXPERIENCE_SSS_SECOND", 0);
            gain.m_bSuperSpecialStage = true;
            gain.m_sIcon = local == 0 ? u"ol_sssvictory" : u"ol_ssssecond";
        } else {
            gain.m_oTitle.SetFromName(superSpecialEvent ? "OL_EXPERIENCE_SSS_POS" : "OL_EXPERIENCE_SS_POS", 0);
            gain.m_oDetail.SetFromName("OL_EXPERIENCE_SS_POS", 1);
            gain.m_oDetail.SetParamInt(u"pos", local + 1);
            gain.m_oDetail.SetParamInt(u"total", n);
            gain.m_sIcon = u"ol_position";
        }
        list.Add(gain);
    }

    // The winner's margin, from two finish times.
    if (local == 0 && n >= 2 && results[0].m_bFinished && !results[1].m_bDisconnected && results[1].m_bFinished) {
        const float gap = results[1].m_fTime - results[0].m_fTime;
        uint32_t threshold = 0;
        // A negative gap, from times that disagree with the row order, earns nothing and never
        // reaches the table.
        const int32_t gapPoints = gap < 0.0f ? 0 : ranks.GetGapPoints(gap, &threshold);
        if (gapPoints != 0) {
            DB::ExperienceGain gain;
            gain.m_iPoints = gapPoints;
            gain.m_oTitle.SetFromName("OL_EXPERIENCE_GAP", 0);
            // The gap is cut to whole seconds before comparing: with a threshold of 5, a gap of
            // 5.7 gives 1 and a gap of 6.2 gives 2.
            gain.m_oDetail.SetFromName("OL_EXPERIENCE_GAP", uint32_t(gap) > threshold ? 2 : 1);
            gain.m_oDetail.SetParamInt(u"time", int32_t(threshold));
            gain.m_bSuperSpecialStage = superSpecial;
            gain.m_sIcon = u"ol_gap";
            list.Add(gain);
        }
    }

    // A lower index is a better place; special stays -1 when no row is marked, and then no bonus
    // is due.
    if (special >= 0 && local < special) {
        DB::ExperienceGain bonus = m_pOwner->GetNamedBonus("SpecialOpponentBonus");
        bonus.m_bSuperSpecialStage = superSpecialEvent;
        list.Add(bonus);
    }
}

} // namespace ONLINE
