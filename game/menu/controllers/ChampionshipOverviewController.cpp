#include "game/menu/controllers/ChampionshipOverviewController.h"

#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/menu/controllers/ChampionshipOverview.h"
#include "game/menu/controllers/ControllerFrame.h"

ZUN_METADATA_DEFINE(ChampionshipOverviewController, "ChampionshipOverviewController")
{
    c.Member("Standings", &ChampionshipOverviewController::m_Standings);
}

ChampionshipOverviewController::ChampionshipOverviewController(Widgets::View* page,
                                                               ZUN::CXR_MetadataRegistryContext* registry,
                                                               IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
}

void ChampionshipOverviewController::HandleEvent(const char* name, const ZUN::GVariant&)
{
    if (FrontEnd::EventIs(name, "BACK")) FrontEnd::FireLabel(*this, "BACK");
}

void ChampionshipOverviewController::FillOverview()
{
    m_Standings.Results.Standing = ZUN::CGrowableArray<DataView::ChampionshipOverviewRow>();
    const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    const IInRaceResults* results = FrontEnd::GetModule<IInRaceResults>(*this);
    if (!choices || !results) return;
    ChampionshipOverview::BuildRows(m_Standings.Results.Standing, *results, choices->GetCurrentRosterKey(), *choices,
                                    nullptr, nullptr);
}
