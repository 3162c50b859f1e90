/*
 * Keeps the standings shown after a championship race and makes them reachable through the
 * metadata registry. The constructor publishes the tables before they are filled; activation then
 * fills them from the online match.
 */
#include "game/online/OL_ChampionshipResultsController.h"

#include "game/online/OLMatchSource.h"

ZUN_METADATA_DEFINE(OL_ChampionshipResultsController, "OL_ChampionshipResultsController")
{
    using C = OL_ChampionshipResultsController;
    c.NoInstancer();
    c.Member("Standings", &C::m_Standings);
}

OL_ChampionshipResultsController::OL_ChampionshipResultsController(Widgets::View* page,
                                                                   ZUN::CXR_MetadataRegistryContext* registry,
                                                                   IFSMTransitionHandler* labelTarget,
                                                                   CMacroController* owner)
    : OL_BaseResultsController(page, registry, labelTarget, owner)
{
    m_published.Publish(registry, this);
}

OL_ChampionshipResultsController::~OL_ChampionshipResultsController() = default;

void OL_ChampionshipResultsController::OnActivate()
{
    // The match source is asked for at each activation and not kept, so a page activated again
    // after another race reads the match current by then.
    DataViewFiller::FillOLChampionshipStandings(m_Standings, OLMatchSource::Current(), false);
}
