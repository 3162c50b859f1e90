#include "game/online/controllers/MatchInfo.h"

#include "game/menu/controllers/DataViewFiller.h"
#include "libs/db/SpecialIds.h"
#include "libs/db/StageRecords.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/onlinelib/SearchManagerBase.h"

void MatchInfo::Fill(DataView::OLMatchInfo& info, const ONLINE::MatchData& match)
{
    info.Damages = match.GetInt("damage");
    info.SelPolicy = match.GetInt("policy");
    // The names follow the search rows' rule; the picture goes with the rally found.
    const DB::Rally* rally = DataViewFiller::FillOLMatchPlaceNames(info.RallyName, info.StageName, match);
    if (!rally)
        info.RallyPicture = kNotSelectedPicture;
    else if (rally->GetId() == DB::kNoDlcRallyId)
        info.RallyPicture = kNotInstalledPicture;
    else
        info.RallyPicture = rally->m_szOLIcon.c_str();
    const int32_t mode = match.m_iMatchType;
    const int32_t raced = match.GetInt("champstatus");
    const int32_t stages = match.GetInt("numstages");
    if (mode >= ONLINE::MatchData::kTypeSingleRally && mode <= ONLINE::MatchData::kTypeSuperSpecialStage &&
        !(raced == 0 && stages == 1)) {
        info.StageNumOf.SetFromName("PROGRESS_FRACTION", 0);
        info.StageNumOf.SetParamInt(u"num", raced + 1);
        info.StageNumOf.SetParamInt(u"total", stages);
    } else {
        info.StageNumOf.SetFromName("EMPTY_STRING", 0);
    }
    info.RaceInfo = match.GetInt("raceinfo");
    info.MatchStatus.SetFromName(match.IsInProgress() ? "OL_MATCH_INRACE" : "OL_MATCH_INLOBBY", 0);
    info.ValidInfo = true;
}

bool MatchInfo::FillFromSearchResult(DataView::OLMatchInfo& info, ONLINE::SearchManagerBase& search, int32_t row)
{
    ONLINE::MatchData match;
    if (row < 0 || uint32_t(row) >= search.GetResultCount() || !search.ReadResultInto(uint32_t(row), match)) {
        info.ValidInfo = false;
        return false;
    }
    Fill(info, match);
    return true;
}
