/*
 * Binds the final standings to the page: the metadata offers the field as "Standings", and the
 * constructor publishes the controller to the registry in its body, when the base and the members
 * are already built.
 */
#include "game/online/OL_RallyFinalResultsController.h"

ZUN_METADATA_DEFINE(OL_RallyFinalResultsController, "OL_RallyFinalResultsController")
{
    using C = OL_RallyFinalResultsController;
    c.NoInstancer();
    c.Member("Standings", &C::m_Standings);
}

OL_RallyFinalResultsController::OL_RallyFinalResultsController(Widgets::View* page,
                                                               ZUN::CXR_MetadataRegistryContext* registry,
                                                               IFSMTransitionHandler* labelTarget,
                                                               CMacroController* owner)
    : OL_BaseResultsController(page, registry, labelTarget, owner)
{
    m_published.Publish(registry, this);
}

OL_RallyFinalResultsController::~OL_RallyFinalResultsController() = default;
