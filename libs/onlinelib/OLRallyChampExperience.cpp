/*
 * Adds up to two gains for a race in a series: a participation bonus after each race, and a place
 * gain after the last one. Both depend on the series' points rule, and a series without points
 * earns neither.
 */
#include "libs/onlinelib/OLRallyChampExperience.h"

#include "libs/db/ExperienceGain.h"
#include "libs/db/OnlineRanks.h"

namespace ONLINE {

void OLRallyChampExperience::Apply(DB::ExperienceGainList& list)
{
    if (!m_pOwner || !m_pOwner->GetOnlineRanks()) return;
    OLSeriesStanding series;
    if (!m_pOwner->GetSeriesStanding(series)) return;
    const DB::OnlineRanks& ranks = *m_pOwner->GetOnlineRanks();

    // Any rule other than the rally's looks up the championship bonus, so the check for kNoPoints
    // below is what keeps a series without points from getting it.
    DB::ExperienceGain participation =
        m_pOwner->GetNamedBonus(series.m_iPointsRule == kRallyPoints ? "RallyParticipation" : "ChampionshipParticipation");
    if (participation.m_iPoints > 0 && series.m_iPointsRule != kNoPoints) list.Add(participation);

    // The final place counts once the series has played its last race.
    if (series.m_iRaceCount != series.m_iCurrentRace + 1) return;
    // Races count from 0: in a series of 3 the code gets here only when the current race is 2.
    const int32_t place = series.m_iLocalPosition;
    const int32_t standing = series.m_iStandingCount;
    if (place < 0 || place >= standing) return;
    const uint32_t races = series.m_iRaceCount > 0 ? uint32_t(series.m_iRaceCount) : 0;
    const char* name = nullptr;
    int32_t points = 0;
    if (series.m_iPointsRule == kRallyPoints) {
        name = "OL_EXPERIENCE_RALLY_POS";
        points = ranks.GetPositionRallyPoints(place, standing, races);
    } else if (series.m_iPointsRule == kChampionshipPoints) {
        name = "OL_EXPERIENCE_CHAMP_POS";
        points = ranks.GetPositionChampPoints(place, standing, races);
    }
    if (!name || points == 0) return;
    DB::ExperienceGain gain;
    gain.m_iPoints = points;
    gain.m_oTitle.SetFromName(name, 0);
    gain.m_oDetail.SetFromName(name, 1);
    // Places count from 0 inside and from 1 in the text: place 2 among 8 shows as 3 of 8.
    gain.m_oDetail.SetParamInt(u"pos", place + 1);
    gain.m_oDetail.SetParamInt(u"total", standing);
    gain.m_sIcon = u"ol_end_championship";
    list.Add(gain);
}

} // namespace ONLINE
