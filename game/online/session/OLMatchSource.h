// What the online result pages read of the current match: its mode, its series, the stage,
// rally and category its attributes name, and the attributes themselves.
#pragma once
#include "game/menu/controllers/DataViewFiller.h"

namespace GameData {
class EventResult;
}
namespace ONLINE {
class OnlineSessionBase;
}

class OLMatchSource {
public:
    // The session's match; nothing (an empty match) without a session.
    static DataViewFiller::OLMatch Of(ONLINE::OnlineSessionBase* session);
    // The match of the process's online manager's session.
    static DataViewFiller::OLMatch Current();
    // The process's online manager's session; null without one.
    static ONLINE::OnlineSessionBase* CurrentSession();
    // The current race's results and their count (16 at most): the series' current race
    // once it holds rows, else the race's own results the online game mode keeps (a single
    // stage match never records its race in the series); none without either.
    static size_t CurrentRaceRows(const DataViewFiller::OLMatch& match,
                                  const GameData::OLSingleStageItemResult** rows, size_t room);
    // The online game mode's results of the race it runs (not owned; null: none). Cleared
    // only by the results it set.
    static void SetRaceResults(const GameData::EventResult* results) { s_pRaceResults = results; }
    static void ClearRaceResults(const GameData::EventResult* results)
    {
        if (s_pRaceResults == results) s_pRaceResults = nullptr;
    }
    static const GameData::EventResult* GetRaceResults() { return s_pRaceResults; }

private:
    static const GameData::EventResult* s_pRaceResults;
};
