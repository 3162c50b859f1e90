#include "game/online/OL_SectorsResultsController.h"

ZUN_METADATA_DEFINE(OL_SectorsResultsController, "OL_SectorsResultsController")
{
    using C = OL_SectorsResultsController;
    c.NoInstancer();
    c.Member("Standings", &C::m_Standings);
    c.NestedMember("CanProceed", &C::m_proceed, &ResultsProceedState::m_bCanProceed);
    c.NestedMember("CanRematch", &C::m_proceed, &ResultsProceedState::m_bCanRematch);
    c.Member("CountdownVisible", &C::m_bCountdownVisible);
    c.Member("CountdownTimer", &C::m_iCountdownTimer);
    c.Member("IsPowerStage", &C::m_bIsPowerStage);
}

OL_SectorsResultsController::OL_SectorsResultsController(Widgets::View* page,
                                                         ZUN::CXR_MetadataRegistryContext* registry,
                                                         IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : OL_BaseResultsController(page, registry, labelTarget, owner)
{
    m_published.Publish(registry, this);
}

OL_SectorsResultsController::~OL_SectorsResultsController() = default;
