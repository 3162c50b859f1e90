/*
 * Publishes the match options record to the page and fills it from the online session each time
 * the page is activated.
 */
#include "game/online/OL_MatchOptionsController.h"

#include "game/online/MatchOptions.h"
#include "libs/onlinelib/OnlineManager.h"

ZUN_METADATA_DEFINE(OL_MatchOptionsController, "OL_MatchOptionsController")
{
    using C = OL_MatchOptionsController;
    c.NoInstancer();
    c.Member("Options", &C::m_Options);
}

OL_MatchOptionsController::OL_MatchOptionsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                     IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : ViewController(page, registry, labelTarget, owner)
{
    m_published.Publish(registry, this);
}

OL_MatchOptionsController::~OL_MatchOptionsController() = default;

void OL_MatchOptionsController::OnActivate()
{
    const ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance();
    // Without a manager the call is still made, with a null session, just as when a manager has no
    // session; ReadFromSession decides what the options become.
    MatchOptions::ReadFromSession(m_Options, manager ? manager->GetSession() : nullptr);
}
