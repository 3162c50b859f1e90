#include "game/online/OL_SpecialStageResultsController.h"

#include "game/online/OLMatchSource.h"
#include "game/gamedata/online/OLChampionship.h"
#include "game/gamedata/online/OLSingleStageItemResult.h"
#include "libs/db/StageRecords.h"

ZUN_METADATA_DEFINE(OL_SpecialStageResultsController, "OL_SpecialStageResultsController")
{
    using C = OL_SpecialStageResultsController;
    c.NoInstancer();
    c.Member("Standings", &C::m_Standings);
    c.NestedMember("CanProceed", &C::m_proceed, &ResultsProceedState::m_bCanProceed);
    c.NestedMember("CanRematch", &C::m_proceed, &ResultsProceedState::m_bCanRematch);
    c.Member("P1Logo", &C::m_szP1Logo);
    c.Member("P2Logo", &C::m_szP2Logo);
    c.Member("P1Pts", &C::m_iP1Pts);
    c.Member("P2Pts", &C::m_iP2Pts);
    c.Member("ShowScores2P", &C::m_bShowScores2P);
    c.Member("CountdownVisible", &C::m_bCountdownVisible);
    c.Member("CountdownTimer", &C::m_iCountdownTimer);
    c.Member("ShowSectorButton", &C::m_bShowSectorButton);
    c.Member("IsPowerStage", &C::m_bIsPowerStage);
}

OL_SpecialStageResultsController::OL_SpecialStageResultsController(Widgets::View* page,
                                                                   ZUN::CXR_MetadataRegistryContext* registry,
                                                                   IFSMTransitionHandler* labelTarget,
                                                                   CMacroController* owner)
    : OL_BaseResultsController(page, registry, labelTarget, owner)
{
    m_published.Publish(registry, this);
}

OL_SpecialStageResultsController::~OL_SpecialStageResultsController() = default;

void OL_SpecialStageResultsController::OnActivate()
{
    const DataViewFiller::OLMatch match = OLMatchSource::Current();
    const GameData::OLSingleStageItemResult* rows[GameData::OLChampionship::kMaxRows];
    const size_t count = OLMatchSource::CurrentRaceRows(match, rows, GameData::OLChampionship::kMaxRows);
    m_bIsPowerStage = match.series && match.category && match.series->IsPowerStageRace(match.category->GetId());
    DataViewFiller::FillOLSpecialStageStandings(m_Standings, rows, count, match, m_bIsPowerStage);
}
