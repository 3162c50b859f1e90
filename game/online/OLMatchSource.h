// What the online result pages read of the current match: its mode, its series, the stage,
// rally and category its attributes name, and the attributes themselves.
#pragma once
#include "game/menu/controllers/DataViewFiller.h"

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
    // The current race's results in finishing order and their count (16 at most); none
    // before the series holds a race.
    static size_t CurrentRaceRows(const DataViewFiller::OLMatch& match,
                                  const GameData::OLSingleStageItemResult** rows, size_t room);
};
