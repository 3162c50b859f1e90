/*
 * Fills the championship standings with the final flag set, publishes them, and counts down to the
 * inherited Proceed, which fires "PROCEED". All the work happens once, in the longer constructor;
 * the shorter one only supplies the current match and session.
 */
#include "game/online/controllers/OL_ChampionshipFinalResultsController.h"

#include "game/online/controllers/OLStandingsFiller.h"
#include "game/online/session/OLMatchSource.h"
#include "game/overprints/OverprintVisibility.h"
#include "libs/onlinelib/OnlineSessionBase.h"

ZUN_METADATA_DEFINE(OL_ChampionshipFinalResultsController, "OL_ChampionshipFinalResultsController")
{
    using C = OL_ChampionshipFinalResultsController;
    c.NoInstancer();
    // "Standings" is the name under which the rows are registered, so renaming it also affects
    // whatever looks the member up by that name.
    c.Member("Standings", &C::m_Standings);
}

OL_ChampionshipFinalResultsController::OL_ChampionshipFinalResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
          IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : OL_ChampionshipFinalResultsController(page, registry, labelTarget, owner, OLMatchSource::Current(), OLMatchSource::CurrentSession())
{
}

OL_ChampionshipFinalResultsController::OL_ChampionshipFinalResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
          IFSMTransitionHandler* labelTarget, CMacroController* owner, const DataViewFiller::OLMatch& match,
          ONLINE::OnlineSessionBase* session)
    : OL_BaseResultsController(page, registry, labelTarget, owner)
{
    // Filled before Publish, so the published controller never shows empty standings.
    OLStandingsFiller::FillChampionship(m_Standings, match, true);
    m_published.Publish(registry, this);
    // The race's pages are over: one online page fewer shown over it.
    Overprints::IncrementOnlineModalCount(false);
    // Without a session no count-down starts, and the page stays until an event such as "CONFIRM"
    // moves it on.
    if (session) StartProceedTimer(GetConfiguredSeconds(kTimeoutFinalChampionship));
}

OL_ChampionshipFinalResultsController::~OL_ChampionshipFinalResultsController() = default;
