#include "game/online/controllers/OLStandingsFiller.h"

void OLStandingsFiller::FillSpecialStage(DataView::OLSpecialStageStandings& standings,
                                         const GameData::OLSingleStageItemResult* const* rows, size_t count,
                                         const Match& match, bool powerStage)
{
    DataViewFiller::FillOLSpecialStageStandings(standings, rows, count, match, powerStage);
}

void OLStandingsFiller::FillRally(DataView::OLRallyStandings& standings, const Match& match, bool finalPage)
{
    DataViewFiller::FillOLRallyStandings(standings, match, finalPage);
}

void OLStandingsFiller::FillChampionship(DataView::OLChampionshipStandings& standings, const Match& match,
                                         bool finalPage)
{
    DataViewFiller::FillOLChampionshipStandings(standings, match, finalPage);
}

void OLStandingsFiller::FillRallyOverview(DataView::OLRallyStandingsOverview& overview, int32_t selected,
                                          const Match& match)
{
    DataViewFiller::FillOLRallyStandingsOverview(overview, selected, match);
}

void OLStandingsFiller::FillChampionshipOverview(DataView::OLChampionshipStandingsOverview& overview,
                                                 const Match& match)
{
    DataViewFiller::FillOLChampionshipStandingsOverview(overview, match);
}

void OLStandingsFiller::FillSectors(DataView::OLSectorsStandings& standings,
                                    const DataViewFiller::OLCompetitor* competitors, size_t count,
                                    int32_t totalsSector, const Match& match)
{
    DataViewFiller::FillOLSectorsHeader(standings, match);
    DataViewFiller::FillOLSectorsStandings(standings, competitors, count, totalsSector);
}
