#include "game/online/OL_ChampionshipStandingsController.h"

#include "game/online/OLMatchSource.h"
#include "game/online/OLStandingsFiller.h"

ZUN_METADATA_DEFINE(OL_ChampionshipStandingsController, "OL_ChampionshipStandingsController")
{
    using C = OL_ChampionshipStandingsController;
    c.NoInstancer();
    c.Member("Standings", &C::m_Standings);
}

OL_ChampionshipStandingsController::OL_ChampionshipStandingsController(Widgets::View* page,
                                                                       ZUN::CXR_MetadataRegistryContext* registry,
                                                                       IFSMTransitionHandler* labelTarget,
                                                                       CMacroController* owner)
    : ViewController(page, registry, labelTarget, owner)
{
    m_published.Publish(registry, this);
}

OL_ChampionshipStandingsController::~OL_ChampionshipStandingsController() = default;

void OL_ChampionshipStandingsController::OnActivate()
{
    OLStandingsFiller::FillChampionshipOverview(m_Standings, OLMatchSource::Current());
}
