// The online manager's errors, match making, match-maker states and session forwarding.
#include "libs/onlinelib/OnlineManagerBase.h"

#include "libs/genericlib/PerformanceClock.h"
#include "libs/network/match/GS_NetMatchMaker.h"
#include "libs/network/match/INetMatchMaker.h"
#include "libs/network/match/NetMatchMakerBase.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/network/service/GS_System.h"
#include "libs/onlinelib/LoginModule.h"
#include "libs/network/statistics/StatsRequests.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/RankWriteStatsHelper.h"
#include "libs/onlinelib/SearchManagerBase.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/zunutils/variantxml/VariantXmlReader.h"

namespace ONLINE {

// The mirrored state starts from the match maker's present state, so the first OnStateChanged has
// a true previous state to compare with. The statistics helper is made here because Update and
// QueueStatsRequest use it without a null test.
OnlineManagerBase::OnlineManagerBase(NET::INetMatchMaker* matchMaker) : m_pMatchMaker(matchMaker)
{
    m_iMirroredState = m_pMatchMaker ? m_pMatchMaker->GetState() : 0;
    m_oCreateFormat.m_uiJoinInProgress = 0;
    MakeStatsHelper(nullptr);
}

// The helper stops observing first, then the session and the search manager go while the match
// maker still exists. Shutdown reaches only an adopted match maker; one handed over as a plain
// pointer stays its owner's business.
OnlineManagerBase::~OnlineManagerBase()
{
    if (m_pStatsHelper) m_pStatsHelper->RemoveObserver(this);
    // The session's listeners go before the match maker they may still reach.
    m_pSession.reset();
    m_pSearchManager.reset();
    if (m_pOwnedMatchMaker) m_pOwnedMatchMaker->Shutdown();
}

// The mirrored state is taken over silently: no session is made or destroyed and no observer is
// told, even when the new match maker is already in a lobby.
void OnlineManagerBase::SetMatchMaker(NET::INetMatchMaker* matchMaker)
{
    m_pMatchMaker = matchMaker;
    m_iMirroredState = m_pMatchMaker ? m_pMatchMaker->GetState() : 0;
}

void OnlineManagerBase::AdoptMatchMaker(std::unique_ptr<NET::INetMatchMaker> matchMaker)
{
    // The raw pointer has to be read before the move, which leaves the parameter null.
    SetMatchMaker(matchMaker.get());
    m_pOwnedMatchMaker = std::move(matchMaker);
}

int32_t OnlineManagerBase::InitialiseMatchMaker()
{
    return m_pMatchMaker ? m_pMatchMaker->Initialise(this, kMatchMakerValue, kProtocolVersion) : 0;
}

NET::BitStream* OnlineManagerBase::GetJoinReply()
{
    // Only match makers built on NetMatchMakerBase keep join data. With another kind, with none,
    // or with an empty block the answer is null, so callers must test it. The stream stays the
    // match maker's own, and each call rewinds it.
    auto* mm = dynamic_cast<NET::NetMatchMakerBase*>(m_pMatchMaker);
    if (!mm || mm->GetJoinData().GetBitLength() == 0) return nullptr;
    // The match maker leaves its cursor where it stopped writing the block; it is read from
    // its start.
    mm->GetJoinData().SetCursor(0);
    return &mm->GetJoinData();
}

void OnlineManagerBase::ReleaseJoinReply()
{
    if (auto* mm = dynamic_cast<NET::NetMatchMakerBase*>(m_pMatchMaker)) mm->ReleaseJoinData();
}

// Errors.

void OnlineManagerBase::RecordError(int32_t code, int32_t subcode)
{
    switch (code) {
    case kOnlineErrorMatchMaking:
        if (!m_oFirstError.IsSet()) m_oFirstError = {code, subcode};
        break;
    case kOnlineErrorSessionFailed:
        if (m_pSession) m_pSession->OnManagerError(code, subcode);
        m_oLastError = {code, subcode};
        break;
    case kOnlineErrorAbandoned:
        if (m_pSession) m_pSession->OnManagerError(code, subcode);
        break;
    default: m_oLastError = {code, subcode}; break;
    }
}

void OnlineManagerBase::ReportError(int32_t code, int32_t subcode)
{
    // The count and the connection flag change before AcceptError is asked, so they also cover
    // errors that are then dropped.
    ++m_uiErrors;
    if (code == kConnectionFailureCode) m_bConnectionFailure = true;
    if (!AcceptError(code, subcode)) return;
    // Recorded before it is told, so an observer that calls GetError from its notification already
    // finds the pair.
    RecordError(code, subcode);
    TellError(code, subcode);
}

// The subcode passes through uint32_t so that a negative one isn't sign-extended into a 64-bit
// argument: -1 arrives as 0xFFFFFFFF.
void OnlineManagerBase::TellError(int32_t code, int32_t subcode) { Notify(code, uintptr_t(uint32_t(subcode))); }

bool OnlineManagerBase::HasError() const
{
    return (m_pSession && m_pSession->GetErrorPair().IsSet()) || m_oLastError.IsSet();
}

OnlineErrorPair OnlineManagerBase::GetError() const
{
    // The order is the priority: the first match-making failure hides a later error, and the
    // session's own pair shows only when both of the manager's are unset.
    if (m_oFirstError.IsSet()) return m_oFirstError;
    if (m_oLastError.IsSet()) return m_oLastError;
    if (m_pSession && m_pSession->GetErrorPair().IsSet()) return m_pSession->GetErrorPair();
    return {};
}

OnlineErrorPair OnlineManagerBase::TakeError()
{
    // The pair is copied out before ClearErrors wipes the places it came from. ClearErrors is
    // virtual, so a derived manager's own error state goes with it.
    const OnlineErrorPair error = GetError();
    ClearErrors();
    return error;
}

// Each place is cleared only if it holds exactly the answered pair, code and subcode. An error
// recorded while the notice was up therefore stays: answering {44, 5} leaves a last error of {44,
// 7} alone. The same pair held in two places goes from both.
void OnlineManagerBase::ForgetAnsweredError(const OnlineErrorPair& answered)
{
    if (!answered.IsSet()) return;
    if (m_oFirstError == answered) m_oFirstError.Clear();
    if (m_oLastError == answered) m_oLastError.Clear();
    if (m_pSession && m_pSession->GetErrorPair() == answered) m_pSession->ClearErrorPair();
}

void OnlineManagerBase::ClearErrors()
{
    // Clearing the errors also drops the pending operation, so don't call this while a search or
    // join should still count as running.
    m_iPendingOperation = kPendingNone;
    if (m_pSession) m_pSession->ClearErrorPair();
    m_oLastError.Clear();
    m_oFirstError.Clear();
}

void OnlineManagerBase::AbortMatch()
{
    // Reported before the leave is requested, while the session that has to hear of the abandon
    // still exists; reaching the idle state destroys it.
    ReportError(kOnlineErrorAbandoned, 0);
    if (m_pMatchMaker) m_pMatchMaker->RequestLeave();
}

void OnlineManagerBase::LeaveMatch()
{
    if (m_pMatchMaker) m_pMatchMaker->RequestLeave();
}

// Match making.

int32_t OnlineManagerBase::MatchTypeToIndex(int32_t matchType)
{
    switch (matchType) {
    case MatchData::kTypeSingleRally: return 1;
    case MatchData::kTypeChampionship: return 2;
    case MatchData::kTypeSuperSpecialStage: return 3;
    default: return 0;
    }
}

int32_t OnlineManagerBase::IndexToMatchType(int32_t index)
{
    switch (index) {
    case 1: return MatchData::kTypeSingleRally;
    case 2: return MatchData::kTypeChampionship;
    case 3: return MatchData::kTypeSuperSpecialStage;
    default: return MatchData::kTypeSingleStage;
    }
}

// The base makes no session. OnSessionReady accepts null, and the forwarding callbacks then do
// nothing.
std::unique_ptr<OnlineSessionBase> OnlineManagerBase::CreateSession() { return nullptr; }

void OnlineManagerBase::PrepareCreateFormat(const MatchData& description)
{
    m_oCreateFormat.Clear();
    m_oCreateFormat.m_iSessionKind = description.m_iKind;
    m_oCreateFormat.m_iMaxPlayers = description.GetInt("maxplayers");
    m_oCreateFormat.m_iMatchTypeIndex = MatchTypeToIndex(description.m_iMatchType);
    m_oCreateFormat.m_uiJoinInProgress = 1;
}

void OnlineManagerBase::CreateMatch(const MatchData& description)
{
    // The copy is kept until the lobby is reached: OnSessionReady leaves it untouched after
    // kMMCreating and hands it to the new session.
    m_oHostedMatch.Copy(description);
    PrepareCreateFormat(description);
    if (m_pMatchMaker) m_pMatchMaker->CreateSession(&m_oCreateFormat);
}

void OnlineManagerBase::QuickMatch(int32_t sessionKind, int32_t matchType, uint8_t option,
                                   bool (*order)(const NET::CGS_NetHost*, const NET::CGS_NetHost*))
{
    m_oQueryFormat.Clear();
    m_oQueryFormat.ClearTarget();
    m_oQueryFormat.m_iSessionKind = sessionKind;
    // The value goes in as given, without MatchTypeToIndex, so callers pass an index here and not
    // a MatchData type.
    m_oQueryFormat.m_iMatchTypeIndex = matchType;
    m_oQueryFormat.m_iReserved = 0;
    m_oQueryFormat.m_uiReservedByte = option;
    // The mask is applied after the clearing above and before the query is handed on.
    ApplyContentMask();
    if (m_pMatchMaker) m_pMatchMaker->QuickJoin(&m_oQueryFormat, order);
}

void OnlineManagerBase::CancelQuickMatch()
{
    if (m_pMatchMaker) m_pMatchMaker->CancelQuickJoin();
}

// The nickname and profile id must already be set, for the present values go to the match maker
// here. The returned pair is always unset.
OnlineErrorPair OnlineManagerBase::SetLoginLevel(int32_t level)
{
    m_iLoginLevel = level;
    if (auto* mm = dynamic_cast<NET::NetMatchMakerBase*>(m_pMatchMaker)) mm->SetLocalProfile(m_sNickname, m_uiProfileId);
    return {};
}

void OnlineManagerBase::Reset()
{
    if (auto* mm = dynamic_cast<NET::NetMatchMakerBase*>(m_pMatchMaker)) mm->ClearLocalProfile();
    ClearErrors();
    m_bConnectionFailure = false;
    m_iPendingOperation = kPendingNone;
    // Set to 0 without asking the match maker, as if there were none. A following change to the
    // lobby then doesn't count as coming from a join or a creation.
    m_iMirroredState = 0;
    m_iLoginLevel = 0;
    m_oLastError.Clear();
    // The session closes before the service starts to disconnect.
    DestroySession();
    if (GameSpy::CGS_System* service = GameSpy::CGS_System::GetInstance()) service->BeginDisconnect();
    FreeSearchResults();
}

uint32_t OnlineManagerBase::GetContentMask(bool, const MatchData*) { return 0; }

void OnlineManagerBase::SetRichPresence(const char* textId)
{
    // The id is remembered even when the service or the texts are absent. A null id empties the
    // remembered one and sends no status; an id without a text sends an empty status.
    m_sRichPresence = textId ? textId : "";
    GameSpy::CGS_System* service = GameSpy::CGS_System::GetInstance();
    PlixTextsManager* texts = GetPlixTextsManager();
    if (!service || !texts || !textId) return;
    const char16_t* text = texts->GetText(textId, 0);
    service->SetPresenceStatus(1, text ? text : u"", u"");
}

float OnlineManagerBase::PeerSeconds(float seconds)
{
    if (!PerformanceClock::OnFrameClock()) {
        // Forgetting the last step means that a return to the frame clock starts afresh and
        // doesn't count the gap as one long step.
        m_uiLastPeerStepUs = 0;
        return seconds;
    }
    const uint64_t now = PerformanceClock::WallMicroseconds();
    // The first step on the frame clock, and one where the clock hasn't advanced, give 0.
    // Otherwise the difference is turned into seconds: from 5000000 to 5016000 microseconds is
    // 0.016.
    const float real = m_uiLastPeerStepUs && now > m_uiLastPeerStepUs ? float(now - m_uiLastPeerStepUs) / 1e6f : 0.0f;
    m_uiLastPeerStepUs = now;
    return real;
}

void OnlineManagerBase::Update(float seconds)
{
    // The match maker's, the session's and the statistics' time-outs wait on the service and
    // the other players, who answer in real time: on the frame clock of a fixed-frame-time run
    // they are given the real time since the last step, not the frame's.
    const float peerSeconds = PeerSeconds(seconds);
    if (GameSpy::CGS_System* service = GameSpy::CGS_System::GetInstance()) service->Update();
    if (m_pMatchMaker) m_pMatchMaker->Update(peerSeconds);
    // The session is looked up after the match maker's step, so if a callback in that step
    // replaced or destroyed it, the present one is used.
    if (m_pSession) m_pSession->Update(peerSeconds);
    m_pStatsHelper->Update(peerSeconds);
    FrameStep(seconds);
}

void OnlineManagerBase::MakeStatsHelper(NET::IStatsService* service)
{
    // The old helper loses its observer and is then destroyed along with its queue, which is why
    // SetStatsService refuses while requests are waiting.
    if (m_pStatsHelper) m_pStatsHelper->RemoveObserver(this);
    m_pStatsHelper = std::make_unique<OnlineStatsHelper>(GameSpy::CGS_System::GetInstance(), service);
    m_pStatsHelper->SetLocalProfileId(m_uiProfileId);
    m_pStatsHelper->AddObserver(this);
}

bool OnlineManagerBase::SetStatsService(NET::IStatsService* service)
{
    if (m_pStatsHelper->GetQueueLength() != 0) return false;
    MakeStatsHelper(service);
    return true;
}

void OnlineManagerBase::QueueStatsRequest(SharedHandle<StatsReadingHelper>& helper, bool flag)
{
    (void)flag;
    // Reads around the local player are around the profile presented now.
    m_pStatsHelper->SetLocalProfileId(m_uiProfileId);
    if (helper.Get()) m_pStatsHelper->Enqueue(helper);
    // The caller's handle is released in every case, so it can't be used to reach the request
    // afterwards.
    helper.Release();
}

void OnlineManagerBase::SubmitStatsWrite(const StatsWritingHelper& writer)
{
    NET::StatsWriteRequest request;
    writer.BuildWriteRequest(request);
    // An empty write counts as done at once. Without the game's own match maker it fails at once.
    // In both cases observers are notified before this method returns.
    if (request.GetValues().empty()) {
        OnStatsWritten(true);
        return;
    }
    auto* reporter = dynamic_cast<NET::CGS_NetMatchMaker*>(m_pMatchMaker);
    if (!reporter) {
        OnStatsWritten(false);
        return;
    }
    reporter->WriteSessionStats(request);
}

void OnlineManagerBase::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    (void)argument;
    // The source is compared with the present helper, so an event from any other object is
    // ignored.
    if (source == m_pStatsHelper.get() && event == OnlineStatsHelper::kEventFailureReported)
        ReportError(kStatsErrorCode, kStatsErrorSubcode);
}

void OnlineManagerBase::DestroySession()
{
    if (!m_pSession) return;
    // Taken out first: what the session's observers do on hearing of it finds no session.
    std::unique_ptr<OnlineSessionBase> session = std::move(m_pSession);
    // Destruction follows when the local pointer leaves scope, after Close has returned.
    session->Close();
}

// The match maker's callbacks.

void OnlineManagerBase::WriteJoinInfo(NET::CGS_NetPlayer* player, NET::BitStream& stream)
{
    if (m_pSession) m_pSession->WriteJoinInfo(player, stream);
}

void OnlineManagerBase::OnPlayerJoined(NET::CGS_NetPlayer* player)
{
    if (m_pSession) m_pSession->OnNetPlayerJoined(player);
}

void OnlineManagerBase::OnPlayerLeft(NET::CGS_NetPlayer* player)
{
    if (m_pSession) m_pSession->OnNetPlayerLeft(player);
}

void OnlineManagerBase::OnFatalError(int32_t code, int32_t subcode)
{
    if (m_pSession) m_pSession->OnMatchMakerError(code, subcode);
}

void OnlineManagerBase::OnSessionMessage(NET::BitStream& stream, NET::CGS_NetPlayer* sender)
{
    // The match maker already hands every session message to the process's dispatcher; a
    // session that files its messages elsewhere (two machines in one process) gets its own.
    if (!m_pSession || &m_pSession->GetDispatcher() == &NET::MessageDispatcher::Instance()) return;
    // The cursor is put back after the dispatch, so the caller finds the stream where it left it.
    const uint32_t cursor = stream.GetCursor();
    m_pSession->GetDispatcher().Dispatch(stream, sender);
    stream.SetCursor(cursor);
}

void OnlineManagerBase::OnStatsWritten(bool written)
{
    // 1 is written and 2 is failed; 0, set when arbitration or the start begins, means no answer
    // yet. It is set before the notification so observers read the new value.
    m_iStatsWritten = written ? 1 : 2;
    Notify(kEventStatsWritten, written ? 1 : 0);
}

void OnlineManagerBase::OnFailure(int32_t code, int32_t subcode)
{
    switch (code) {
    case kFailService:
        // Service subcodes 14, 18 and 19 are reported as 3, 23 and 22; any other becomes 0.
        ReportError(kOnlineErrorMatchMaking, subcode == 14 ? 3 : subcode == 18 ? 23 : subcode == 19 ? 22 : 0);
        break;
    case kFailSearch:
        // The search's waiters let go before the error is told, so that nothing waits on
        // over its notice.
        if (m_pSearchManager) m_pSearchManager->OnSearchFailed();
        ReportError(kOnlineErrorMatchMaking, 5);
        break;
    case kFailJoin: {
        static constexpr struct {
            int32_t subcode, code, reported;
        } kJoinFailures[] = {
            {2, kOnlineErrorConnectionLost, 13}, {3, kOnlineErrorConnectionLost, 14},
            {6, kOnlineErrorJoinFailed, 1},      {7, kOnlineErrorJoinFailed, 2},
            {9, kOnlineErrorJoinFailed, 11},     {17, kOnlineErrorJoinFailed, 12},
        };
        // These stand for a subcode missing from the table. Subcode 3 is reported as a lost
        // connection with 14, while an unlisted 5 stays a failed join with 0.
        int32_t reportCode = kOnlineErrorJoinFailed, reportSub = 0;
        for (const auto& f : kJoinFailures)
            if (f.subcode == subcode) reportCode = f.code, reportSub = f.reported;
        ReportError(reportCode, reportSub);
        break;
    }
    // A failed quick join isn't recorded as an error. Observers get the subcode through the same
    // event that reports success with 0.
    case kFailQuickJoin: Notify(kEventQuickJoinResult, uintptr_t(uint32_t(subcode))); break;
    case kFailArbitration: ReportError(kOnlineErrorMatchMaking, 7); break;
    default: ReportError(kOnlineErrorMatchMaking, 0); break;
    }
    m_iPendingOperation = kPendingNone;
}

void OnlineManagerBase::LoadCreateMatchDefaults(MatchData& description)
{
    // Two layers: the built-in defaults first, then the "CreateMatchData" tree over them if the
    // reader has one.
    description.ResetToDefaults();
    VariantXmlReader& reader = VariantXmlReader::GetInstance();
    if (reader.Contains("CreateMatchData"))
        KVElementContainer::AssignTree(description.GetRoot(), reader.GetContainer("CreateMatchData"));
}

void OnlineManagerBase::ReadSelectedSearchResult(MatchData& description)
{
    LoadCreateMatchDefaults(description);
    // A negative index means no selection, and the description then keeps the plain defaults.
    if (m_pSearchManager && m_pSearchManager->GetSelectedIndex() >= 0)
        m_pSearchManager->ReadResultInto(uint32_t(m_pSearchManager->GetSelectedIndex()), description);
}

void OnlineManagerBase::FreeSearchResults()
{
    if (m_pSearchManager) m_pSearchManager->ResetResults();
}

void OnlineManagerBase::OnSessionReady(int32_t previousState)
{
    // The description depends on how the lobby was reached. A quick join, or a join that ended
    // with this machine as host, takes the defaults; a join as guest takes the selected search
    // result; a created match keeps what CreateMatch stored.
    if (previousState == kMMQuickJoining || (previousState == kMMJoining && m_pMatchMaker && m_pMatchMaker->IsHost()))
        LoadCreateMatchDefaults(m_oHostedMatch);
    else if (previousState == kMMJoining)
        ReadSelectedSearchResult(m_oHostedMatch);
    DestroySession();
    m_pSession = CreateSession();
    // Observers hear of this before the session has its match data or has entered the lobby, and
    // also when CreateSession returned null.
    Notify(kEventSessionCreated, 0);
    if (m_pSession) {
        m_pSession->SetMatchData(&m_oHostedMatch);
        m_pSession->EnterLobby();
    }
    // Reset only after EnterLobby, since the session was given a pointer to this description. The
    // search results are also freed last, because the guest's description is read from them.
    m_oHostedMatch.ResetToDefaults();
    FreeSearchResults();
}

void OnlineManagerBase::OnStateChanged(int32_t state)
{
    // Saved before it is overwritten, because the lobby case decides by the state that was left.
    const int32_t previous = m_iMirroredState;
    m_iMirroredState = state;
    switch (state) {
    case kMMIdle:
        SetRichPresence("OL_RICH_PRESENCE");
        m_iPendingOperation = kPendingNone;
        // The session lives on through kMMLeaving and kMMFailed; it is destroyed when the match
        // maker is idle again.
        DestroySession();
        break;
    case kMMSearching: m_iPendingOperation = kPendingSearch; break;
    case kMMCreating: m_iPendingOperation = kPendingCreate; break;
    case kMMJoining:
    case kMMQuickJoining: m_iPendingOperation = kPendingJoin; break;
    case kMMLobby:
    case kMMLobbySpectating:
        SetRichPresence("OL_RICH_PRESENCE_LOBBY");
        // The quick join's success is told before OnSessionReady replaces the session, so its
        // observers can't count on the new one yet.
        if (previous == kMMQuickJoining) Notify(kEventQuickJoinResult, 0);
        if (previous == kMMCreating || previous == kMMJoining || previous == kMMQuickJoining) {
            // The match is created or joined: nothing is pending any more, or the lobby's
            // page would put the wait dialog up on entry and nothing would take it down.
            m_iPendingOperation = kPendingNone;
            OnSessionReady(previous);
        }
        else if (m_pSession)
            m_pSession->OnMatchMakerStateChanged(state, previous);
        break;
    case kMMArbitrating:
    case kMMStarting:
        // The previous result is forgotten before the session hears of the new state.
        m_iStatsWritten = 0;
        if (m_pSession) m_pSession->OnMatchMakerStateChanged(state, previous);
        break;
    case kMMRacing:
        SetRichPresence("OL_RICH_PRESENCE_RACING");
        if (m_pSession) m_pSession->OnMatchMakerStateChanged(state, previous);
        break;
    case kMMEnded:
        if (m_pSession) m_pSession->OnMatchMakerStateChanged(state, previous);
        break;
    case kMMLeaving: m_iPendingOperation = kPendingLeave; break;
    case kMMFailed: m_iPendingOperation = kPendingNone; break;
    default: break;
    }
}

bool OnlineManagerBase::AddModule(IModule* module)
{
    if (!module) return false;
    // Modules are filed by type id, one for each, so a second module of the same type takes the
    // first one's place.
    return m_oModules.InsertOrAssign(module->GetTypeDescriptor()->GetId(), module);
}

void OnlineManagerBase::RemoveModule(IModule* module)
{
    if (!module) return;
    const ZUN::CObjectId id = module->GetTypeDescriptor()->GetId();
    // Only the module actually filed is erased, so one that was replaced can't remove its
    // successor.
    if (FindModule(id) == module) m_oModules.Erase(id);
}

IModule* OnlineManagerBase::FindModule(const ZUN::CObjectId& classId) const
{
    return m_oModules.FindAs<IModule>(classId);
}

ILoginModule* OnlineManagerBase::GetLoginModule() const
{
    // The lookup uses LoginModule's type id, so another ILoginModule is found only if its
    // descriptor has that id. Null when none is filed.
    return dynamic_cast<ILoginModule*>(FindModule(LoginModule::kType.GetId()));
}

} // namespace ONLINE
