/*
 * Fills the rally's standings once, in the constructor, and from then on only moves a stage
 * selection over that data. Left and right events check the ends of the range and go through
 * Select, which sets index and logo together before it refreshes the page.
 */
#include "game/menu/controllers/RallyOverviewController.h"

#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/menu/controllers/ControllerFrame.h"

ZUN_METADATA_DEFINE(RallyOverviewController, "RallyOverviewController")
{
    c.Member("Standings", &RallyOverviewController::m_Standings);
}

RallyOverviewController::RallyOverviewController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                 IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    const IInRaceResults* results = FrontEnd::GetModule<IInRaceResults>(*this);
    // Both modules are needed; with either absent the standings keep their initial values and the
    // controller is still published.
    if (choices && results)
        m_filler.FillRallyStandingsOverview(m_Standings, *results, choices->GetCurrentRosterKey(), *choices);
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
}

void RallyOverviewController::Select(int32_t stage)
{
    m_Standings.SelectedStage = stage;
    const auto& stages = m_Standings.CurrentRally.Stages.Stage;
    // The cast makes a negative stage a huge number, so it fails the bound check like one past the
    // end and gives no logo.
    m_Standings.CurrentStageLogo = size_t(stage) < stages.Count() ? stages[size_t(stage)].Icon : nullptr;
    FrontEnd::RefreshPage(*this);
}

void RallyOverviewController::HandleEvent(const char* name, const ZUN::GVariant&)
{
    if (FrontEnd::EventIs(name, "SELECT_STAGE_LEFT")) {
        if (m_Standings.SelectedStage > 0) Select(m_Standings.SelectedStage - 1);
    } else if (FrontEnd::EventIs(name, "SELECT_STAGE_RIGHT")) {
        // With 5 stages the last index is 4; with none the bound is -1, so index 0 stays put.
        if (m_Standings.SelectedStage < m_Standings.StageCount - 1) Select(m_Standings.SelectedStage + 1);
    } else if (FrontEnd::EventIs(name, "BACK")) {
        FrontEnd::FireLabel(*this, "BACK");
    }
}
