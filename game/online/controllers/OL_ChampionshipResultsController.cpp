/*
 * Fills the championship standings as they are after one event, publishes them and starts the
 * count-down, all in the longer constructor. When the base's timer runs out or "CONFIRM" arrives,
 * the base calls the Proceed override here, which picks the label from the same standings.
 */
#include "game/online/controllers/OL_ChampionshipResultsController.h"

#include "game/online/controllers/OLStandingsFiller.h"
#include "game/online/session/OLMatchSource.h"
#include "libs/onlinelib/OnlineSessionBase.h"

ZUN_METADATA_DEFINE(OL_ChampionshipResultsController, "OL_ChampionshipResultsController")
{
    using C = OL_ChampionshipResultsController;
    c.NoInstancer();
    c.Member("Standings", &C::m_Standings);
}

OL_ChampionshipResultsController::OL_ChampionshipResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
          IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : OL_ChampionshipResultsController(page, registry, labelTarget, owner, OLMatchSource::Current(), OLMatchSource::CurrentSession())
{
}

OL_ChampionshipResultsController::OL_ChampionshipResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
          IFSMTransitionHandler* labelTarget, CMacroController* owner, const DataViewFiller::OLMatch& match,
          ONLINE::OnlineSessionBase* session)
    : OL_BaseResultsController(page, registry, labelTarget, owner)
{
    OLStandingsFiller::FillChampionship(m_Standings, match, false);
    // Publishing follows the fill, so a reader of the published controller finds the rows
    // complete.
    m_published.Publish(registry, this);
    (void)session;
    StartProceedTimer(GetConfiguredSeconds(kTimeoutChampionship));
}

OL_ChampionshipResultsController::~OL_ChampionshipResultsController() = default;

void OL_ChampionshipResultsController::Proceed()
{
    const DataView::OLChampionshipStandings& s = m_Standings;
    // CurrentEvent counts from zero: with EventsCount 3, event 2 gives 3 == 3 and fires
    // "FINAL_CHAMP_RESULTS", while event 1 gives 2 and fires "PROCEED".
    FireLabel(s.EventsCount == s.CurrentEvent + 1 ? "FINAL_CHAMP_RESULTS" : kProceedLabel);
}
