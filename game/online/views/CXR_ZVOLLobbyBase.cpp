/*
 * Runs the lobby page of an online match: the player list, the menu bar, the count-down and the
 * page's dialogs. InitLobby marks the list as ready, and from then on session events reach
 * OnNotify, which mostly answers with RefreshLobby to bring list, menu bar and timer up to date.
 * Button presses come in through OnTransition and HandleLobbyAction, while dialog and player menu
 * answers are polled by Update. The session, manager, view helper and overlay are looked up at
 * each use and may be null, so each user checks them.
 */
#include "game/online/views/CXR_ZVOLLobbyBase.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "fsm/ViewController.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/DialogResponseIds.h"
#include "game/gamedata/online/OLChampionship.h"
#include "game/online/dialogs/OLBaseViewHelper.h"
#include "game/online/race/OLOverprint.h"
#include "game/online/race/OLOverprintHolder.h"
#include "game/online/session/OnlineSession.h"
#include "libs/network/match/GS_NetPlayer.h"
#include "libs/network/match/NetMatchMakerBase.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/SyncKickTask.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/widget/Button.h"
#include "libs/widget/Label.h"
#include "libs/widget/Widget.h"

namespace {

using PlixName::EqualNoCase;

constexpr int32_t kLobbyStatusReady = ONLINE::OnlineSessionBase::kStatusReady;
constexpr int32_t kLobbyStatusSpectator = ONLINE::OnlineSessionBase::kStatusSpectator;
constexpr int32_t kLobbyStatusClosing = ONLINE::OnlineSessionBase::kStatusClosing;
// The manager's operation state while the lobby itself is being left: no wait dialog then.
constexpr int32_t kLobbyManagerLeavingState = 6;
constexpr int32_t kLobbyTimerMode = 3;
// The manager's events: the lobby hosted or joined, the match being left, the extra button.
constexpr int32_t kLobbyManagerHosted = 1;
constexpr int32_t kLobbyManagerJoined = 2;
constexpr int32_t kLobbyManagerLeaving = 5;
constexpr int32_t kLobbyManagerExtraButton = 25;

// Match data holds a track as the 32-bit hash of its name, so a name is hashed the same way before
// the two are compared.
bool IsLobbyFold(uint32_t value, const char* name) { return value == ZUN::CObjectId(name).Hash32(); }

} // namespace

// The game mode is read once, here: a page built without a session gets mode 0 and therefore no
// remapper, even if a session appears later.
CXR_ZVOLLobbyBase::CXR_ZVOLLobbyBase(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
    : OL_BaseView(movie, name, parent)
{
    m_oRowOrder.SetModel(&m_oPlayers);
    const int32_t mode = GameMode();
    if (mode == ONLINE::MatchData::kTypeSingleRally || mode == ONLINE::MatchData::kTypeChampionship)
        m_oRowOrder.SetRemapper(&m_oRemapper);
    if (ONLINE::OnlineSessionBase* session = Session())
        if (auto* own = dynamic_cast<ONLINE::CXR_OnlineSession*>(session); own && own->GetVotingManager().IsFinished())
            if (OLOverprint* overlay = Overlay()) {
                // If the voting is already over when the page is built, the overlay's timer is put
                // in mode 0. UpdateCountdown starts it later with the time the session has left.
                overlay->PresetTimer(kLobbyTimerMode, -1);
                overlay->SetTimerMode(0);
            }
}

// Takes down whatever could still refer to this page: its dialog, the player menu, a pending
// response and the session's observer entry.
CXR_ZVOLLobbyBase::~CXR_ZVOLLobbyBase()
{
    CloseLobbyDialog();
    if (ONLINE::CXR_OnlineManager* manager = GetOnlineManager())
        if (CXR_OLBaseViewHelper* helper = manager->GetViewHelper()) {
            helper->ClosePlayerMenu();
            helper->FinishPendingResponse(false);
        }
    StopFollowingSession();
}

// The result is not kept, because the manager can replace or drop its session while the page
// stands. Callers test it for null.
ONLINE::OnlineSessionBase* CXR_ZVOLLobbyBase::Session() const
{
    ONLINE::CXR_OnlineManager* manager = GetOnlineManager();
    return manager ? manager->GetSession() : nullptr;
}

// An overlay set on the page itself wins over the one from the manager's holder. Null means there
// is no timer to drive.
OLOverprint* CXR_ZVOLLobbyBase::Overlay() const
{
    if (m_pOverlay) return m_pOverlay;
    ONLINE::CXR_OnlineManager* manager = GetOnlineManager();
    OLOverprintHolder* holder = manager ? manager->GetOverprintHolder() : nullptr;
    return holder ? holder->GetView() : nullptr;
}

int32_t CXR_ZVOLLobbyBase::GameMode() const
{
    const ONLINE::OnlineSessionBase* session = Session();
    return session ? session->GetMatchData().m_iMatchType : 0;
}

int32_t CXR_ZVOLLobbyBase::Policy() const
{
    const ONLINE::OnlineSessionBase* session = Session();
    return session ? session->GetMatchData().GetInt("policy") : 0;
}

// Without a session the answer is 1, a status that CanReadyOrStart accepts, so callers that act on
// it check the session themselves.
int32_t CXR_ZVOLLobbyBase::LocalStatus() const
{
    const ONLINE::OnlineSessionBase* session = Session();
    return session ? session->GetEntryState(session->GetLocalPlayerId()) : 1;
}

// The cast also yields null for a session of another class, which then reads as having no vote
// running.
int32_t CXR_ZVOLLobbyBase::CurrentVoteKind() const
{
    auto* own = dynamic_cast<ONLINE::CXR_OnlineSession*>(Session());
    return own ? own->GetVotingManager().GetCurrentKind() : ONLINE::OLVotingManager::kKindNone;
}

// A session without a voting manager counts as finished, so nothing on the page waits for a vote
// that cannot take place.
bool CXR_ZVOLLobbyBase::IsVotingFinished() const
{
    auto* own = dynamic_cast<ONLINE::CXR_OnlineSession*>(Session());
    return !own || own->GetVotingManager().IsFinished();
}

// Can be called repeatedly: for the session already followed it returns at once, so the page is
// not registered twice. The pointer is kept only if the session accepted the observer, and a
// refused attempt is made again on the next call.
void CXR_ZVOLLobbyBase::FollowSession()
{
    IObject* session = Session();
    if (session == m_pFollowedSession) return;
    StopFollowingSession();
    if (session && session->AddObserver(this)) m_pFollowedSession = session;
}

// The kept pointer may outlive its session, so it is compared with the current session before it
// is called. If that session is gone, the pointer is merely dropped.
void CXR_ZVOLLobbyBase::StopFollowingSession()
{
    // Only the session still standing is told.
    if (m_pFollowedSession && m_pFollowedSession == static_cast<IObject*>(Session()))
        m_pFollowedSession->RemoveObserver(this);
    m_pFollowedSession = nullptr;
}

int32_t CXR_ZVOLLobbyBase::OnAttach(int32_t attachArg)
{
    const int32_t result = OL_BaseView::OnAttach(attachArg);
    if (ONLINE::OnlineSessionBase* session = Session()) {
        session->EnterRacePhase();
        // The kick is confirmed only while a task with this key is pending; a normal entry into
        // the lobby has nothing to confirm.
        if (session->FindTask(ONLINE::SyncKickTask::kKeyGoToLobby))
            session->ConfirmSyncKick(ONLINE::SyncKickTask::kKeyGoToLobby);
        FollowSession();
        if (OLOverprint* overlay = Overlay()) overlay->SetTimerContext(1);
    }
    return result;
}

// Session events stop here, but InitLobby or a new attach can follow the session again.
void CXR_ZVOLLobbyBase::OnDetach()
{
    OL_BaseView::OnDetach();
    StopFollowingSession();
    if (OLOverprint* overlay = Overlay()) overlay->ClearTimerContext();
}

void CXR_ZVOLLobbyBase::OnShow()
{
    OL_BaseView::OnShow();
    ShowExtraButton();
}

void CXR_ZVOLLobbyBase::ShowExtraButton()
{
    SetNavButtonState(kNavExtra1, CXR_ZOMultiStateObject::kDefault);
    SetNavButtonText(kNavExtra1, "OL_UNDERLOBBY_TITLE", 0);
}

// While the manager is leaving the match this reports no wait. In any other state, or without a
// manager, the base view decides.
bool CXR_ZVOLLobbyBase::ShowWaitIfBusy()
{
    ONLINE::CXR_OnlineManager* manager = GetOnlineManager();
    if (manager && manager->GetState() == kLobbyManagerLeavingState) return false;
    return OL_BaseView::ShowWaitIfBusy();
}

void CXR_ZVOLLobbyBase::OnOnlineFrameLabel(const char* label)
{
    // The label can arrive before a session exists. In that case nothing is set up here, and the
    // manager's hosted or joined event calls InitLobby instead.
    if (label && EqualNoCase(label, "FRM_NAV_EN") && Session()) InitLobby();
}

// May run more than once for a lobby, from the frame label and from the manager's events. The list
// flag has to be set before RefreshLobby, which otherwise leaves out the list and the menu bar.
// The controller receives REFRESH_PAGE from that refresh before it receives INIT.
void CXR_ZVOLLobbyBase::InitLobby()
{
    FollowSession();
    if (ONLINE::CXR_OnlineManager* manager = GetOnlineManager())
        if (CXR_OLBaseViewHelper* helper = manager->GetViewHelper()) helper->FinishPendingResponse(false);
    m_bListReady = true;
    RefreshLobby();
    SendToController("INIT");
}

void CXR_ZVOLLobbyBase::SendToController(const char* event, const ZUN::GVariant& value)
{
    if (Widgets::IActionController* controller = GetController()) controller->SendEvent(event, value, ZUN::CObjectId());
}

// Tells the view controller first and then queues the same name as a movie transition. Either half
// is left out if its object is missing, and the name is remembered in both cases.
void CXR_ZVOLLobbyBase::QueueTransition(const char* name)
{
    m_pLastQueued = name;
    if (auto* controller = dynamic_cast<ViewController*>(GetController())) controller->FireLabel(name);
    if (CXR_ZFlashFile* movie = GetMovie())
        if (CXR_ZTransitionMng* transitions = movie->GetTransitionMng())
            transitions->AddTransition(name, kButtonTransitionKind, nullptr);
}

// The conditions.

bool CXR_ZVOLLobbyBase::IsLocalNotReady() const
{
    // Every status other than ready counts as not ready, including spectator and closing. The menu
    // bar therefore excludes those two itself where they matter.
    const ONLINE::OnlineSessionBase* session = Session();
    return session && session->IsLocalPlayerListed() && LocalStatus() != kLobbyStatusReady;
}

bool CXR_ZVOLLobbyBase::HasOpponents() const
{
    const ONLINE::OnlineSessionBase* session = Session();
    return session && session->GetPlayerCount() > 1;
}

bool CXR_ZVOLLobbyBase::IsTrackChosen() const
{
    const ONLINE::OnlineSessionBase* session = Session();
    if (!session) return false;
    // The signed match value is made unsigned to match the hash. The two placeholder names mean
    // that no track is chosen yet, and so does a missing session.
    const uint32_t track = uint32_t(session->GetMatchData().GetInt("track"));
    return !IsLobbyFold(track, "RANDOM_TRACK") && !IsLobbyFold(track, "INVALID_TRACK");
}

// A guest qualifies with status 1 or ready. A host also needs at least one opponent, and either
// all players ready or less than kStartUnderMs left. Running out of time replaces the readiness
// but not the opponent: a host alone in the lobby gets false however little time remains.
bool CXR_ZVOLLobbyBase::CanReadyOrStart() const
{
    ONLINE::OnlineSessionBase* session = Session();
    if (!session || !session->IsLocalPlayerListed()) return false;
    if (session->IsLocalNetSpectator()) return false;
    const int32_t status = LocalStatus();
    if (status != 1 && status != kLobbyStatusReady) return false;
    if (!session->IsHost()) return true;
    const bool allReady = session->AllPlayersReady() || session->GetLobbyTimeLeft() < kStartUnderMs;
    return allReady && HasOpponents();
}

bool CXR_ZVOLLobbyBase::IsHostStageSelection() const
{
    ONLINE::OnlineSessionBase* session = Session();
    if (!session || !session->IsHost() || GameMode() != ONLINE::MatchData::kTypeSingleRally) return false;
    // The rally is the host's to choose until its first stage is raced (the series not
    // started, or on its first race); after that only its stages are.
    const GameData::OLChampionship* series = ONLINE::CXR_OnlineSession::ChampionshipOf(session);
    // A started series on race index 0 still gives false and the whole rally can be chosen; from
    // index 1 the result is true.
    return series && series->HasStarted() && series->GetCurrentRaceIndex() != 0;
}

// The menu bar.

void CXR_ZVOLLobbyBase::SetMenuButton(int32_t key, Widgets::Widget* button)
{
    // The button is kept without its present state being applied to it, so it shows the right icon
    // and visibility after the next menu bar refresh.
    if (key >= 0 && key < kMenuKeys) m_aMenu[key].button = button;
}

Widgets::Widget* CXR_ZVOLLobbyBase::GetMenuButton(int32_t key) const
{
    return key >= 0 && key < kMenuKeys ? m_aMenu[key].button : nullptr;
}

bool CXR_ZVOLLobbyBase::IsMenuItemShown(int32_t key) const { return key >= 0 && key < kMenuKeys && m_aMenu[key].shown; }

const char* CXR_ZVOLLobbyBase::GetMenuIcon(int32_t key) const
{
    return key >= 0 && key < kMenuKeys ? m_aMenu[key].icon : nullptr;
}

const char* CXR_ZVOLLobbyBase::GetMenuScrollText(int32_t key) const
{
    return key >= 0 && key < kMenuKeys ? m_aMenu[key].scrollText : nullptr;
}

// The text pointers are stored as given and handed out again by the getters, so they must stay
// valid as long as the page does. String literals fit, as does an icon already stored in the item.
void CXR_ZVOLLobbyBase::SetMenuItem(int32_t key, const char* icon, const char* scrollText, const char* balloonText)
{
    if (key < 0 || key >= kMenuKeys) return;
    MenuItem& item = m_aMenu[key];
    item.icon = icon;
    item.scrollText = scrollText;
    (void)balloonText;
    // Only a Button can take an image. With no widget or one of another class, the item's texts
    // and icon are still recorded.
    if (auto* button = dynamic_cast<Widgets::Button*>(item.button)) button->SetImageByName(icon);
}

// The flag is recorded even if no widget is set for the key, so IsMenuItemShown answers from the
// page's own state.
void CXR_ZVOLLobbyBase::ShowMenuItem(int32_t key, bool shown)
{
    if (key < 0 || key >= kMenuKeys) return;
    m_aMenu[key].shown = shown;
    if (m_aMenu[key].button) m_aMenu[key].button->SetVisible(shown);
}

// Works out every item from the session's present state, with no memory of earlier refreshes
// except the main item's icon. Without a session all items are hidden. While the local player is
// not listed yet, the bar stays as it was.
void CXR_ZVOLLobbyBase::RefreshMenuBar()
{
    ONLINE::OnlineSessionBase* session = Session();
    if (!session) {
        for (int32_t key = 0; key < kMenuKeys; ++key) ShowMenuItem(key, false);
        return;
    }
    if (!session->IsLocalPlayerListed()) return;
    ShowExtraButton();
    const int32_t status = LocalStatus();
    const bool ready = status == kLobbyStatusReady;
    const bool spectator = status == kLobbyStatusSpectator;
    const bool six = status == kLobbyStatusClosing;
    const bool notReady = IsLocalNotReady();
    const bool track = IsTrackChosen();
    const bool hosts = session->IsHost();
    const int32_t mode = GameMode();
    const int32_t policy = Policy();
    ShowMenuItem(kMenuAlways, true);
    ShowMenuItem(kMenuNotReady, notReady);
    ShowMenuItem(kMenuNotReady2, notReady);
    if (mode == ONLINE::MatchData::kTypeSingleRally || mode == ONLINE::MatchData::kTypeChampionship) {
        const GameData::OLChampionship* series = ONLINE::CXR_OnlineSession::ChampionshipOf(session);
        const bool rally = mode == ONLINE::MatchData::kTypeSingleRally;
        SetMenuItem(kMenuStandings, rally ? "standing" : "standings_champ",
                    rally ? "SCROLL_BAR_RALLY_STANDINGS" : "SCROLL_BAR_CHAMPIONSHIP_STANDINGS",
                    rally ? "BALLOON_RALLY_STANDINGS" : "BALLOON_CHAMPIONSHIP_STANDINGS");
        // Standings appear once the series has results to show, and not for a spectator. A match
        // that has no series hides them.
        ShowMenuItem(kMenuStandings, !spectator && series && series->HasResultsChanged());
    } else {
        ShowMenuItem(kMenuStandings, false);
    }
    ShowMenuItem(kMenuGetReady, notReady && track && !spectator && !six);
    if (IsHostStageSelection() || mode == ONLINE::MatchData::kTypeSuperSpecialStage)
        SetMenuItem(kMenuHostSelection, "host_sel", "SCROLL_BAR_LOBBY_READY_STAGE", "BALLOON_LOBBY_READY_STAGE");
    else
        SetMenuItem(kMenuHostSelection, "host_sel", "SCROLL_BAR_LOBBY_READY_RALLY", "BALLOON_LOBBY_READY_RALLY");
    // Offered to the host under the host's choice policy as long as the track is a placeholder;
    // once a real track is set the item goes away.
    ShowMenuItem(kMenuHostSelection, hosts && policy == kPolicyHostChoice && !track);

    // The main action.
    const bool two = HasOpponents();
    const bool act = CanReadyOrStart();
    // A vote is pending until all voting is finished, and running only while one has a current
    // kind. Between two votes it is pending but not running, and that is when the host may start
    // the next one.
    const bool votePending = policy == kPolicyVoting && !IsVotingFinished();
    const bool voteRunning = votePending && CurrentVoteKind() != ONLINE::OLVotingManager::kKindNone;
    // A guest has one main action, getting ready, and it disappears once done. The icon set
    // earlier is kept, with "confirm" as the first one. The return keeps guests out of the host's
    // cases below.
    if (!hosts) {
        ShowMenuItem(kMenuMain, act && track && !ready && !six && !spectator);
        SetMenuItem(kMenuMain, m_aMenu[kMenuMain].icon ? m_aMenu[kMenuMain].icon : "confirm",
                    "SCROLL_BAR_LOBBY_GET_READY", "BALLOON_LOBBY_GET_READY");
        return;
    }
    // The host's cases are tested in order and the first match wins. Being able to act comes
    // first, so a ready host with everybody ready sees the start button even where a later case
    // would also apply.
    if (act) {
        if (ready)
            SetMenuItem(kMenuMain, "start_stage", "SCROLL_BAR_LOBBY_READY_START_RACE", "BALLOON_LOBBY_READY_START_RACE");
        else
            SetMenuItem(kMenuMain, "confirm", "SCROLL_BAR_LOBBY_GET_READY", "BALLOON_LOBBY_GET_READY");
        ShowMenuItem(kMenuMain, true);
    } else if (session->IsMatchRunning()) {
        // A running match takes away the items that were shown earlier in this same pass, which is
        // why they are hidden here one by one.
        SetMenuItem(kMenuMain, "confirm", "EMPTY_STRING", "EMPTY_STRING");
        for (int32_t key : {kMenuMain, kMenuAlways, kMenuNotReady, kMenuGetReady, kMenuStandings, kMenuNotReady2,
                            kMenuHostSelection})
            ShowMenuItem(key, false);
    } else if (votePending) {
        // The vote button needs an opponent to vote with and hides while a vote is running. It
        // returns if another vote is still due.
        SetMenuItem(kMenuMain, "voting_logo", "SCROLL_BAR_LOBBY_READY_VOTING", "BALLOON_LOBBY_READY_VOTING");
        ShowMenuItem(kMenuMain, two && !voteRunning);
    } else if (policy == kPolicyHostChoice && session->IsHostChoiceConfirmed() && !track) {
        // The track is still a placeholder here, so pressing the button makes ReadyOrStart send
        // CONFIRM_HOST_CHOICE instead of setting the player ready.
        SetMenuItem(kMenuMain, "ol_ready_bar", "SCROLL_BAR_LOBBY_CONFIRM_SELECTION", "BALLOON_LOBBY_CONFIRM_SELECTION");
        ShowMenuItem(kMenuMain, true);
    } else if (!track || ready || six) {
        // There is nothing for the host to press: no track yet, already ready and waiting for the
        // others, or closing.
        SetMenuItem(kMenuMain, "confirm", "EMPTY_STRING", "EMPTY_STRING");
        ShowMenuItem(kMenuMain, false);
    } else {
        // A host with a chosen track may get ready before the others are, even while
        // CanReadyOrStart is still false, for instance when nobody else has joined.
        SetMenuItem(kMenuMain, "confirm", "SCROLL_BAR_LOBBY_GET_READY", "BALLOON_LOBBY_GET_READY");
        ShowMenuItem(kMenuMain, true);
    }
}

// Refreshing.

void CXR_ZVOLLobbyBase::ResetPlayerList()
{
    // The row mapping is refreshed before the list model is invalidated, so rows read after that
    // go through the new order.
    m_oRowOrder.RefreshRemap();
    m_oPlayers.Invalidate();
    m_oPageTable.SetSelectedRow();
}

// Decides whether the overlay's timer shows, and starts it if it should. A local player who is not
// listed yet gets no timer.
void CXR_ZVOLLobbyBase::UpdateCountdown(ONLINE::OnlineSessionBase& session)
{
    OLOverprint* overlay = Overlay();
    if (!overlay) return;
    if (!session.IsLocalPlayerListed()) {
        overlay->SetTimerMode(0);
        return;
    }
    const int32_t status = LocalStatus();
    const int32_t policy = Policy();
    // Under the voting policy the timer waits until the voting is finished and also stays hidden
    // while closing. Under the host's choice it waits for a real track. A spectator does not see
    // it under any policy.
    const bool hidden = status == kLobbyStatusSpectator ||
                        (policy == kPolicyVoting && !(IsVotingFinished() && status != kLobbyStatusClosing)) ||
                        (policy == kPolicyHostChoice && !IsTrackChosen());
    if (hidden) {
        overlay->SetTimerMode(0);
        return;
    }
    // Refreshes are frequent, so a running timer is left alone instead of being restarted each
    // time. The milliseconds are cut to whole seconds: 29999 starts it at 29.
    if (!overlay->IsTimerRunning()) overlay->StartTimer(kLobbyTimerMode, int32_t(session.GetLobbyTimeLeft() / 1000));
}

// The central refresh, called by most session events. The player count is updated even before the
// list is ready, whereas the list and the menu bar wait for InitLobby or the return to the lobby.
void CXR_ZVOLLobbyBase::RefreshLobby()
{
    ONLINE::OnlineSessionBase* session = Session();
    if (!session) return;
    if (auto* players = dynamic_cast<Widgets::Label*>(FindWidget("TXT_players"))) {
        TextLib::TextEntry text("OL_LOBBY_PLAYERS", 0);
        text.SetParamUInt(u"num", session->GetPlayerCount());
        text.SetParamUInt(u"total", uint32_t(session->GetMatchData().GetInt("maxplayers")));
        players->SetText(text);
    }
    if (m_bListReady) {
        // The first reset gives the table's refresh the current row order; the second one below
        // sets the page table's selected row again after the rows were redrawn.
        ResetPlayerList();
        RefreshMenuBar();
        if (m_oPlayersTable.IsBuilt()) m_oPlayersTable.Refresh();
        ResetPlayerList();
    }
    // The flag is cleared when the match is being left or the roster is complete. After that,
    // refreshes no longer touch the overlay's timer.
    if (m_bCountdownCheck) UpdateCountdown(*session);
    SendToController("REFRESH_PAGE");
}

// Actions.

int32_t CXR_ZVOLLobbyBase::OnTransition(CXR_ZTransitionSlot& slot)
{
    // Zero means the transition has been dealt with, so a zero from the base view ends it here and
    // the lobby's own actions return zero too.
    const int32_t base = OL_BaseView::OnTransition(slot);
    if (base == 0) return base;
    // Any row button opens the menu for the table's focused row; the number in the button's name
    // is not read. This prefix is case-sensitive, unlike the action names.
    if (std::string_view(slot.name).starts_with("BTN_")) {
        if (ONLINE::OnlineSessionBase* session = Session()) OpenPlayerMenu(*session);
        return 0;
    }
    return HandleLobbyAction(slot.name) ? 0 : base;
}

// The result says whether the name belongs to the lobby, not whether something happened: STANDINGS
// without a session still returns true.
bool CXR_ZVOLLobbyBase::HandleLobbyAction(const char* name)
{
    if (EqualNoCase(name, "LEAVE")) {
        Leave();
        return true;
    }
    if (EqualNoCase(name, "READY")) {
        ReadyOrStart();
        return true;
    }
    if (EqualNoCase(name, "STANDINGS")) {
        if (Session())
            QueueTransition(GameMode() == ONLINE::MatchData::kTypeSingleRally ? "RALLY_STANDINGS" : "CHAMPIONSHIP_STANDINGS");
        return true;
    }
    if (EqualNoCase(name, "STAGE_SELECTION")) {
        SendToController(IsHostStageSelection() ? "HOST_STAGE_SELECT" : "HOST_RALLY_SELECT");
        return true;
    }
    return EqualNoCase(name, "INVITE_FRIEND");
}

// Walks the table rows in their displayed order and turns each into a session index through the
// mapping, returning the row and not the index. The bound on the table size keeps the walk inside
// what the mapping can hold. It returns -1 if the player is not found.
int32_t CXR_ZVOLLobbyBase::FindTableRowOf(uint64_t player)
{
    ONLINE::OnlineSessionBase* session = Session();
    if (!session) return -1;
    for (int32_t row = 0; row <= m_oRowOrder.GetLast() && row < int32_t(RemappingModelBase::kTableSize); ++row)
        if (session->GetNetPlayerIdAt(uint32_t(m_oRowOrder.MapRow(row))) == player) return row;
    return -1;
}

void CXR_ZVOLLobbyBase::OpenPlayerMenu(ONLINE::OnlineSessionBase& session)
{
    const int32_t focused = m_oPlayersTable.IsBuilt() ? m_oPlayersTable.GetFocusedRow() : -1;
    if (focused < 0 || focused > m_oRowOrder.GetLast()) return;
    // The focused row is a position on screen. With focus on row 2 and the table scrolled to first
    // item 5, list row 7 is mapped to the session's index.
    const int32_t row = m_oRowOrder.MapRow(focused + m_oPlayersTable.GetFirstItem());
    const uint64_t player = session.GetNetPlayerIdAt(uint32_t(row));
    if (player == 0) return;
    ONLINE::CXR_OnlineManager* manager = GetOnlineManager();
    CXR_OLBaseViewHelper* helper = manager ? manager->GetViewHelper() : nullptr;
    if (!helper) return;
    const NET::CGS_NetPlayer* net = session.FindNetPlayer(player);
    // Remembered so that FollowPlayerMenu can place the open menu beside the same row again.
    m_iMenuRow = focused;
    CXR_OLBaseViewHelper::MenuAnchor anchor;
    const bool anchored = MenuAnchorOfRow(focused, anchor);
    helper->ShowPlayerMenu(player, player == session.GetLocalPlayerId(), net && net->IsMutedByLocal(), session.IsHost(),
                           anchored ? &anchor : nullptr);
}

// Row 3 looks for the widget "BTN_row03". If there is none, the anchor is left untouched, so a
// caller that filled it beforehand keeps its old position.
bool CXR_ZVOLLobbyBase::MenuAnchorOfRow(int32_t row, CXR_OLBaseViewHelper::MenuAnchor& anchor) const
{
    char name[16];
    std::snprintf(name, sizeof name, "BTN_row%02d", int(row));
    const Widgets::Widget* button = FindWidget(name);
    if (!button) return false;
    button->GetPosition(&anchor.x, &anchor.y);
    return true;
}

// Runs on each update with a session. It leaves the menu alone while its drop-down is open, so the
// entries do not change under the player's choice.
void CXR_ZVOLLobbyBase::FollowPlayerMenu(ONLINE::OnlineSessionBase& session)
{
    ONLINE::CXR_OnlineManager* manager = GetOnlineManager();
    CXR_OLBaseViewHelper* helper = manager ? manager->GetViewHelper() : nullptr;
    if (!helper || !helper->IsPlayerMenuOpen() || helper->IsDropDownOpen()) return;
    // The open menu keeps beside its row and offers the player's voice state as it is now.
    const NET::CGS_NetPlayer* net = session.FindNetPlayer(helper->GetPlayerMenuPlayer());
    CXR_OLBaseViewHelper::MenuAnchor anchor = helper->GetPlayerMenuAnchor();
    MenuAnchorOfRow(m_iMenuRow, anchor);
    const bool muted = net && net->IsMutedByLocal();
    // What the menu shows now is read from its entries: an UNMUTE_PLAYER entry means it was built
    // for a muted player.
    const bool mutedShown = std::find(helper->GetPlayerMenuEntries().begin(), helper->GetPlayerMenuEntries().end(),
                                      "UNMUTE_PLAYER") != helper->GetPlayerMenuEntries().end();
    const CXR_OLBaseViewHelper::MenuAnchor& shown = helper->GetPlayerMenuAnchor();
    // The menu is updated only if the voice state or the position differs, since this check runs
    // every frame.
    if (muted != mutedShown || anchor.x != shown.x || anchor.y != shown.y) helper->UpdatePlayerMenu(anchor, muted);
}

// Each press goes back by one step. It closes an open player menu, or takes back the ready status,
// or asks for confirmation, and only when none of these applies does it leave the session.
void CXR_ZVOLLobbyBase::Leave()
{
    ONLINE::OnlineSessionBase* session = Session();
    ONLINE::CXR_OnlineManager* manager = GetOnlineManager();
    CXR_OLBaseViewHelper* helper = manager ? manager->GetViewHelper() : nullptr;
    if (helper && helper->IsPlayerMenuOpen()) {
        helper->ClosePlayerMenu();
        return;
    }
    if (session && session->IsLocalPlayerListed() && LocalStatus() == kLobbyStatusReady) {
        session->SetReady(false);
        RefreshMenuBar();
        return;
    }
    // LEAVE_ROOM_YES must still be in the page's response at this point, because ReadDialogAnswers
    // repeats the LEAVE action to get past this test. An answer outside these three posts the
    // question.
    const ZUN::CObjectId answer = GetPageResponse().GetResponseId();
    if (!answer.IsEqual(kWaitingResponseId) && !answer.IsEqual(kClosingResponseId) &&
        !answer.IsEqual(ZUN::CObjectId("LEAVE_ROOM_YES"))) {
        m_uiLobbyDialog = PostPageDialog(ZUN::CObjectId(kLeaveDialog), nullptr, nullptr);
        return;
    }
    if (!session) {
        CloseAllDialogs();
        return;
    }
    // The transition is queued and navigation switched off before the session is left, so no
    // further button can act while the page goes away.
    QueueTransition("LEAVE_LOBBY");
    if (CXR_ZFlashFile* movie = GetMovie()) movie->SetNavigationEnabled(false);
    session->LeaveSession();
}

void CXR_ZVOLLobbyBase::ReadyOrStart()
{
    ONLINE::OnlineSessionBase* session = Session();
    if (!session || !session->IsLocalPlayerListed()) return;
    const int32_t status = LocalStatus();
    const bool hosts = session->IsHost();
    // This has priority over getting ready: a host who has yet to settle the track confirms the
    // choice first and becomes ready with a later press.
    const bool hostChoicePending = hosts && Policy() == kPolicyHostChoice && !IsTrackChosen();
    // A ready host starts the match, while for a ready guest the press does nothing. The empty
    // spectator branch below keeps spectators from reaching SetReady.
    if (status == kLobbyStatusReady) {
        if (hosts) session->StartMatch();
    } else if (status == kLobbyStatusSpectator) {
    } else if (hostChoicePending) {
        SendToController("CONFIRM_HOST_CHOICE");
    } else if (status != kLobbyStatusClosing) {
        // Guests, and hosts with no voting left, simply get ready. A host with votes outstanding
        // starts the next one instead, but not while one is running.
        if (!hosts || Policy() != kPolicyVoting || IsVotingFinished()) {
            session->SetReady(true);
        } else if (CurrentVoteKind() == ONLINE::OLVotingManager::kKindNone) {
            if (auto* own = dynamic_cast<ONLINE::CXR_OnlineSession*>(session)) own->GetVotingManager().StartNextVote();
        }
    }
    RefreshMenuBar();
}

// Dialogs.

void CXR_ZVOLLobbyBase::CloseLobbyDialog()
{
    // Without a request of the lobby's own there is nothing to close, so a page dialog that was
    // not recorded here stays open.
    if (m_uiLobbyDialog == IMessageDispatcher::kNoRequest) return;
    ClosePageDialog();
    m_uiLobbyDialog = IMessageDispatcher::kNoRequest;
}

void CXR_ZVOLLobbyBase::CloseAllDialogs()
{
    CloseLobbyDialog();
    if (ONLINE::CXR_OnlineManager* manager = GetOnlineManager())
        if (CXR_OLBaseViewHelper* helper = manager->GetViewHelper()) {
            helper->FinishPendingResponse(false);
            helper->ClosePlayerMenu();
        }
}

// Polled on every update, so each answer has to be cleared once it is acted on, or the next update
// would act on it again. The page's own dialogs come first; the player menu is read only if they
// had no answer.
void CXR_ZVOLLobbyBase::ReadDialogAnswers()
{
    AsyncMessageResponse& own = GetPageResponse();
    const ZUN::CObjectId answer = own.GetResponseId();
    if (answer.IsEqual(ZUN::CObjectId("LEAVE_ROOM_YES"))) {
        // The answer is cleared after this call and not before, since Leave looks for it to know
        // that the player has confirmed.
        HandleLobbyAction("LEAVE");
        own.SetResponse(ZUN::CObjectId(""), ZUN::GVariant::FromInt(0));
        m_uiLobbyDialog = IMessageDispatcher::kNoRequest;
        return;
    }
    if (answer.IsEqual(ZUN::CObjectId("KICK_PLAYER_YES")) || answer.IsEqual(ZUN::CObjectId("KICK_PLAYER_NO"))) {
        // A confirmed kick takes the player out of the match on the host.
        if (answer.IsEqual(ZUN::CObjectId("KICK_PLAYER_YES")) && m_uiKickTarget != 0)
            if (ONLINE::OnlineSessionBase* session = Session(); session && session->IsHost())
                if (NET::INetMatchMaker* maker = session->GetMatchMaker()) maker->KickPlayer(m_uiKickTarget, 0);
        own.Reset();
        m_uiKickTarget = 0;
        m_uiLobbyDialog = IMessageDispatcher::kNoRequest;
        return;
    }
    ONLINE::CXR_OnlineManager* manager = GetOnlineManager();
    CXR_OLBaseViewHelper* helper = manager ? manager->GetViewHelper() : nullptr;
    if (!helper) return;
    AsyncMessageResponse& menu = helper->GetPlayerMenuResponse();
    const ZUN::CObjectId choice = menu.GetResponseId();
    const uint64_t player = helper->GetPlayerMenuPlayer();
    ONLINE::OnlineSessionBase* session = Session();
    if (choice.IsEqual(ZUN::CObjectId("MUTE_PLAYER")) || choice.IsEqual(ZUN::CObjectId("UNMUTE_PLAYER"))) {
        if (session)
            if (NET::CGS_NetPlayer* net = session->FindNetPlayer(player))
                if (auto* maker = dynamic_cast<NET::NetMatchMakerBase*>(session->GetMatchMaker()))
                    maker->SetPlayerMuted(!net->IsMutedByLocal(), player);
        menu.Reset();
    } else if (choice.IsEqual(ZUN::CObjectId("PLAYER_STATS"))) {
        menu.Reset();
        // Kept so that the dialog can be closed if this player leaves while it is open.
        m_uiInfoTarget = player;
        DialogManager::DialogParams params;
        params.Set("PLAYER_GUID", ZUN::GVariant::FromUInt64(player));
        // The name and the unit are added only if the session has a record of the player, and an
        // empty name is left out. The id is passed in any case.
        if (const ONLINE::PlayerData* record = session ? session->FindPlayer(player) : nullptr) {
            if (!record->m_sName.empty()) params.Set("PLAYER_NICK", ZUN::GVariant::FromWideText(record->m_sName));
            params.Set("KILOMETERS", ZUN::GVariant::FromText(m_bKilometers ? "TRUE" : "FALSE"));
        }
        m_uiLobbyDialog = PostPageDialog(ZUN::CObjectId(kInfoDialog), nullptr, &params);
    } else if (choice.IsEqual(ZUN::CObjectId("KICK_PLAYER"))) {
        menu.Reset();
        if (session && session->IsHost()) {
            m_uiLobbyDialog = PostPageDialog(ZUN::CObjectId(kKickDialog), nullptr, nullptr);
            // The answer arrives in a later update, by which time the menu may show another
            // player, so the target is stored now.
            m_uiKickTarget = player;
        }
    }
}

void CXR_ZVOLLobbyBase::Update(float dt)
{
    if (ONLINE::OnlineSessionBase* session = Session()) {
        if (session->IsLobbyTimerShown()) {
            session->ClearLobbyTimerChanged();
            // Below kStartUnderMs the host may start without everybody being ready, so the menu
            // bar has to change even though no player did anything.
            if (session->GetLobbyTimeLeft() < kStartUnderMs) RefreshMenuBar();
        }
        // Frame times in seconds are added up as milliseconds, 0.016 adding 16, until the refresh
        // interval is reached. The sum then restarts at zero and any excess is dropped.
        m_fRowRefreshMs += dt * 1000.0f;
        if (m_fRowRefreshMs >= float(kRowRefreshMs)) {
            if (m_bListReady && m_oPlayersTable.IsBuilt()) m_oPlayersTable.Refresh();
            m_fRowRefreshMs = 0.0f;
        }
        FollowPlayerMenu(*session);
    }
    // Outside the session check, so an answer given after the session has gone is still read and
    // cleared.
    ReadDialogAnswers();
    OL_BaseView::Update(dt);
}

void CXR_ZVOLLobbyBase::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    OL_BaseView::OnNotify(source, event, argument);
    ONLINE::CXR_OnlineManager* manager = GetOnlineManager();
    // Both sides are compared as IObject pointers, the type in which the source arrives. The
    // manager's events are handled and finished here, so their numbers are never looked up among
    // the session's below.
    if (manager && source == static_cast<IObject*>(manager)) {
        if (event == kLobbyManagerHosted || event == kLobbyManagerJoined) InitLobby();
        else if (event == kLobbyManagerLeaving) m_bCountdownCheck = false;
        else if (event == kLobbyManagerExtraButton) ShowExtraButton();
        return;
    }
    ONLINE::OnlineSessionBase* session = Session();
    if (!session || source != static_cast<IObject*>(session)) return;
    CXR_OLBaseViewHelper* helper = manager ? manager->GetViewHelper() : nullptr;
    switch (event) {
    case ONLINE::OnlineSessionBase::kEventSessionClosed: CloseAllDialogs(); break;
    case ONLINE::OnlineSessionBase::kEventPlayerJoined: RefreshLobby(); break;
    case ONLINE::OnlineSessionBase::kEventPlayerLeft: {
        RefreshLobby();
        // The argument carries the address of the leaving player's 64-bit id; a null argument is
        // read as id 0.
        const uint64_t gone = argument ? *reinterpret_cast<const uint64_t*>(argument) : 0;
        if (helper && helper->IsPlayerMenuOpen() && helper->GetPlayerMenuPlayer() == gone) helper->ClosePlayerMenu();
        if (m_uiKickTarget == gone) m_uiKickTarget = 0;
        // The test for 0 matters because an unset target is 0 too, and an event without an id
        // would otherwise close an unrelated dialog.
        if (m_uiInfoTarget == gone && gone != 0) CloseLobbyDialog();
        break;
    }
    case ONLINE::OnlineSessionBase::kEventPlayerChanged:
        RefreshLobby();
        if (m_bListReady) ResetPlayerList();
        break;
    case ONLINE::OnlineSessionBase::kEventSessionChanged:
    case ONLINE::OnlineSessionBase::kEventMatchDataChanged:
    case 20:
    case 27: RefreshLobby(); break;
    case ONLINE::OnlineSessionBase::kEventPlayersChanged:
        // Only the rows are redrawn here; the row order, the menu bar and the timer stay as they
        // are.
        if (m_bListReady && m_oPlayersTable.IsBuilt()) m_oPlayersTable.Refresh();
        break;
    case ONLINE::OnlineSessionBase::kEventMatchStarting:
    // A question about leaving or kicking must not stay on screen once the match or the race is
    // starting.
    case ONLINE::OnlineSessionBase::kEventRaceStarting: CloseLobbyDialog(); break;
    case ONLINE::OnlineSessionBase::kEventRosterComplete: m_bCountdownCheck = false; break;
    case ONLINE::OnlineSessionBase::kEventBackInLobby:
        // Does the work of InitLobby again after a race, but without INIT, so the controller gets
        // just the page refresh. The session may be a different one by now, hence the call to
        // follow it.
        FollowSession();
        if (helper) helper->FinishPendingResponse(false);
        m_bListReady = true;
        RefreshLobby();
        break;
    default: break;
    }
}
