/*
 * Turns an invitation into a joined match: it reads the inviter from the invitation's bytes,
 * searches the listed matches and joins the one that friend hosts. The step field drives it: entry
 * starts a search or waits for a running match to be left, OnNotify records the search's result,
 * and OnUpdate acts on it. A search that does not find the friend is repeated up to a limit.
 * Failures go through GiveUp, which drops the invitation and fires "NO_INVITE_MATCH".
 */
#include "game/flow/states/OnlineJoinInviteState.h"

#include <algorithm>

#include "game/flow/modes/OnlineMacroController.h"
#include "game/flow/modules/InviteModule.h"
#include "game/flow/modules/GameFlowAccess.h"
#include "libs/network/match/INetMatchMaker.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/SearchManagerBase.h"

namespace {

// Kept outside the state object, so the outcome can still be read once that object is gone.
std::string g_lastOutcome;

// A match maker in one of these states runs no match: a search may start.
bool IsMatchMakerFree(const NET::INetMatchMaker* maker)
{
    // A missing match maker counts as state 0 and therefore as free.
    const int32_t state = maker ? maker->GetState() : 0;
    return state == 0 || state == 13 || state == 14;
}

// Lossless for names from ReadInviter, which holds them to the characters 0x20 to 0x7E.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

} // namespace

OnlineJoinInviteState::OnlineJoinInviteState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
    : DefaultState(handler, name, owner)
{
}

OnlineJoinInviteState::~OnlineJoinInviteState() { StopObserving(); }

const std::string& OnlineJoinInviteState::GetLastOutcome() { return g_lastOutcome; }
void OnlineJoinInviteState::ForgetLastOutcome() { g_lastOutcome.clear(); }

// The outputs are reset first and filled only after every check has passed, so a false return
// leaves an empty name and id 0, with the reason in o_why.
bool OnlineJoinInviteState::ReadInviter(const uint8_t* data, size_t size, std::u16string& o_name,
                                        int32_t& o_profileId, std::string& o_why)
{
    o_name.clear();
    o_profileId = 0;
    if (!data || size == 0) {
        o_why = "no invitation data";
        return false;
    }
    // Limits the scan to the shorter of the data and the name field, so a name without an end is
    // not read past either.
    const size_t room = std::min<size_t>(size, IInviteProfiles::kInviteNameBytes);
    size_t length = 0;
    while (length < room && data[length] != 0) ++length;
    // The scan used all the room without meeting a zero byte.
    if (length == room) {
        o_why = "the friend's name is not ended within the " + std::to_string(room) + " bytes";
        return false;
    }
    if (length == 0) {
        o_why = "the invitation names no friend";
        return false;
    }
    if (length > kMaxInviterLength) {
        o_why = "the friend's name is " + std::to_string(length) + " bytes long, more than " +
                std::to_string(kMaxInviterLength);
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        if (data[i] < 0x20 || data[i] > 0x7E) {
            o_why = "byte " + std::to_string(i) + " of the friend's name is no printable character";
            return false;
        }
    }
    // Lowest byte first: the bytes 01 02 00 00 give 0x0201 = 513. Data too short to hold all four
    // bytes leaves 0, which means no id.
    uint32_t id = 0;
    if (size >= IInviteProfiles::kInviteProfileOffset + 4)
        for (uint32_t i = 0; i < 4; ++i) id |= uint32_t(data[IInviteProfiles::kInviteProfileOffset + i]) << (8 * i);
    // A larger value would not fit the signed id below; 0 passes, and the host is then looked up
    // by name.
    if (id > 0x7FFFFFFFu) {
        o_why = "the friend's profile id " + std::to_string(id) + " is past the service's ids";
        return false;
    }
    o_name.assign(data, data + length);
    o_profileId = int32_t(id);
    return true;
}

int32_t OnlineJoinInviteState::FindHostedBy(const ONLINE::SearchManagerBase& search, std::u16string_view inviter,
                                            int32_t profileId)
{
    // Without this test an empty name would match a result whose host name is empty too.
    if (inviter.empty() && profileId <= 0) return -1;
    const uint32_t count = search.GetResultCount();
    for (uint32_t i = 0; i < count; ++i) {
        const ONLINE::SearchManagerBase::ResultSummary summary = search.GetResultSummary(i);
        // A positive id decides alone, even if the names differ; the name is compared only when
        // there is no id. The first match in the list wins.
        if (profileId > 0 ? summary.m_iHostProfileId == profileId : summary.m_sHostName == inviter)
            return int32_t(i);
    }
    return -1;
}

ONLINE::CXR_OnlineManager* OnlineJoinInviteState::Manager() const
{
    // A manager set on this object goes before the process's one.
    return m_pManager ? m_pManager : ONLINE::CXR_OnlineManager::GetInstance();
}

void OnlineJoinInviteState::StopObserving()
{
    // Uses the remembered object rather than asking Manager() again, which might by now give
    // another one. A repeated call does nothing.
    if (m_pObserved) m_pObserved->RemoveObserver(this);
    m_pObserved = nullptr;
}

void OnlineJoinInviteState::GiveUp(const std::string& outcome)
{
    // Observation ends and the step goes idle before the label is fired, so a late search result
    // is ignored.
    StopObserving();
    g_lastOutcome = outcome;
    m_step = Step::kIdle;
    if (IInviteModule* invite = GameFlow::FindModule<IInviteModule>(*this)) invite->DropInvite();
    GameFlow::FireLabel(*this, "NO_INVITE_MATCH");
}

void OnlineJoinInviteState::OnEnter()
{
    m_step = Step::kIdle;
    m_iSearches = 0;
    m_sInviter.clear();
    m_iInviterProfileId = 0;
    // Taken here: the login's end no longer leads to it.
    if (OnlineMacroController* online = GameFlow::ResolveController<OnlineMacroController>(GetOwner()))
        online->SetInviteWaiting(false);
    IInviteModule* invite = GameFlow::FindModule<IInviteModule>(*this);
    std::string why;
    // Null data needs no test here, as ReadInviter rejects it with its own reason.
    if (!invite || !ReadInviter(invite->GetInviteData(), IInviteProfiles::kInviteDataSize, m_sInviter,
                                m_iInviterProfileId, why)) {
        GiveUp("unreadable invitation: " + (invite ? why : std::string("no invite module")));
        return;
    }
    ONLINE::CXR_OnlineManager* manager = Manager();
    // Login level 0 is treated like a missing service.
    if (!manager || !manager->GetSearchManager() || manager->GetLoginLevel() == 0) {
        GiveUp("no online service");
        return;
    }
    if (IsMatchMakerFree(manager->GetMatchMaker())) {
        StartSearch();
        return;
    }
    // A match still under way is left first: a search needs a free match maker.
    manager->GetSearchManager()->CanSearch();
    // From here OnUpdate polls the match maker and starts the search once it is free.
    m_step = Step::kLeavingMatch;
}

// The caller must have a manager with a search manager.
void OnlineJoinInviteState::StartSearch()
{
    ONLINE::SearchManagerBase* search = Manager()->GetSearchManager();
    // Every match the service lists: a friend's match may be private or of any type.
    ONLINE::MatchData any;
    any.m_iKind = ONLINE::MatchData::kKindHosted;
    any.m_iMatchType = ONLINE::MatchData::kTypeAny;
    search->SetQuery(any, kSearchResults);
    StopObserving();
    search->AddObserver(this);
    m_pObserved = search;
    // Set before the search starts, because OnNotify drops a result in any other step; a search
    // that ends inside the call is still heard.
    m_step = Step::kSearching;
    // Counted at the start, so the first search is included in the limit.
    ++m_iSearches;
    search->StartSearch(true, nullptr);
}

void OnlineJoinInviteState::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    if (source != m_pObserved || event != ONLINE::SearchManagerBase::kEventSearchDone || m_step != Step::kSearching)
        return;
    // Argument 0 means success. Only the step changes here, so the search manager is not restarted
    // or unsubscribed from inside its own notification.
    m_step = argument == 0 ? Step::kFound : Step::kFailed;
}

void OnlineJoinInviteState::OnUpdate()
{
    ONLINE::CXR_OnlineManager* manager = Manager();
    if (m_step == Step::kLeavingMatch) {
        if (!manager || !manager->GetSearchManager()) {
            GiveUp("no online service");
            return;
        }
        if (IsMatchMakerFree(manager->GetMatchMaker())) StartSearch();
        return;
    }
    if (m_step == Step::kFailed) {
        GiveUp("the match search failed");
        return;
    }
    if (m_step != Step::kFound) return;
    // Unsubscribing and going idle first means one result is handled once; a repeated search
    // subscribes afresh.
    StopObserving();
    m_step = Step::kIdle;
    ONLINE::SearchManagerBase* search = manager ? manager->GetSearchManager() : nullptr;
    const int32_t index = search ? FindHostedBy(*search, m_sInviter, m_iInviterProfileId) : -1;
    // The limit is the total number of searches, not the number of repeats.
    if (index < 0 && m_iSearches < kSearches) {
        StartSearch();
        return;
    }
    if (index < 0) {
        GiveUp("no match hosted by " + Narrow(m_sInviter) + " in " + std::to_string(m_iSearches) + " searches");
        return;
    }
    // The index belongs to the results just examined, so no new search may start between the
    // lookup and this call.
    search->JoinResult(index);
    manager->SetLobbyRoute(kLobbyRouteInvited);
    if (IInviteModule* invite = GameFlow::FindModule<IInviteModule>(*this)) invite->AcceptInvite();
    g_lastOutcome = "joined the match of " + Narrow(m_sInviter);
    GameFlow::FireLabel(*this, "GOTO_LOBBY");
}

// Also covers leaving in the middle of a search, whose result is then no longer heard.
void OnlineJoinInviteState::OnExit() { StopObserving(); }
