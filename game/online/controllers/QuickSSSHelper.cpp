/*
 * Drives a quick match as a small state machine stepped by Update. A search marks itself pending;
 * when it finds nothing, PrepareHosting only sets the waiting state, and Update opens the match
 * once the match maker is idle. From then on a ten-second timer and the session's join notice
 * compete: whichever comes first stops the timer, so the other no longer acts. Notices arrive
 * through three registrations, with the manager, its dialog response and the current session,
 * which the constructor takes and the destructor gives back.
 */
#include "game/online/controllers/QuickSSSHelper.h"

#include "fsm/FSMTransitionHandler.h"
#include "game/online/dialogs/OLBaseViewHelper.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/Queries.h"
#include "libs/db/SpecialIds.h"
#include "libs/db/StageRecords.h"
#include "libs/genericlib/IMessageDispatcher.h"
#include "libs/network/match/INetMatchMaker.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"

QuickSSSHelper::QuickSSSHelper(ONLINE::CXR_OnlineManager* manager)
    : m_pManager(manager ? manager : ONLINE::CXR_OnlineManager::GetInstance())
{
    if (!m_pManager) return;
    m_pManager->AddObserver(this);
    // Whether the subscription was accepted is remembered, so the destructor only withdraws one
    // that was really made.
    if (CXR_OLBaseViewHelper* helper = m_pManager->GetViewHelper())
        m_bSubscribed = helper->GetResponse().Subscribe(this);
    // A session that exists already is picked up here, as its creation notice went out before this
    // observer was registered.
    ObserveSession(m_pManager->GetSession());
}

QuickSSSHelper::~QuickSSSHelper()
{
    ObserveSession(nullptr);
    if (!m_pManager) return;
    if (CXR_OLBaseViewHelper* helper = m_pManager->GetViewHelper(); helper && m_bSubscribed)
        helper->GetResponse().Unsubscribe(this);
    m_pManager->RemoveObserver(this);
}

// Follows at most one session: the old one is let go before the new one is taken, and a session
// that refuses the observer is stored as null. The old pointer is still called here, so a session
// must be dropped while it is alive.
void QuickSSSHelper::ObserveSession(ONLINE::OnlineSessionBase* session)
{
    if (session == m_pSession) return;
    if (m_pSession) m_pSession->RemoveObserver(this);
    m_pSession = session && session->AddObserver(this) ? session : nullptr;
}

void QuickSSSHelper::FinishPendingDialog()
{
    if (!m_pManager) return;
    if (CXR_OLBaseViewHelper* helper = m_pManager->GetViewHelper()) helper->FinishPendingResponse(false);
}

void QuickSSSHelper::GoToLobby()
{
    FinishPendingDialog();
    if (m_pManager) m_pManager->SetLobbyRoute(kQuickClientRoute);
    m_bSearchPending = false;
    if (m_pLabelTarget) m_pLabelTarget->FireLabel(kGotoLobbyLabel);
}

void QuickSSSHelper::StartQuickSearch()
{
    if (m_pManager) m_pManager->QuickMatch(1, kMatchType, 0, nullptr);
    m_bSearchPending = true;
}

void QuickSSSHelper::PrepareHosting()
{
    m_iState = kStateWaitingToHost;
    if (m_pManager)
        if (CXR_OLBaseViewHelper* helper = m_pManager->GetViewHelper()) helper->ShowPleaseWait(true, kWaitText);
}

void QuickSSSHelper::PostDialog(const char* dialog) const
{
    CXR_OLBaseViewHelper* helper = m_pManager ? m_pManager->GetViewHelper() : nullptr;
    if (IMessageDispatcher* dialogs = helper ? helper->GetDispatcher() : nullptr)
        dialogs->ShowMessage(ZUN::CObjectId(dialog), 0);
}

void QuickSSSHelper::HostQuickSSS()
{
    if (!m_pManager) return;
    if (m_pManager->GetLoginLevel() == kLoginWithoutGames) {
        PostDialog(kNoPrivilegeDialog);
        return;
    }
    // The defaults are loaded first because the settings below overwrite them; loading afterwards
    // would undo the two-player, one-stage setup.
    ONLINE::MatchData match;
    ONLINE::OnlineManagerBase::LoadCreateMatchDefaults(match);
    match.SetUInt("maxplayers", 2);
    match.SetUInt("track", DB::kRandomTrackId.Hash32());
    match.SetUInt("rally", DB::kInvalidRallyId.Hash32());
    match.SetUInt("numstages", 1);
    match.SetUInt("damage", 0);
    match.SetUInt("privacy", 0);
    match.SetUInt("policy", 0);
    // When the category table has no such entry, the hash of the name itself is sent in place of
    // the entry's id.
    const DB::Category* category = DB::FindCategory(ZUN::CObjectId("QEL"));
    match.SetUInt("category", category ? category->GetId().Hash32() : ZUN::CObjectId("QEL").Hash32());
    match.SetUInt("champstatus", 0);
    match.m_iKind = 1;
    match.m_iMatchType = kMatchType;
    DB::GetOnlineConfig().m_iOnlineMode = kMatchType;
    if (m_fHost)
        m_fHost(match);
    else
        m_pManager->CreateMatch(match);
    m_pManager->SetLobbyRoute(kQuickHostRoute);
    // The running timer also marks this machine as a waiting host: OnNotify ignores joining
    // players while it is stopped.
    m_timer.StartSeconds(kHostWaitSeconds);
    m_bTimerRunning = true;
}

void QuickSSSHelper::Cancel()
{
    // Without a pending search nothing is touched, not even the timer or the state.
    if (!m_bSearchPending) return;
    StopTimer();
    m_iState = kStateIdle;
    if (!m_pManager) return;
    // A session that exists is left; the quick join is cancelled only while there is no session
    // yet.
    if (ONLINE::OnlineSessionBase* session = m_pManager->GetSession())
        session->LeaveSession();
    else if (NET::INetMatchMaker* mm = m_pManager->GetMatchMaker())
        mm->CancelQuickJoin();
}

void QuickSSSHelper::Update()
{
    // Handled before the hosting check: with a search pending, Cancel sets the state back to idle,
    // so no match is hosted in the very frame the player gave up.
    if (m_bDismissed) {
        m_bDismissed = false;
        Cancel();
    }
    NET::INetMatchMaker* mm = m_pManager ? m_pManager->GetMatchMaker() : nullptr;
    // Without a match maker, or while it is busy, the state stays at waiting and the test repeats
    // on the next call.
    if (m_iState == kStateWaitingToHost && mm && mm->GetState() == 0) {
        HostQuickSSS();
        m_iState = kStateHosted;
    }
    if (m_bTimerRunning && m_timer.HasExpired()) {
        StopTimer();
        FinishPendingDialog();
        Cancel();
        PostDialog(kNoRoomDialog);
    }
}

void QuickSSSHelper::OnNotify(IObject* source, int32_t event, uintptr_t)
{
    if (m_pManager && source == m_pManager) {
        // Entering a lobby: the match's session is the one to follow.
        if (event == 1 || event == ONLINE::OnlineManagerBase::kEventSessionCreated) ObserveSession(m_pManager->GetSession());
        return;
    }
    // Notices from a session no longer followed are dropped.
    if (!m_pSession || source != m_pSession) return;
    if (event == ONLINE::OnlineSessionBase::kEventSessionClosed) {
        ObserveSession(nullptr);
    } else if (event == ONLINE::OnlineSessionBase::kEventPlayerJoined && m_bTimerRunning) {
        // An opponent came to the hosted match.
        StopTimer();
        if (m_pManager) m_pManager->SetLobbyRoute(kQuickHostRoute);
        m_bSearchPending = false;
        if (m_pLabelTarget) m_pLabelTarget->FireLabel(kGotoLobbyLabel);
    }
}
