/*
 * Offers a match description and the race information switch to the page under the names "Info"
 * and "ShowRaceInfo". The constructor publishes the controller last, after both fields have their
 * starting values.
 */
#include "game/online/OL_SearchResultInfoController.h"

ZUN_METADATA_DEFINE(OL_SearchResultInfoController, "OL_SearchResultInfoController")
{
    using C = OL_SearchResultInfoController;
    c.NoInstancer();
    c.Member("Info", &C::m_Info);
    c.Member("ShowRaceInfo", &C::m_bShowRaceInfo);
}

OL_SearchResultInfoController::OL_SearchResultInfoController(Widgets::View* page,
                                                             ZUN::CXR_MetadataRegistryContext* registry,
                                                             IFSMTransitionHandler* labelTarget,
                                                             CMacroController* owner)
    : ViewController(page, registry, labelTarget, owner)
{
    m_published.Publish(registry, this);
}

OL_SearchResultInfoController::~OL_SearchResultInfoController() = default;
