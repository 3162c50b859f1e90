/*
 * Turns a match's attributes into the texts and pictures an online page shows for it. Fill looks
 * up the rally and then the track by their hashes, choosing other texts for content that is not
 * installed or not yet chosen, and adds the stage count and status. FillFromSearchResult first
 * reads a search row into a temporary match and then uses the same path.
 */
#include "game/online/MatchInfo.h"

#include "libs/db/OnlineConfig.h"
#include "libs/db/Queries.h"
#include "libs/db/SpecialIds.h"
#include "libs/db/StageRecords.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/onlinelib/SearchManagerBase.h"

void MatchInfo::Fill(DataView::OLMatchInfo& info, const ONLINE::MatchData& match)
{
    info.Damages = match.GetInt("damage");
    info.SelPolicy = match.GetInt("policy");
    const bool voting = info.SelPolicy == 1;
    // The signed attribute is reinterpreted as a 32-bit hash, so -1 reads as 0xFFFFFFFF.
    const uint32_t rallyFold = uint32_t(match.GetInt("rally"));
    // The description's unset value (all bits) names no rally yet, not a missing one.
    const DB::Rally* rally = rallyFold == kUnset ? nullptr : DB::FindRallyByHash32(rallyFold, true);
    if (rally) {
        info.RallyName = rally->m_Name;
        info.RallyPicture = rally->m_szOLIcon.c_str();
        // The lookup can answer with the entry for content that is not installed. The online
        // configuration may still know the real name by the same hash; if not, that entry's own
        // name stays.
        if (rally->GetId() == DB::kNoDlcRallyId) {
            if (const DB::Rally* offered = DB::GetOnlineConfig().FindOnlineRallyByHash32(rallyFold))
                info.RallyName = offered->m_Name;
            info.RallyPicture = kNotInstalledPicture;
        }
    } else {
        info.RallyName.SetFromName(voting ? "OL_VOTING_RALLY" : "OL_HOST_SELECT_RALLY", 0);
        info.RallyPicture = kNotSelectedPicture;
    }
    const uint32_t trackFold = uint32_t(match.GetInt("track"));
    const DB::Track* track = trackFold == kUnset ? nullptr : DB::FindTrackByHash32(trackFold, true);
    // A stage is named just when its rally was found as well; otherwise the voting or host-selects
    // text is shown.
    if (track && rally) {
        info.StageName = track->m_Texts;
        if (track->GetId() == DB::kNoDlcStageId)
            if (const DB::Track* offered = DB::GetOnlineConfig().FindOnlineTrackByHash32(trackFold))
                info.StageName = offered->m_Texts;
    } else {
        info.StageName.SetFromName(voting ? "OL_VOTING_TRACK" : "OL_HOST_SELECT_STAGE", 0);
    }
    const int32_t mode = match.m_iMatchType;
    const int32_t raced = match.GetInt("champstatus");
    const int32_t stages = match.GetInt("numstages");
    // A single-stage match not yet raced gets no fraction. With 2 stages raced of 5, it reads 3 of
    // 5, the stage about to be driven.
    if (mode >= ONLINE::MatchData::kTypeSingleRally && mode <= ONLINE::MatchData::kTypeSuperSpecialStage &&
        !(raced == 0 && stages == 1)) {
        info.StageNumOf.SetFromName("PROGRESS_FRACTION", 0);
        info.StageNumOf.SetParamInt(u"num", raced + 1);
        info.StageNumOf.SetParamInt(u"total", stages);
    } else {
        // Overwrites the text, so a reused info does not keep an earlier match's fraction.
        info.StageNumOf.SetFromName("EMPTY_STRING", 0);
    }
    info.RaceInfo = match.GetInt("raceinfo");
    info.MatchStatus.SetFromName(match.IsInProgress() ? "OL_MATCH_INRACE" : "OL_MATCH_INLOBBY", 0);
    info.ValidInfo = true;
}

bool MatchInfo::FillFromSearchResult(DataView::OLMatchInfo& info, ONLINE::SearchManagerBase& search, int32_t row)
{
    ONLINE::MatchData match;
    // The row is checked against the bounds before it is read. On failure just ValidInfo changes;
    // the other fields keep their former values.
    if (row < 0 || uint32_t(row) >= search.GetResultCount() || !search.ReadResultInto(uint32_t(row), match)) {
        info.ValidInfo = false;
        return false;
    }
    Fill(info, match);
    return true;
}
