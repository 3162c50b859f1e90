/*
 * Collects the inputs of the standings page from the flow modules and lets DataViewFiller turn
 * them into the records the page binds to. The constructor settles the power-stage flag, fills the
 * records and publishes the controller last, so a page that finds it by name sees finished data.
 * The stage time and the table are filled independently, and a missing module costs only the part
 * that needs it.
 */
#include "game/menu/controllers/ChampionshipStandingsController.h"

#include "game/career/CareerModuleTypes.h"
#include "game/career/ICareerProgram.h"
#include "game/flow/machine/IEndRacePageHost.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/GameStatsModule.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/menu/controllers/ControllerFrame.h"

ZUN_METADATA_DEFINE(ChampionshipStandingsController, "ChampionshipStandingsController")
{
    c.Member("EnableRestart", &ChampionshipStandingsController::m_bEnableRestart);
    c.Member("EnableReplay", &ChampionshipStandingsController::m_bEnableReplay);
    c.Member("Standings", &ChampionshipStandingsController::m_Standings);
    c.Member("StageTime", &ChampionshipStandingsController::m_StageTime);
    c.Member("HasCurrRallyAPowerStage", &ChampionshipStandingsController::m_bHasCurrRallyAPowerStage);
}

ChampionshipStandingsController::ChampionshipStandingsController(Widgets::View* page,
                                                                 ZUN::CXR_MetadataRegistryContext* registry,
                                                                 IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    static const ZUN::CObjectId s_power("PowerStageContainer");
    const IInRaceResults* results = FrontEnd::GetModule<IInRaceResults>(*this);
    // Without a results module the flag is false, the same as for a rally that has no power stage.
    m_bHasCurrRallyAPowerStage = results && results->HasContainer(s_power);
    FillStandings();
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
}

void ChampionshipStandingsController::FillStandings()
{
    if (const IGameStatsModule* stats = FrontEnd::GetModule<IGameStatsModule>(*this))
        m_filler.FillStageTimeTexts(m_StageTime, *stats);
    const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    const IInRaceResults* results = FrontEnd::GetModule<IInRaceResults>(*this);
    // The cast gives null when the owner does not implement the end-race host interface, and the
    // table is then filled without an event chain.
    const auto* race = dynamic_cast<const IEndRacePageHost*>(
        FrontEnd::GetCheckedOwner(*this, ZUN::kRaceMacroControllerTypeDescriptor));
    // Player choices and results are both dereferenced here, so both are required; the career
    // module is passed on as found.
    if (choices && results)
        m_filler.FillChampionshipStandings(m_Standings, *results, choices->GetCurrentRosterKey(), *choices,
                                           FrontEnd::GetModule<ICareerProgram>(*this),
                                           race ? race->GetEventChain() : nullptr);
}
