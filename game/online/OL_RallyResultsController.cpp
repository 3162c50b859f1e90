/*
 * Publishes the controller with its standings still unfilled, then fills them when the page is
 * activated, so the rows show the match as it is at that moment and not at construction.
 */
#include "game/online/OL_RallyResultsController.h"

#include "game/online/OLMatchSource.h"

ZUN_METADATA_DEFINE(OL_RallyResultsController, "OL_RallyResultsController")
{
    using C = OL_RallyResultsController;
    c.NoInstancer();
    c.Member("Standings", &C::m_Standings);
}

OL_RallyResultsController::OL_RallyResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                     IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : OL_BaseResultsController(page, registry, labelTarget, owner)
{
    m_published.Publish(registry, this);
}

OL_RallyResultsController::~OL_RallyResultsController() = default;

void OL_RallyResultsController::OnActivate()
{
    // The match is fetched anew here and not stored, so a later activation takes up whatever match
    // is current then.
    DataViewFiller::FillOLRallyStandings(m_Standings, OLMatchSource::Current(), false);
}
