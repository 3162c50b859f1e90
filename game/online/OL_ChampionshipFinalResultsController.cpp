/*
 * Registers the final standings under the name "Standings" and publishes each controller as it is
 * built; activation and the timer's hook are left to the base classes.
 */
#include "game/online/OL_ChampionshipFinalResultsController.h"

ZUN_METADATA_DEFINE(OL_ChampionshipFinalResultsController, "OL_ChampionshipFinalResultsController")
{
    using C = OL_ChampionshipFinalResultsController;
    c.NoInstancer();
    c.Member("Standings", &C::m_Standings);
}

OL_ChampionshipFinalResultsController::OL_ChampionshipFinalResultsController(Widgets::View* page,
                                                                             ZUN::CXR_MetadataRegistryContext* registry,
                                                                             IFSMTransitionHandler* labelTarget,
                                                                             CMacroController* owner)
    : OL_BaseResultsController(page, registry, labelTarget, owner)
{
    // Done in the constructor's body, when the members are already built, so what gets published
    // has its standings in place.
    m_published.Publish(registry, this);
}

OL_ChampionshipFinalResultsController::~OL_ChampionshipFinalResultsController() = default;
