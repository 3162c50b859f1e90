/*
 * Fills the rally's standings once, while the page is built, publishes them and starts the
 * configured count-down. Proceed later reads those same standings to choose the page that follows.
 */
#include "game/online/controllers/OL_RallyResultsController.h"

#include "game/online/controllers/OLStandingsFiller.h"
#include "game/online/session/OLMatchSource.h"
#include "libs/onlinelib/OnlineSessionBase.h"

ZUN_METADATA_DEFINE(OL_RallyResultsController, "OL_RallyResultsController")
{
    using C = OL_RallyResultsController;
    c.NoInstancer();
    c.Member("Standings", &C::m_Standings);
}

OL_RallyResultsController::OL_RallyResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
          IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : OL_RallyResultsController(page, registry, labelTarget, owner, OLMatchSource::Current(), OLMatchSource::CurrentSession())
{
}

OL_RallyResultsController::OL_RallyResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
          IFSMTransitionHandler* labelTarget, CMacroController* owner, const DataViewFiller::OLMatch& match,
          ONLINE::OnlineSessionBase* session)
    : OL_BaseResultsController(page, registry, labelTarget, owner)
{
    // The standings are filled ahead of the timer because Proceed decides from their event
    // numbers.
    OLStandingsFiller::FillRally(m_Standings, match, false);
    m_published.Publish(registry, this);
    (void)session;
    StartProceedTimer(GetConfiguredSeconds(kTimeoutRally));
}

OL_RallyResultsController::~OL_RallyResultsController() = default;

void OL_RallyResultsController::Proceed()
{
    const DataView::OLRallyStandings& s = m_Standings;
    // CurrentEvent counts from 0: in a rally of 5 events the last stage has CurrentEvent 4, and 5
    // == 4 + 1 selects the final results; at 3 the ordinary label is fired.
    FireLabel(s.EventsCount == s.CurrentEvent + 1 ? "FINAL_RALLY_RESULTS" : kProceedLabel);
}
