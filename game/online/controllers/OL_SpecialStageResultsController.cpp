/*
 * Fills the results page of an online stage and acts on the answer to the rematch question.
 * FillStandings filters the rows gathered by the base, settles the flags that depend on the match
 * and passes both to OLStandingsFiller, then keeps a static copy that outlives the page. Update
 * polls the answer held by m_helper and turns it into one page label. The session, manager and
 * series links may be null and are tested before use.
 */
#include "game/online/controllers/OL_SpecialStageResultsController.h"

#include "game/gamedata/online/OLChampionship.h"
#include "game/gamedata/online/OLSingleStageItemResult.h"
#include "game/online/controllers/OLStandingsFiller.h"
#include "game/online/session/OnlineSession.h"
#include "game/overprints/OverprintVisibility.h"
#include "libs/db/StageRecords.h"
#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/onlinelib/RematchTask.h"

ZUN_METADATA_DEFINE(OL_SpecialStageResultsController, "OL_SpecialStageResultsController")
{
    using C = OL_SpecialStageResultsController;
    c.NoInstancer();
    c.Member("Standings", &C::m_Standings);
    c.NestedMember("CanProceed", &C::m_proceed, &ResultsProceedState::m_bCanProceed);
    c.NestedMember("CanRematch", &C::m_proceed, &ResultsProceedState::m_bCanRematch);
    c.Member("P1Logo", &C::m_szP1Logo);
    c.Member("P2Logo", &C::m_szP2Logo);
    c.Member("P1Pts", &C::m_iP1Pts);
    c.Member("P2Pts", &C::m_iP2Pts);
    c.Member("ShowScores2P", &C::m_bShowScores2P);
    c.Member("CountdownVisible", &C::m_bCountdownVisible);
    c.Member("CountdownTimer", &C::m_iCountdownTimer);
    c.Member("ShowSectorButton", &C::m_bShowSectorButton);
    c.Member("IsPowerStage", &C::m_bIsPowerStage);
}

OL_SpecialStageResultsController::OL_SpecialStageResultsController(Widgets::View* page,
                                                                   ZUN::CXR_MetadataRegistryContext* registry,
                                                                   IFSMTransitionHandler* labelTarget,
                                                                   CMacroController* owner)
    : OL_SpecialStageResultsController(page, registry, labelTarget, owner, ProcessLinks())
{
}

OL_SpecialStageResultsController::OL_SpecialStageResultsController(Widgets::View* page,
                                                                   ZUN::CXR_MetadataRegistryContext* registry,
                                                                   IFSMTransitionHandler* labelTarget,
                                                                   CMacroController* owner, Links links)
    : OL_RaceResultsControllerBase(page, registry, labelTarget, owner, std::move(links))
{
    ++s_iOpened;
    // Called from this body, not from the base constructor, where a virtual call could not yet
    // reach this class's FillStandings and m_Standings would not exist.
    OpenPage();
    m_published.Publish(registry, this);
    // Without a label target the button keeps its default, hidden; a match with no track hides it
    // too.
    if (labelTarget) m_bShowSectorButton = m_links.match.track && !m_links.match.track->m_bIsSuperSingleStage;
}

int32_t OL_SpecialStageResultsController::s_iOpened = 0;
DataView::OLBaseResultRowList OL_SpecialStageResultsController::s_LastShown;

OL_SpecialStageResultsController::~OL_SpecialStageResultsController()
{
    if (m_links.session) m_links.session->RemoveTask(ONLINE::RematchTask::kKey);
}

void OL_SpecialStageResultsController::FillStandings()
{
    const size_t count = CollectRows();
    const GameData::OLSingleStageItemResult* shown[kMaxRows] = {};
    size_t shownCount = 0;
    for (size_t i = 0; i < count; ++i) {
        const GameData::OLSingleStageItemResult* row = m_apRows[i];
        // While the race runs, a player still driving is left out: of two finished, one
        // disconnected and one driving, three rows show, and all four once the race is over. The
        // collected order is kept.
        if (m_bRaceOver || row->IsFinished() || row->GetPlayer().m_bDisconnected) shown[shownCount++] = row;
    }
    const DataViewFiller::OLMatch& match = m_links.match;
    // Reset first, so that a fill whose match fails the test below does not keep the earlier
    // answer.
    m_bIsPowerStage = false;
    if (match.mode == ResultsProceedHelper::kModeRally && match.series && match.category)
        m_bIsPowerStage = match.series->IsPowerStageRace(match.category->GetId());
    // The race's stored results are on the page now: changed results no longer hold back the
    // rematch of a head-to-head event.
    if (match.mode == ResultsProceedHelper::kModeSuperSpecialStage && m_links.series)
        m_links.series->SetResultsChanged(false);
    // Comes after the changed mark is cleared, since that mark holds the rematch back.
    m_helper.UpdateRematch(ProceedMatch());
    // One race hides the scores, two show them; other modes leave the flag as it was.
    if (match.mode == ResultsProceedHelper::kModeSuperSpecialStage && match.series)
        m_bShowScores2P = match.series->GetRaceCount() > 1;
    OLStandingsFiller::FillSpecialStage(m_Standings, shown, shownCount, match, m_bIsPowerStage);
    s_LastShown = m_Standings.Results;
}

void OL_SpecialStageResultsController::Update(float dt)
{
    OL_RaceResultsControllerBase::Update(dt);
    AsyncMessageResponse& answer = m_helper.GetRematchAnswer();
    const ZUN::CObjectId id = answer.GetResponseId();
    const bool yes = id == ZUN::CObjectId("YES");
    // Any other id, the empty one included, means there is nothing to act on yet.
    if (!yes && id != ZUN::CObjectId("NO")) return;
    // Emptied so that the next update does not fire the label again; the id was copied above.
    answer.SetResponse(ZUN::CObjectId(), ZUN::GVariant());
    const bool hosts = m_links.session && m_links.session->IsHost() && m_links.manager &&
                       m_links.manager->GetLobbyRoute() == kHostedRoute;
    // "NO" from a hosting player still proceeds; from anyone else it leaves the race.
    FireLabel(yes || hosts ? kProceedLabel : kLeaveRaceLabel);
    Overprints::IncrementOnlineModalCount(false);
}
