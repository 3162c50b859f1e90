/*
 * Keeps an overview of one rally stage at a time and refills it from the match of the session held
 * by the listener. Page events move the selection, and session notices refill the stage already
 * selected; both paths end in RefreshPage, which has the view read the published values again.
 * Activation must fill twice, since the stage to open on is itself a result of the first fill.
 */
#include "game/online/controllers/OL_RallyStandingsController.h"

#include <cstring>

#include "game/flow/machine/MacroController.h"
#include "game/online/controllers/OLStandingsFiller.h"
#include "game/online/session/OLMatchSource.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/widget/View.h"

int32_t OL_RallyStandingsController::s_iRefillsHeard = 0;

ZUN_METADATA_DEFINE(OL_RallyStandingsController, "OL_RallyStandingsController")
{
    c.NoInstancer();
    c.Member("Standings", &OL_RallyStandingsController::m_Standings);
    c.Member("DoRefresh", &OL_RallyStandingsController::m_bDoRefresh);
}

OL_RallyStandingsController::OL_RallyStandingsController(Widgets::View* page,
                                                         ZUN::CXR_MetadataRegistryContext* registry,
                                                         IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : OL_RallyStandingsController(page, registry, labelTarget, owner, OLMatchSource::CurrentSession())
{
}

// The listener's callback captures this and fills m_Standings. As m_listener is the last member
// declared, it is constructed after the standings and destroyed before them.
OL_RallyStandingsController::OL_RallyStandingsController(Widgets::View* page,
                                                         ZUN::CXR_MetadataRegistryContext* registry,
                                                         IFSMTransitionHandler* labelTarget, CMacroController* owner,
                                                         ONLINE::OnlineSessionBase* session)
    : ViewController(page, registry, labelTarget, owner),
      m_listener(session,
                 {ONLINE::OnlineSessionBase::kEventPlayerJoined, ONLINE::OnlineSessionBase::kEventPlayerLeft,
                  ONLINE::OnlineSessionBase::kEventMatchDataChanged},
                 &s_iRefillsHeard, [this] { Refill(); })
{
    m_published.Publish(registry, this);
}

bool OL_RallyStandingsController::SelectStage(int32_t stage)
{
    // Refused before anything is written, so a wrong index leaves the selection and the filled
    // stage as they were. With 4 stages, 0 to 3 are taken and 4 is not.
    if (stage < 0 || stage >= m_Standings.StagesCount) return false;
    m_Standings.SelectedStage = stage;
    OLStandingsFiller::FillRallyOverview(m_Standings, stage, OLMatchSource::Of(m_listener.GetSession()));
    // Only the flag is set here; the redraw is left to the caller, as HandleEvent does after a
    // successful move.
    m_bDoRefresh = true;
    return true;
}

void OL_RallyStandingsController::OnActivate()
{
    const DataViewFiller::OLMatch match = OLMatchSource::Of(m_listener.GetSession());
    // The call with -1 is there for LastRacedStage, which the next call passes as the stage to
    // show. Swapping or dropping it would open the page on an outdated stage number.
    OLStandingsFiller::FillRallyOverview(m_Standings, -1, match);
    OLStandingsFiller::FillRallyOverview(m_Standings, m_Standings.LastRacedStage, match);
    // The page draws the stage filled.
    m_bDoRefresh = true;
}

void OL_RallyStandingsController::Refill()
{
    // The stage shown stays selected; its results, the stages run and the rally's name are
    // read again.
    OLStandingsFiller::FillRallyOverview(m_Standings, m_Standings.SelectedStage,
                                         OLMatchSource::Of(m_listener.GetSession()));
    m_bDoRefresh = true;
    RefreshPage();
}

void OL_RallyStandingsController::RefreshPage()
{
    // Counts requests, so it also rises when there is no view to redraw.
    ++m_iRefreshes;
    if (Widgets::View* page = GetPage()) page->ReceiveData(GetRegistry());
}

void OL_RallyStandingsController::HandleEvent(const char* name, const ZUN::GVariant&)
{
    if (!name) return;
    const int32_t selected = m_Standings.SelectedStage;
    if (std::strcmp(name, "SELECT_STAGE_LEFT") == 0) {
        if (selected > 0 && SelectStage(selected - 1)) RefreshPage();
    } else if (std::strcmp(name, "SELECT_STAGE_RIGHT") == 0) {
        // On the last of 4 stages, 3 < 3 fails and the event changes nothing: the selection does
        // not wrap round.
        if (selected < m_Standings.StagesCount - 1 && SelectStage(selected + 1)) RefreshPage();
    }
    // The page's back returns to the lobby.
    if (std::strcmp(name, "BACK") == 0) FireLabel("BACK");
    // The owner's page sequence hears every event of the page.
    if (CMacroController* owner = GetOwner())
        if (IModule* module = owner->GetModule(ZUN::kIViewSequenceModuleTypeDescriptor))
            static_cast<ISequenceModule*>(module)->OnSequenceEvent(ZUN::CObjectId(name));
}
