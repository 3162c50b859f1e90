/*
 * Fills the sector standings when the page is activated. The current match supplies the race rows,
 * each row is turned into a competitor record, and the header and the table are then written into
 * the bound standings. The proceed and rematch flags sit in a nested state object but are bound
 * like the page's own fields.
 */
#include "game/online/OL_SectorsResultsController.h"

#include "game/online/OLMatchSource.h"
#include "game/gamedata/online/OLChampionship.h"
#include "game/gamedata/online/OLSingleStageItemResult.h"

ZUN_METADATA_DEFINE(OL_SectorsResultsController, "OL_SectorsResultsController")
{
    using C = OL_SectorsResultsController;
    c.NoInstancer();
    c.Member("Standings", &C::m_Standings);
    // The page sees a flat "CanProceed" although the flag belongs to m_proceed, so code that
    // writes that state changes what the page reads.
    c.NestedMember("CanProceed", &C::m_proceed, &ResultsProceedState::m_bCanProceed);
    c.NestedMember("CanRematch", &C::m_proceed, &ResultsProceedState::m_bCanRematch);
    c.Member("CountdownVisible", &C::m_bCountdownVisible);
    c.Member("CountdownTimer", &C::m_iCountdownTimer);
    c.Member("IsPowerStage", &C::m_bIsPowerStage);
}

OL_SectorsResultsController::OL_SectorsResultsController(Widgets::View* page,
                                                         ZUN::CXR_MetadataRegistryContext* registry,
                                                         IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : OL_BaseResultsController(page, registry, labelTarget, owner)
{
    m_published.Publish(registry, this);
}

OL_SectorsResultsController::~OL_SectorsResultsController() = default;

void OL_SectorsResultsController::OnActivate()
{
    // One copy of the match serves the rows and the header, so both describe the same match.
    const DataViewFiller::OLMatch match = OLMatchSource::Current();
    const GameData::OLSingleStageItemResult* rows[GameData::OLChampionship::kMaxRows];
    // The arrays have kMaxRows places, and that limit goes along with the call; entries from count
    // on are not set and must not be read.
    const size_t count = OLMatchSource::CurrentRaceRows(match, rows, GameData::OLChampionship::kMaxRows);
    DataViewFiller::OLCompetitor competitors[GameData::OLChampionship::kMaxRows];
    for (size_t i = 0; i < count; ++i) competitors[i] = DataViewFiller::OLCompetitorOf(*rows[i]);
    DataViewFiller::FillOLSectorsHeader(m_Standings, match);
    DataViewFiller::FillOLSectorsStandings(m_Standings, competitors, count, DataViewFiller::kOLWholeRace);
}
