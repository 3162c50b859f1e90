// The one place the online results pages fill their standings from the online match: the
// stage's results, the rally's and the championship's standings (every row, or on the final
// pages the podium and the local player), the sector tables and the two overviews. The
// tables' rules live with the game's record fillers; this is the online pages' door to them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/dataviews/OnlineRecords.h"
#include "game/menu/controllers/DataViewFiller.h"

class OLStandingsFiller {
public:
    using Match = DataViewFiller::OLMatch;

    // The stage's rows in the order given, counted from 1 over every row; rows without an
    // outcome are skipped.
    static void FillSpecialStage(DataView::OLSpecialStageStandings& standings,
                                 const GameData::OLSingleStageItemResult* const* rows, size_t count,
                                 const Match& match, bool powerStage);
    // `finalPage`: only places 1 to 3 and the local player's row.
    static void FillRally(DataView::OLRallyStandings& standings, const Match& match, bool finalPage);
    static void FillChampionship(DataView::OLChampionshipStandings& standings, const Match& match, bool finalPage);
    static void FillRallyOverview(DataView::OLRallyStandingsOverview& overview, int32_t selected, const Match& match);
    static void FillChampionshipOverview(DataView::OLChampionshipStandingsOverview& overview, const Match& match);
    // The header, the five sectors' tables and the totals of sector `totalsSector`.
    static void FillSectors(DataView::OLSectorsStandings& standings, const DataViewFiller::OLCompetitor* competitors,
                            size_t count, int32_t totalsSector, const Match& match);
};
