/*
 * Shows the session's rally or stage vote, marks the winner and returns to the lobby once the
 * voting is finished. Session notifications reach OnNotify, which rebuilds the option lists and
 * refreshes the page; a decided vote also raises a flag that the next Update uses to move the
 * voting on or start the exit delay. Choices and winner are row numbers, so the lists must keep
 * the order of the vote's options. StartVote and ShowVoteWinner set the same state directly,
 * without the session.
 */
#include "game/online/controllers/OL_VotingController.h"

#include "game/menu/controllers/DataViewFiller.h"
#include "game/online/session/OLMatchSource.h"
#include "game/online/session/OnlineSession.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/VotingTask.h"
#include "platform/engine/String.h"

ZUN_METADATA_DEFINE(OL_VotingController, "VotingController")
{
    using C = OL_VotingController;
    c.NoInstancer();
    c.Member("CurrentStage", &C::m_iCurrentStage);
    c.Member("CurrentRally", &C::m_iCurrentRally);
    c.Member("Winner", &C::m_uiWinner);
    c.Member("VotingSession", &C::m_iVotingSession);
    c.Member("TriggerVoting", &C::m_bTriggerVoting);
    c.Member("TriggerExit", &C::m_bTriggerExit);
    c.Member("ShowWinner", &C::m_bShowWinner);
    c.Member("ShowTimer", &C::m_bShowTimer);
    c.Member("IsKm", &C::m_bIsKm);
    c.Member("Stages", &C::m_Stages);
    c.Member("Rallies", &C::m_Rallies);
}

OL_VotingController::OL_VotingController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                         IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : OL_VotingController(page, registry, labelTarget, owner, dynamic_cast<ONLINE::CXR_OnlineSession*>(OLMatchSource::CurrentSession()))
{
}

OL_VotingController::OL_VotingController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                         IFSMTransitionHandler* labelTarget, CMacroController* owner,
                                         ONLINE::CXR_OnlineSession* session)
    : ViewController(page, registry, labelTarget, owner), m_pSession(session)
{
    m_iVotingSession = m_pSession ? m_pSession->GetVotingManager().GetCurrentKind() : 1;
    // If the session refuses the observer it is dropped, and the page behaves as if there were
    // none; the destructor then has nothing to remove.
    if (m_pSession && !m_pSession->AddObserver(this)) m_pSession = nullptr;
    m_published.Publish(registry, this);
}

OL_VotingController::~OL_VotingController()
{
    if (m_pSession) m_pSession->RemoveObserver(this);
}

void OL_VotingController::Refresh() { SendEvent(kRefreshEvent, ZUN::GVariant(), ZUN::CObjectId()); }

void OL_VotingController::Rebuild()
{
    // Emptied before the tests below, so that a missing session or vote leaves empty lists rather
    // than the last vote's options.
    m_Stages.Stage.Clear();
    m_Rallies.Rally.Clear();
    if (!m_pSession) return;
    // Read again each time, as the session may have gone from the rally vote to the stage vote; it
    // decides which list is filled.
    m_iVotingSession = m_pSession->GetVotingManager().GetCurrentKind();
    const ONLINE::VotingTask* vote = m_pSession->GetCurrentVote();
    if (!vote) return;
    const DataViewFiller filler;
    // An option whose record is not found still adds a blank row. With three options and the
    // second unknown, winner 2 still points at the third.
    for (int32_t option : vote->GetOptions()) {
        if (m_iVotingSession == ONLINE::VotingTask::kKeyRallyVote) {
            DataView::Rally rally;
            if (const DB::Rally* record = DB::FindRallyByHash32(uint32_t(option), false))
                filler.FillRally(rally, record->GetId(), false, 0);
            m_Rallies.Rally.PushBack(rally);
        } else {
            DataView::Stage stage;
            if (const DB::Track* record = DB::FindTrackByHash32(uint32_t(option), true)) filler.FillStage(stage, *record);
            m_Stages.Stage.PushBack(stage);
        }
    }
}

void OL_VotingController::Select(int32_t row)
{
    // Filed under the kind known before Rebuild reads it again, so the row goes to the vote it was
    // chosen in.
    if (m_iVotingSession == ONLINE::VotingTask::kKeyStageVote) m_iCurrentStage = row;
    else if (m_iVotingSession == ONLINE::VotingTask::kKeyRallyVote) m_iCurrentRally = row;
    Rebuild();
    Refresh();
}

void OL_VotingController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    if (!name || !m_pSession) return;
    if (ZUN::EqualsNoCaseAscii(name, "VOTING_START")) {
        Rebuild();
        m_bShowWinner = false;
        m_bShowTimer = true;
        // Up only while Refresh runs; left up, it would go out again with every later refresh.
        m_bTriggerVoting = true;
        Refresh();
        m_bTriggerVoting = false;
    } else if (ZUN::EqualsNoCaseAscii(name, "UPDATE_SELECTION")) {
        // A value that is not a number selects the first row.
        Select(value.IsNumeric() ? value.GetInt() : 0);
    }
}

void OL_VotingController::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    // The cast gives the address of the session's IObject part, the one that source holds.
    if (!m_pSession || source != static_cast<IObject*>(m_pSession)) return;
    if (event == kEventPlayersChanged) {
        Refresh();
        return;
    }
    if (event != kEventVote) return;
    switch (int32_t(argument)) {
    case kVoteOpened:
        // The vote opened now is the stage vote (the one after the rally vote shown so far):
        // the page leaves and enters again for it.
        if (m_pSession->GetVotingManager().GetCurrentKind() != ONLINE::VotingTask::kKeyStageVote) break;
        // Raised for this one refresh only; the lists are rebuilt first, so they already hold the
        // stage options.
        m_bTriggerExit = true;
        Rebuild();
        Refresh();
        m_bTriggerExit = false;
        break;
    case kVoteCast:
        Rebuild();
        Refresh();
        break;
    case kVoteDecided: {
        const ONLINE::VotingTask* vote = m_pSession->GetCurrentVote();
        // The winner and the flags are set before Select, whose refresh shows them to the page.
        m_uiWinner = vote ? vote->GetResult() : kNoWinner;
        m_bShowWinner = true;
        m_bShowTimer = false;
        // The voting is moved on in the next Update, not from inside the session's notification.
        m_bResultReceived = true;
        Select(m_uiWinner);
        // Select has read the kind again by now. Only a stage vote won by the local player's own
        // choice counts; a rally vote does not.
        if (vote && vote->GetLocalChoice() == m_uiWinner && m_iVotingSession == ONLINE::VotingTask::kKeyStageVote) {
            ++m_iStageWinReports;
            if (dblib::UnlockableMng* achievements = DB::GetAchievements())
                achievements->NotifyEvent(kStageVoteWonEvent, true);
        }
        break;
    }
    default: break;
    }
}

void OL_VotingController::Update(float)
{
    if (m_bResultReceived && m_pSession) {
        ONLINE::OLVotingManager& voting = m_pSession->GetVotingManager();
        // The host advances before the test below, so it sees the state after this decision. Only
        // the host opens a following vote; the other players wait to be notified of it, and each
        // machine runs its own exit delay.
        if (m_pSession->IsHost()) voting.Advance();
        if (voting.IsFinished()) {
            m_bExitPending = true;
            m_exitTimer.StartMilliseconds(kExitDelayMilliseconds);
        } else if (m_pSession->IsHost()) {
            voting.StartNextVote();
        }
    }
    // Lowered on every update, so one decision is handled once.
    m_bResultReceived = false;
    if (m_bExitPending && m_exitTimer.GetElapsedSeconds() >= kExitDelayMilliseconds / 1000) {
        FireLabel(kLobbyLabel);
        m_bExitPending = false;
    }
}

// Leaves the trigger raised and does not refresh the page; ShowVoteWinner or the end of a
// "VOTING_START" lowers it.
void OL_VotingController::StartVote(int32_t session, const DataView::StageList& stages,
                                    const DataView::RallyList& rallies, int32_t currentStage, int32_t currentRally)
{
    m_iVotingSession = session;
    m_Stages = stages;
    m_Rallies = rallies;
    m_iCurrentStage = currentStage;
    m_iCurrentRally = currentRally;
    m_uiWinner = kNoWinner;
    m_bShowWinner = false;
    m_bShowTimer = false;
    m_bTriggerVoting = true;
}

void OL_VotingController::ShowVoteWinner(uint8_t winner)
{
    // The stages count if there are any, otherwise the rallies. With three candidates, winners 0
    // to 2 are taken and 3 is ignored; with empty lists nothing is.
    const size_t candidates = m_Stages.Stage.Count() ? m_Stages.Stage.Count() : m_Rallies.Rally.Count();
    if (winner >= candidates) return;
    m_uiWinner = winner;
    m_bShowWinner = true;
    m_bShowTimer = false;
    m_bTriggerVoting = false;
}
