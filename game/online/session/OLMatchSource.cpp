/*
 * Turns an online session's match attributes into the view the result pages read, and collects the
 * rows of the current race. Of resolves the track, rally and category from the 32-bit hashes in
 * the attributes, and Current does this for the manager's session. CurrentRaceRows asks the series
 * first and falls back on the results registered through SetRaceResults. The view keeps a pointer
 * to the session's attributes, so it must not outlive the session.
 */
#include "game/online/session/OLMatchSource.h"

#include "game/gamedata/online/OLChampionship.h"
#include "game/gamedata/online/OLSingleStageItemResult.h"
#include "game/gamedata/results/EventResult.h"
#include "game/online/session/OnlineSession.h"
#include "libs/db/Queries.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/onlinelib/OnlineManager.h"

DataViewFiller::OLMatch OLMatchSource::Of(ONLINE::OnlineSessionBase* session)
{
    DataViewFiller::OLMatch match;
    if (!session) return match;
    const ONLINE::MatchData& attributes = session->GetMatchData();
    match.mode = attributes.m_iMatchType;
    match.series = ONLINE::CXR_OnlineSession::ChampionshipOf(session);
    match.track = DB::FindTrackByHash32(uint32_t(attributes.GetInt("track")), false);
    match.rally = DB::FindRallyByHash32(uint32_t(attributes.GetInt("rally")), false);
    match.category = DB::FindCategoryByHash32(uint32_t(attributes.GetInt("category")), true);
    match.attributes = &attributes;
    return match;
}

ONLINE::OnlineSessionBase* OLMatchSource::CurrentSession()
{
    const ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance();
    return manager ? manager->GetSession() : nullptr;
}

DataViewFiller::OLMatch OLMatchSource::Current() { return Of(CurrentSession()); }

size_t OLMatchSource::CurrentRaceRows(const DataViewFiller::OLMatch& match,
                                      const GameData::OLSingleStageItemResult** rows, size_t room)
{
    const GameData::OLChampionship* series = match.series;
    const int32_t race = series ? series->GetCurrentRaceIndex() : -1;
    const GameData::OLChampionship::RaceBlock* block = race >= 0 ? series->GetRace(uint32_t(race)) : nullptr;
    size_t n = 0;
    // A block with rows settles it, even when room cuts it short: 20 rows with room for 16 give
    // 16.
    if (block && block->m_uiCount > 0) {
        for (uint32_t i = 0; i < block->m_uiCount && n < room; ++i) rows[n++] = &block->m_aRows[i];
        return n;
    }
    const GameData::EventResult* results = s_pRaceResults;
    for (uint32_t i = 0; results && i < results->GetCount() && n < room; ++i) {
        const GameData::ItemResults* item = results->GetResult(i);
        // Items of another type are skipped without using up room, and this type check is what
        // makes the static_cast valid.
        if (item && item->GetTypeDescriptor()->GetId() == GameData::kOLSingleStageItemResultType.GetId())
            rows[n++] = static_cast<const GameData::OLSingleStageItemResult*>(item);
    }
    return n;
}

const GameData::EventResult* OLMatchSource::s_pRaceResults = nullptr;
