// The online session shared by every machine of a match.
#include "libs/onlinelib/OnlineSessionBase.h"

#include <algorithm>

#include "libs/genericlib/PerformanceClock.h"
#include "libs/network/match/GS_NetClient.h"
#include "libs/network/match/GS_NetPlayer.h"
#include "libs/network/match/INetMatchMaker.h"
#include "libs/network/match/NetMatchMakerBase.h"
#include "libs/network/match/NetProperty.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/network/transport/NetTypes.h"
#include "libs/network/transport/UGNetworkManager.h"
#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/onlinelib/OnlineSearchManager.h"
#include "libs/onlinelib/OnlineTrackKeys.h"
#include "libs/onlinelib/RematchTask.h"
#include "libs/onlinelib/SyncKickTask.h"
#include "libs/onlinelib/VotingTask.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/text/TextEntry.h"
#include "libs/zunutils/variantxml/VariantXmlReader.h"

namespace ONLINE {

namespace {
// Every session message goes on the session channel with send option 4.
// The latency assumed for a player the match maker does not know.
constexpr int32_t kUnknownLatency = 500;
// OnMatchMakerError gives this one code its own error pair; the other codes share a general one.
constexpr int32_t kMatchMakerLostCode = 0x8200003;
} // namespace

// In milliseconds, the unit of the net time it is added to. While it is 0, GetLobbyTimeLeft gives
// 0 whatever the deadline.
uint32_t OnlineSessionBase::s_uiLobbyDuration = 0;
// Handed to StartSyncKick as seconds when a round begins.
int32_t OnlineSessionBase::s_iGoToRaceTimeout = 30;
int32_t OnlineSessionBase::s_iGoToLobbyTimeout = 30;

void OnlineSessionBase::SetSyncKickTimeouts(int32_t goToRace, int32_t goToLobby)
{
    s_iGoToRaceTimeout = goToRace;
    s_iGoToLobbyTimeout = goToLobby;
}
// Latency limits from slowest to fastest. GetConnectionLevel stops at the first limit the latency
// is under, so the values have to stay in descending order.
int32_t OnlineSessionBase::s_aConnectionThresholds[kConnectionThresholdCount] = {170, 110, 80, 60};

void OnlineSessionBase::SetConnectionThresholds(const int32_t* values, uint32_t count)
{
    // Values past the table's end are ignored, and a shorter list leaves the remaining limits as
    // they were.
    for (uint32_t i = 0; i < std::min(count, kConnectionThresholdCount); ++i) s_aConnectionThresholds[i] = values[i];
}

OnlineSessionBase::OnlineSessionBase(OnlineManagerBase* manager)
    : OnlineSessionBase(manager, NET::MessageDispatcher::Instance())
{
}

// Registers the handler of each session message. Those added with Listen parse the stream
// themselves, while the other two forms hand over a message struct. The base listener is given the
// dispatcher, so a session can also run on one that is not the shared instance.
OnlineSessionBase::OnlineSessionBase(OnlineManagerBase* manager, NET::MessageDispatcher& dispatcher)
    : NET::MessageListener(dispatcher), m_pManager(manager)
{
    Listen(kMsgPlayerRecord, &OnlineSessionBase::OnPlayerRecordMessage);
    Listen(kMsgRosterEntry, &OnlineSessionBase::OnRosterEntryMessage);
    ListenCast(kMsgPlayerStatusChanged, &OnlineSessionBase::OnPlayerStatusMessage);
    ListenCast(kMsgGameInitEnd, &OnlineSessionBase::OnGameInitEndMessage);
    Listen(kMsgBackToLobby, &OnlineSessionBase::OnBackToLobbyMessage);
    Listen(kMsgMatchData, &OnlineSessionBase::OnMatchDataMessage);
    ListenCast(kMsgLobbyTimer, &OnlineSessionBase::OnLobbyTimerMessage);
    Listen(kMsgNotEnoughPlayers, &OnlineSessionBase::OnNotEnoughPlayersMessage);
    ListenCast(kMsgSyncKick, &OnlineSessionBase::OnSyncKickMessage);
    ListenStruct(kMsgVotingAnnounce, &OnlineSessionBase::OnVotingAnnounceMessage);
    ListenStruct(kMsgVotingStart, &OnlineSessionBase::OnVotingStartMessage);
    ListenStruct(kMsgVotingCast, &OnlineSessionBase::OnVotingCastMessage);
    ListenStruct(kMsgVotingResults, &OnlineSessionBase::OnVotingResultsMessage);
    ListenStruct(kMsgVotingAnnounceSpectator, &OnlineSessionBase::OnVotingAnnounceSpectatorMessage);
    // The chat log gets the match maker as it stands at construction, null when there is no
    // manager.
    m_ChatLog.Bind(GetMatchMaker());
    ListenStruct(kMsgChat, &OnlineSessionBase::OnChatMessage);
}

// The tasks are bound to this session, so they are deleted here, while its other members still
// exist.
OnlineSessionBase::~OnlineSessionBase() { m_aTasks.clear(); }

NET::INetMatchMaker* OnlineSessionBase::GetMatchMaker() const { return m_pManager ? m_pManager->GetMatchMaker() : nullptr; }

// The match maker's answer counts when there is one. On a bare link the host id must also be
// non-zero; otherwise a session with neither id set would take itself for the host, 0 being equal
// to 0.
bool OnlineSessionBase::IsHost() const
{
    if (NET::INetMatchMaker* mm = GetMatchMaker()) return mm->IsHost();
    return m_uiHostId != 0 && m_uiHostId == m_uiLinkLocalId;
}

int32_t OnlineSessionBase::GetMatchMakerState() const
{
    NET::INetMatchMaker* mm = GetMatchMaker();
    return mm ? mm->GetState() : 0;
}

// Milliseconds in 32 bits. Without a match maker it is the machine's clock plus the link's offset,
// added in 64 bits before the cut so that a negative offset works: 5000 with an offset of -200
// gives 4800.
uint32_t OnlineSessionBase::GetNetTime() const
{
    if (NET::INetMatchMaker* mm = GetMatchMaker()) return uint32_t(mm->GetNetTime());
    return uint32_t(int64_t(PerformanceClock::WallMicroseconds() / 1000) + m_iClockOffsetMs);
}

void OnlineSessionBase::GetNetPlayers(std::vector<NET::CGS_NetPlayer*>& out) const
{
    if (NET::INetMatchMaker* mm = GetMatchMaker()) mm->GetPlayers(out);
}

// Counts the match maker's whole list, spectators included. Without a match maker it is 0, even
// when the link has players.
uint32_t OnlineSessionBase::GetPlayerCount() const
{
    // Asked every lobby frame: the list's room is kept between calls.
    m_aPlayerScratch.clear();
    GetNetPlayers(m_aPlayerScratch);
    return uint32_t(m_aPlayerScratch.size());
}

// An index past the end gives 0, the value used for no player. The list is fetched anew on each
// call, so an index may mean another player once someone joins or leaves.
uint64_t OnlineSessionBase::GetNetPlayerIdAt(uint32_t index) const
{
    m_aPlayerScratch.clear();
    GetNetPlayers(m_aPlayerScratch);
    const NET::CGS_NetPlayer* p = index < m_aPlayerScratch.size() ? m_aPlayerScratch[index] : nullptr;
    return p ? p->GetId() : 0;
}

// The scratch list is refilled here and in GetLocalPlayer. Code that looks players up while
// walking a list therefore keeps a list of its own, as CheckRoster and GetRaceEntrants do.
NET::CGS_NetPlayer* OnlineSessionBase::FindNetPlayer(uint64_t id) const
{
    // Asked for every row of the lobby's players list: the list's room is kept.
    std::vector<NET::CGS_NetPlayer*>& players = m_aLookupScratch;
    players.clear();
    GetNetPlayers(players);
    for (NET::CGS_NetPlayer* p : players)
        if (p && p->GetId() == id) return p;
    return nullptr;
}

NET::CGS_NetPlayer* OnlineSessionBase::GetLocalPlayer() const
{
    std::vector<NET::CGS_NetPlayer*>& players = m_aLookupScratch;
    players.clear();
    GetNetPlayers(players);
    for (NET::CGS_NetPlayer* p : players)
        if (p && p->IsPlayerLocal()) return p;
    return nullptr;
}

// With a match maker this is 0 until the local player appears in its list; on a bare link it is
// the id given to SetTransport.
uint64_t OnlineSessionBase::GetLocalPlayerId() const
{
    if (!GetMatchMaker()) return m_uiLinkLocalId;
    const NET::CGS_NetPlayer* p = GetLocalPlayer();
    return p ? p->GetId() : 0;
}

// The race's link.

void OnlineSessionBase::SetTransport(NET::UGNetworkManager* transport, uint64_t localId)
{
    m_pTransport = transport;
    m_uiLinkLocalId = localId;
}

// The link's player and the lobby record are made separately, each only when missing. Adding the
// same id twice changes nothing, and a record already there keeps its status and choices.
void OnlineSessionBase::AddPlayer(uint64_t id)
{
    if (!m_aLinkPlayers.count(id)) {
        auto player = std::make_unique<NET::CNetPlayerBase>(nullptr, 0);
        player->SetId(id);
        player->SetValid(true);
        m_aLinkPlayers.emplace(id, std::move(player));
    }
    if (!HasPlayer(id)) {
        PlayerData record;
        record.m_uiPlayerId = id;
        record.m_iStatus = kStatusNotReady;
        m_Players.Set(record, id);
    }
}

// Fails only when the id had neither a link player nor a record. Observers are told last, so they
// see the lists without him.
bool OnlineSessionBase::RemovePlayer(uint64_t id)
{
    const bool wasLinked = m_aLinkPlayers.erase(id) != 0;
    const bool hadRecord = m_Players.Remove(id) != 0;
    if (!wasLinked && !hadRecord) return false;
    m_aRoster.erase(id);
    NotifyPlayer(kEventPlayerLeft, id);
    return true;
}

uint64_t OnlineSessionBase::GetHostPlayerId() const
{
    if (!GetMatchMaker()) return m_uiHostId;
    std::vector<NET::CGS_NetPlayer*> players;
    GetNetPlayers(players);
    for (NET::CGS_NetPlayer* p : players)
        if (p && p->IsPlayerHost()) return p->GetId();
    return 0;
}

// On a bare link the senders are the players made by AddPlayer, so a peer that was not added is
// unknown here and its data is dropped.
NET::CNetPlayerBase* OnlineSessionBase::FindSender(uint64_t id) const
{
    if (GetMatchMaker()) return FindNetPlayer(id);
    auto it = m_aLinkPlayers.find(id);
    return it == m_aLinkPlayers.end() ? nullptr : it->second.get();
}

void OnlineSessionBase::GetPlayerIds(std::vector<uint64_t>& out) const
{
    out.clear();
    if (GetMatchMaker()) {
        std::vector<NET::CGS_NetPlayer*> players;
        GetNetPlayers(players);
        for (NET::CGS_NetPlayer* p : players)
            if (p) out.push_back(p->GetId());
    } else {
        for (const auto& [id, player] : m_aLinkPlayers) out.push_back(id);
    }
}

// Builds one list from three sources: the records, the players met and the local player. Records 7
// and 3, met players 3 and 9 and local id 7 give 3, 7, 9. Ids come out in ascending order, so
// machines that know the same players list them alike.
void OnlineSessionBase::GetRaceEntrants(std::vector<RaceEntrant>& out) const
{
    out.clear();
    // The player list, and the players the match maker (or the link) has met without a
    // record yet.
    std::vector<uint64_t> ids, met;
    m_Players.GetIds(ids);
    GetPlayerIds(met);
    ids.insert(ids.end(), met.begin(), met.end());
    const uint64_t localId = GetLocalPlayerId();
    if (localId != 0) ids.push_back(localId);
    std::sort(ids.begin(), ids.end());
    // unique drops neighbouring duplicates only, which is why the ids are sorted first.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (uint64_t id : ids) {
        if (id == 0) continue;
        RaceEntrant e;
        e.id = id;
        e.local = id == localId;
        const NET::CGS_NetPlayer* player = GetMatchMaker() ? FindNetPlayer(id) : nullptr;
        // The match maker's flag and the record's status may differ for a while; either one makes
        // the player a spectator.
        e.spectator = IsSpectator(player) || GetPlayerStatus(id) == kStatusSpectator;
        out.push_back(e);
    }
}

// Mode 3 goes on the states channel and any other mode on the ordered one. With a transport set,
// the match maker is not tried, even if the transport's send fails.
bool OnlineSessionBase::Deliver(NET::BitStream& stream, uint64_t to, int mode)
{
    const uint32_t channel = mode == 3 ? kChannelStates : kChannelOrdered;
    if (m_pTransport) return m_pTransport->SendTo(to, stream, channel, NET::kQueueDefault, NET::kModeDefault, 0);
    NET::INetMatchMaker* mm = GetMatchMaker();
    NET::CGS_NetPlayer* player = FindNetPlayer(to);
    return mm && player && mm->SendToPlayer(player, stream, channel, kSessionSendOption, kSessionSendOption);
}

bool OnlineSessionBase::SendToAll(NET::BitStream& stream, int mode)
{
    stream.AlignForWrite();
    std::vector<uint64_t> ids;
    GetPlayerIds(ids);
    const uint64_t local = GetLocalPlayerId();
    bool all = true;
    // Deliver stands before the "&& all", so one failed peer does not keep the rest from being
    // sent to. The result is true only if each send worked, and also when there was nobody to send
    // to.
    for (uint64_t id : ids)
        if (id != local) all = Deliver(stream, id, mode) && all;
    return all;
}

// Refuses the local player's own id and ids that FindSender does not know, before the stream is
// touched.
bool OnlineSessionBase::SendToPeer(NET::BitStream& stream, uint64_t id, int mode)
{
    if (id == GetLocalPlayerId() || !FindSender(id)) return false;
    stream.AlignForWrite();
    return Deliver(stream, id, mode);
}

void OnlineSessionBase::OnDataReceived(uint64_t sender, uint32_t, NET::BitStream* stream)
{
    if (!stream) return;
    // Data that claims to come from the local player is treated like data from an unknown sender:
    // counted as dropped and not dispatched.
    NET::CNetPlayerBase* from = sender == GetLocalPlayerId() ? nullptr : FindSender(sender);
    if (!from) {
        ++m_uiDropped;
        return;
    }
    m_Dispatcher.Dispatch(stream->GetData(), stream->GetByteLength(), from);
}

bool OnlineSessionBase::IsSpectator(const NET::CGS_NetPlayer* player) { return player && player->IsPlayerSpectator(); }

// A player without a record reads as not ready, so this result does not tell whether he has one.
int32_t OnlineSessionBase::GetPlayerStatus(uint64_t id) const
{
    const PlayerData* r = m_Players.Find(id);
    return r ? r->m_iStatus : kStatusNotReady;
}

bool OnlineSessionBase::IsLocalPlayerListed() const
{
    if (!GetMatchMaker()) return m_uiLinkLocalId != 0;
    return GetLocalPlayer() != nullptr;
}

// False while the local player is unlisted or has no record, whatever status is asked for.
bool OnlineSessionBase::IsLocalEntryState(int32_t status) const
{
    if (!IsLocalPlayerListed()) return false;
    const PlayerData* local = m_Players.Find(GetLocalPlayerId());
    return local && local->m_iStatus == status;
}

// Observers receive the address of a copy on this stack, since a 64-bit id need not fit the
// argument. They must read the id during the call and not keep the pointer.
void OnlineSessionBase::NotifyPlayer(int32_t event, uint64_t id)
{
    uint64_t value = id;
    Notify(event, reinterpret_cast<uintptr_t>(&value));
}

// The match maker's broadcast. Unlike the overload with a mode it does not use the transport, and
// it fails without a match maker.
bool OnlineSessionBase::SendToAll(NET::BitStream& stream)
{
    NET::INetMatchMaker* mm = GetMatchMaker();
    return mm && mm->SendToAll(stream, kSessionChannel, kSessionSendOption, kSessionSendOption);
}

bool OnlineSessionBase::SendTo(NET::CGS_NetPlayer* player, NET::BitStream& stream)
{
    NET::INetMatchMaker* mm = GetMatchMaker();
    return mm && player && mm->SendToPlayer(player, stream, kSessionChannel, kSessionSendOption, kSessionSendOption);
}

// One message id byte, then the record, which is the same layout WriteJoinInfo uses for each
// player. A null receiver means everyone.
void OnlineSessionBase::SendRecord(uint8_t id, const PlayerData& record, NET::CGS_NetPlayer* to)
{
    NET::BitStream stream(1 + PlayerData::kWireSize);
    stream.WriteByte(id);
    record.Write(stream);
    if (to)
        SendTo(to, stream);
    else
        SendToAll(stream);
}

void OnlineSessionBase::SendMatchDataToAll()
{
    NET::BitStream stream(1024);
    stream.WriteByte(kMsgMatchData);
    WriteMatchData(stream);
    SendToAll(stream);
}

// Fails on a client, or when the description refuses the value. The online service is told of a
// change even with notify false; in that case the peers and the observers do not hear of it from
// here.
bool OnlineSessionBase::SetMatchAttribute(std::string_view name, const ZUN::GVariant& value, bool notify)
{
    if (!IsHost() || !m_MatchData.SetParameter(name, value)) return false;
    OnMatchDataChanged();
    ReportMatchAttribute(name);
    if (notify) {
        SendMatchDataToAll();
        Notify(kEventMatchDataChanged, 0);
    }
    return true;
}

void OnlineSessionBase::ReportMatchAttribute(std::string_view name)
{
    NET::INetMatchMaker* mm = GetMatchMaker();
    const NamedParameterList* parameter = m_MatchData.GetRoot().FindChild(name);
    if (!mm || !parameter) return;
    const ZUN::GVariant& value = parameter->GetValue();
    // The track is reported as a text key under "mapname", before the "custom" flag is looked at,
    // so it does not need that flag. A track without a key is not reported.
    if (name == "track") {
        const std::string key = MakeTrackKey(value.GetInt());
        if (!key.empty()) mm->SetSessionProperty(NET::CNetProperty("mapname", NET::NetAttribute(key.c_str(), false)));
        return;
    }
    const NamedParameterList::Attribute* custom = parameter->Find("custom");
    if (!custom || !custom->m_Value.GetBool()) return;
    const std::string key = CXR_OnlineSearchManager::ReportedKey(parameter->GetName());
    // The widths match the kinds registered in RegisterReportedKeys. A 32-bit unsigned value is
    // passed as signed with the same bits, so 4294967295 goes out as -1.
    switch (value.GetType()) {
    case ZUN::GVariant::kInt:
    case ZUN::GVariant::kUInt: mm->SetSessionProperty(NET::CNetProperty(key, NET::NetAttribute(int32_t(value.GetUInt())))); break;
    case ZUN::GVariant::kInt64:
    case ZUN::GVariant::kUInt64: mm->SetSessionProperty(NET::CNetProperty(key, NET::NetAttribute(value.GetUInt64()))); break;
    default: break;
    }
}

bool OnlineSessionBase::UpdateLocalPlayerData(const PlayerData& record)
{
    PlayerData* local = GetLocalPlayerRecord();
    if (!local) return false;
    // Only the choices are copied, and the last of them keeps its present value. Id, name and
    // status stay those of the local record.
    for (uint32_t i = 0; i < PlayerData::kChoiceCount - 1; ++i) local->m_aChoiceIds[i] = record.m_aChoiceIds[i];
    OnPlayerChoiceTaken(local->m_uiPlayerId);
    SendRecord(kMsgPlayerRecord, *local, nullptr);
    return true;
}

// Acts only while the match maker is in the game, so a second call after the state has moved on
// does nothing. The status goes out before EndGame. The returned pair is the default one in either
// case.
OnlineErrorPair OnlineSessionBase::ReportMatchEnd()
{
    NET::INetMatchMaker* mm = GetMatchMaker();
    if (mm && mm->GetState() == NET::kStateInGame) {
        SetLocalStatus(kStatusRaceOver);
        mm->EndGame();
    }
    return OnlineErrorPair{};
}

// Changes the local record, tells the peers and then the observers. Without a local record nothing
// is sent, so the record has to exist first.
void OnlineSessionBase::SetLocalStatus(int32_t status)
{
    PlayerData* local = GetLocalPlayerRecord();
    if (!local) return;
    local->m_iStatus = status;
    NET::BitStream stream(MsgPlayerStatusChanged::kSize);
    MsgPlayerStatusChanged{status, local->m_uiPlayerId}.Write(stream);
    SendToAll(stream);
    NotifyPlayer(kEventPlayerChanged, local->m_uiPlayerId);
}

// The lobby countdown.

void OnlineSessionBase::StartLobbyTimer(uint32_t deadline)
{
    if (deadline != 0) {
        m_uiLobbyDeadline = deadline;
        // The time left stays 0 until the next UpdateLobbyTimer works it out from the deadline.
        m_uiLobbyTimeLeft = 0;
    } else {
        m_uiLobbyDeadline = GetNetTime() + s_uiLobbyDuration;
        m_uiLobbyTimeLeft = s_uiLobbyDuration;
        if (IsHost()) {
            NET::BitStream stream(MsgLobbyTimer::kSize);
            MsgLobbyTimer{m_uiLobbyDeadline}.Write(stream);
            SendToAll(stream);
        }
    }
    m_bLobbyTimerChanged = true;
}

void OnlineSessionBase::ResetLobbyTimer()
{
    m_uiLobbyDeadline = 0;
    m_uiLobbyTimeLeft = 0;
    m_bLobbyTimerChanged = false;
}

void OnlineSessionBase::UpdateLobbyTimer(uint32_t netTime)
{
    // Compared before subtracting, because the unsigned difference would wrap to a huge value once
    // the deadline has passed.
    const uint32_t left = m_uiLobbyDeadline < netTime ? 0 : m_uiLobbyDeadline - netTime;
    // Marks a change only when the whole second does. With a deadline of 70000, going from 68500
    // to 68900 leaves 1500 and then 1100, both second 1; at 69100 there are 900 left and the mark
    // is set.
    if (left / 1000 != m_uiLobbyTimeLeft / 1000) m_bLobbyTimerChanged = true;
    m_uiLobbyTimeLeft = left;
}

// A deadline set by another machine can lie further off than the local duration: with a duration
// of 60000, 60250 left is given as 60000.
uint32_t OnlineSessionBase::GetLobbyTimeLeft() const { return std::min(m_uiLobbyTimeLeft, s_uiLobbyDuration); }

// The changed mark also hides the countdown between ResetLobbyTimer and the next start; the
// deadline check covers a countdown that has none.
bool OnlineSessionBase::IsLobbyTimerShown() const
{
    return m_bLobbyTimerEnabled && IsInMatchPhase() && m_bLobbyTimerChanged && m_uiLobbyDeadline != 0;
}

void OnlineSessionBase::SetMenuState(int32_t state)
{
    m_iMenuState = state;
    // Runs one step at once instead of waiting for the next frame. A frame time of 0 keeps timers
    // in overriding classes from advancing.
    if (state == kMenuStateCarSetup) Update(0.0f);
}

bool OnlineSessionBase::IsInMatchPhase() const
{
    const int32_t s = GetMatchMakerState();
    return (m_iPhase == kPhaseRace && s != kMMLeaving) || s == kMMLobby || s == kMMLobbySpectating;
}

// A local status of starting counts as running even before the match maker's state has moved,
// because StartMatch sets the status before it calls StartGame.
bool OnlineSessionBase::IsMatchRunning() const
{
    const int32_t s = GetMatchMakerState();
    if (s == kMMArbitrating || s == kMMStarting) return true;
    const PlayerData* local = m_Players.Find(GetLocalPlayerId());
    return local && local->m_iStatus == kStatusStarting && s != kMMLeaving;
}

// The frame step and the match maker's callbacks.

void OnlineSessionBase::Update(float)
{
    // Without a match maker the tasks are not stepped here either.
    if (!GetMatchMaker()) return;
    const int32_t s = GetMatchMakerState();
    const uint32_t t = GetNetTime();
    if (s == kMMLobbySpectating || s == kMMInRace || s == kMMEnding || (s == kMMEnded && m_iPhase != kPhaseRace)) {
        if (IsHost()) HostUpdate(t);
    } else if (s == kMMLobby) {
        // The countdown runs only with someone else in the lobby. Alone, the time left stays where
        // it was.
        if (GetPlayerCount() > 1 && m_bLobbyTimerEnabled) UpdateLobbyTimer(t);
    } else if (s == kMMEnded && m_iPhase == kPhaseRace && IsHost() && AreAllBackInLobby()) {
        // The host waits until each record shows a player back from the race, then orders the
        // return. Clients accept this message from the host alone, and the host sends its own new
        // status after it, from ReturnToLobby.
        NET::BitStream stream(1);
        stream.WriteByte(kMsgBackToLobby);
        SendToAll(stream);
        ReturnToLobby();
        RestartLobbyTimer();
        if (m_pManager) m_pManager->SetState(0);
        m_iPhase = kPhaseLobby;
    }
    UpdateTasks();
}

void OnlineSessionBase::UpdateTasks()
{
    // The tasks in key order; a finished or failed one goes.
    for (auto it = m_aTasks.begin(); it != m_aTasks.end();) {
        // A task ends by returning kFinished or kFailed. Removing its own entry from inside Update
        // would invalidate the iterator that stands on it.
        const int32_t state = it->second->Update();
        if (state == OnlineTask::kFinished || state == OnlineTask::kFailed)
            it = m_aTasks.erase(it);
        else
            ++it;
    }
}

// The session takes ownership, so the caller must not delete the task. It is filed under its own
// id, one task for each id, and bound to the session before it is filed.
void OnlineSessionBase::AddTask(OnlineTask* task)
{
    if (!task) return;
    task->Bind(this);
    std::unique_ptr<OnlineTask>& slot = m_aTasks[task->GetTaskId()];
    // Filing the same task twice must stop here, as resetting the pointer to the object it already
    // owns would delete that object.
    if (slot.get() == task) return;
    // The task it replaces is deleted (it was leaked before).
    slot.reset(task);
}

// The pointer stays the session's and is good only until the task finishes, is removed or is
// replaced.
OnlineTask* OnlineSessionBase::FindTask(int32_t key) const
{
    auto it = m_aTasks.find(key);
    return it == m_aTasks.end() ? nullptr : it->second.get();
}

bool OnlineSessionBase::RemoveTask(int32_t key) { return m_aTasks.erase(key) != 0; }

// Makes a record with default choices and puts it in place of any the player had. The status comes
// from the match maker's spectator flag.
void OnlineSessionBase::AddPlayerRecord(NET::CGS_NetPlayer* player)
{
    if (!player) return;
    PlayerData record;
    record.m_uiPlayerId = player->GetId();
    // A player who joins while a race runs watches it.
    record.m_iStatus = IsSpectator(player) ? kStatusSpectator : kStatusNotReady;
    record.m_sName = player->GetName();
    m_Players.Set(record, record.m_uiPlayerId);
}

void OnlineSessionBase::OnNetPlayerJoined(NET::CGS_NetPlayer* player)
{
    if (!player) return;
    // Exactly 2, so the countdown begins when the second player arrives and a third or fourth does
    // not start it again.
    if (GetPlayerCount() == 2) {
        // The host restarts the countdown and sends its deadline; a client takes it.
        if (IsHost()) RestartLobbyTimer();
        m_bLobbyTimerEnabled = true;
    }
    // A record that is already there is kept, with the choices it holds.
    if (!HasPlayer(player->GetId())) AddPlayerRecord(player);
    NotifyPlayer(kEventPlayerJoined, player->GetId());
    OnPlayerJoined(player);
    for (auto& [key, task] : m_aTasks) task->OnPlayerJoined(player);
}

void OnlineSessionBase::OnNetPlayerLeft(NET::CGS_NetPlayer* player)
{
    if (!player) return;
    // The id is read at the start, as the later steps work by id.
    const uint64_t id = player->GetId();
    // A race without its host cannot end the normal way: the game closes it here.
    if (!IsHost() && player->IsPlayerHost()) OnRaceClosingNotice();
    // The tasks and the OnPlayerLeft hook run while the player's record still exists, so they can
    // look it up; it is removed further down.
    for (auto& [key, task] : m_aTasks) task->OnPlayerLeft(player);
    OnPlayerLeft(player);
    if (GetPlayerCount() < 2) {
        if (IsHost()) RestartLobbyTimer();
        m_bLobbyTimerEnabled = false;
    }
    m_Players.Remove(id);
    m_aRoster.erase(id);
    // A departure can complete the roster. With A and B entered and C still awaited, C leaving the
    // match maker's list means nobody is missing, and without this check the others would go on
    // waiting.
    CheckRoster();
    NotifyPlayer(kEventPlayerLeft, id);
    ShortageCheck();
}

// Reports at most one shortage until a change of state sets the flag again; several players
// leaving together therefore give one error. Only the host reports.
void OnlineSessionBase::ShortageCheck()
{
    if (!IsHost() || !m_bShortageReportable) return;
    const int32_t s = GetMatchMakerState();
    bool short_ = false;
    if (s == kMMArbitrating || s == kMMStarting || s == kMMInRace) {
        std::vector<NET::CGS_NetPlayer*> players;
        GetNetPlayers(players);
        // Spectators do not make a race: one racer and three spectators still count as too few.
        short_ = std::count_if(players.begin(), players.end(), [](auto* p) { return !IsSpectator(p); }) < 2;
    } else {
        short_ = IsShortOfPlayers();
    }
    if (!short_) return;
    if (m_pManager) m_pManager->ReportError(kErrorShortOfPlayers, 0);
    m_bShortageReportable = false;
}

// Follows the match maker through a match: arbitration, start, race, end and the way back to the
// lobby. It also sets the shortage flag again at the points where a new shortage should be told.
void OnlineSessionBase::OnMatchMakerStateChanged(int32_t state, int32_t previous)
{
    switch (state) {
    case kMMArbitrating:
        Notify(kEventMatchStarting, 0);
        m_bShortageReportable = true;
        OnMatchStarting();
        break;
    case kMMStarting: {
        m_MatchData.SetInProgress(true);
        m_bShortageReportable = true;
        NET::CGS_NetPlayer* local = GetLocalPlayer();
        // A racing client announces itself here. The host does the same for itself in StartMatch,
        // and a spectator has no part in the roster.
        if (!IsHost() && local && !IsSpectator(local)) {
            SetLocalStatus(kStatusStarting);
            Notify(kEventRaceStarting, 0);
            std::vector<NET::CGS_NetPlayer*> players;
            GetNetPlayers(players);
            auto host = std::find_if(players.begin(), players.end(), [](auto* p) { return p && p->IsPlayerHost(); });
            // This record is the client's roster entry. The host gathers these entries in
            // OnRosterEntryMessage, and CheckRoster lets the race go on once no racer is missing.
            if (const PlayerData* own = GetLocalPlayerRecord(); own && host != players.end())
                SendRecord(kMsgRosterEntry, *own, *host);
        }
        OnMatchStarted();
        break;
    }
    case kMMInRace:
        if (m_iPhase == kPhaseLobby && m_pManager) m_pManager->SetState(0);
        OnRaceRunning();
        break;
    case kMMEnded:
        m_MatchData.SetInProgress(false);
        // Entries left from this race would make the next roster look partly filled.
        m_aRoster.clear();
        m_bShortageReportable = true;
        ResetLobbyTimer();
        Notify(kEventMatchEnded, 0);
        OnMatchClosing();
        break;
    case kMMLobby:
    case kMMLobbySpectating: {
        // Coming back from a race; the first arrival is EnterLobby's.
        if (previous >= 2 && previous <= kMMLobbySpectating) break;
        m_MatchData.SetInProgress(false);
        // The host changes its phase in ReturnToLobby, once everyone is back; Update relies on it
        // still being in the race phase until then.
        if (!IsHost()) m_iPhase = kPhaseLobby;
        if (m_pManager) m_pManager->SetState(0);
        NET::CGS_NetPlayer* local = GetLocalPlayer();
        // A player who watched the last race, and whom the match maker no longer lists as a
        // spectator, becomes an ordinary lobby player again.
        if (GetPlayerStatus(GetLocalPlayerId()) == kStatusSpectator && local && !IsSpectator(local) &&
            GetLocalPlayerRecord())
            SetLocalStatus(kStatusNotReady);
        OnReturnedToLobby();
        break;
    }
    default: break;
    }
}

// The host reports nothing here. A client reports the lost match maker with subcode 15 and any
// other failure as a general error with subcode 0.
void OnlineSessionBase::OnMatchMakerError(int32_t code, int32_t)
{
    if (IsHost() || !m_pManager) return;
    if (code == kMatchMakerLostCode)
        m_pManager->ReportError(kErrorMatchMakerLost, 15);
    else
        m_pManager->ReportError(kErrorMatchMaker, 0);
}

// The welcome block.

void OnlineSessionBase::WriteJoinInfo(NET::CGS_NetPlayer* joiner, NET::BitStream& stream)
{
    std::vector<NET::CGS_NetPlayer*> players;
    GetNetPlayers(players);
    std::vector<const PlayerData*> records;
    for (NET::CGS_NetPlayer* p : players) {
        // The joiner is left out, by pointer and by id; he makes his own record and sends it to
        // everyone in EnterLobby.
        if (!p || p == joiner || (joiner && p->GetId() == joiner->GetId())) continue;
        if (const PlayerData* r = m_Players.Find(p->GetId())) records.push_back(r);
    }
    // At most 255 entries fit the count byte; a match never has that many players.
    if (records.size() > 255) records.resize(255);
    stream.WriteByte(uint8_t(records.size()));
    for (const PlayerData* r : records) {
        stream.WriteByte(kMsgPlayerRecord);
        r->Write(stream);
    }
    stream.WriteByte(kMsgMatchData);
    WriteMatchData(stream);
    MsgLobbyTimer{m_uiLobbyDeadline}.Write(stream);
    WritePlayerGameData(joiner, stream);
}

// Returns false at the first part that is missing or out of order. Records taken before that point
// stay in the player list, so a false result does not mean that nothing changed.
bool OnlineSessionBase::ReadJoinInfo(NET::BitStream& stream)
{
    if (stream.GetByteLength() == 0) return false;
    stream.ReadByte(); // the match maker's reply id
    const uint8_t count = stream.ReadByte();
    if (stream.ReadFailed()) return false;
    for (uint8_t i = 0; i < count; ++i) {
        // Each record carries its message id again, which shows at once if reader and writer are
        // out of step.
        if (stream.ReadByte() != kMsgPlayerRecord) return false;
        HandlePlayerRecord(stream);
        if (stream.ReadFailed()) return false;
    }
    if (stream.ReadByte() != kMsgMatchData || stream.ReadFailed()) return false;
    if (!ReadMatchData(stream) || stream.ReadFailed()) return false;
    OnMatchDataChanged();
    Notify(kEventMatchDataChanged, 0);
    // The countdown is eight bytes long: the message id, three bytes of padding and the 32-bit
    // deadline.
    if (stream.ReadByte() != kMsgLobbyTimer) return false;
    // The description ends on any bit, so the padding is read, not skipped to a byte.
    uint8_t padding[3];
    stream.ReadBytes(padding, 3);
    MsgLobbyTimer timer;
    timer.m_uiDeadline = uint32_t(stream.ReadInt32());
    if (stream.ReadFailed()) return false;
    // Goes through the ordinary handler, so a deadline of 0 clears the countdown here as well.
    // That handler accepts the joining states for this reason.
    OnLobbyTimerMessage(&timer);
    ReadPlayerGameData(stream);
    return !stream.ReadFailed();
}

// The host opens its lobby directly, while a client has to read the welcome block first. On a
// failed read the phase, the manager's state and its observers are left alone and OnLobbyEntered
// is not called.
bool OnlineSessionBase::EnterLobby()
{
    bool entered = true;
    if (IsHost()) {
        RestartLobbyTimer();
        OnLobbyHosted();
        m_MatchData.SetInProgress(false);
        m_iPhase = kPhaseLobby;
        if (m_pManager) {
            m_pManager->SetState(0);
            m_pManager->SendEvent(1);
        }
    } else {
        NET::BitStream* reply = m_pManager ? m_pManager->GetJoinReply() : nullptr;
        entered = reply && ReadJoinInfo(*reply);
        // Released only after ReadJoinInfo is done with the stream, and also when reading failed.
        if (m_pManager) m_pManager->ReleaseJoinReply();
        if (entered) {
            if (!GetLocalPlayerRecord()) AddPlayerRecord(GetLocalPlayer());
            // The welcome block told this machine about the others, but they have no choices of
            // its player yet, so his record goes to everyone.
            if (const PlayerData* own = GetLocalPlayerRecord()) SendRecord(kMsgPlayerRecord, *own, nullptr);
            m_iPhase = kPhaseLobby;
            if (m_pManager) {
                m_pManager->SetState(0);
                m_pManager->SendEvent(2);
            }
            if (GetPlayerCount() > 1) m_bLobbyTimerEnabled = true;
        }
    }
    if (entered) OnLobbyEntered();
    return entered;
}

// Starting, running and closing the race.

void OnlineSessionBase::MarkLocalPlayerStarting()
{
    const uint64_t localId = GetLocalPlayerId();
    m_aRoster.insert(localId);
    if (PlayerData* local = GetLocalPlayerRecord()) local->m_iStatus = kStatusStarting;
    if (m_pManager) m_pManager->SetState(5);
    // Taken now and sent later in the message that ends the roster. GetPlayerCount includes
    // spectators.
    if (IsHost()) m_uiRacePlayerCount = GetPlayerCount();
}

// The peers and observers learn of the start before StartGame moves the match maker on. From here
// the host waits for the clients' roster entries.
void OnlineSessionBase::StartMatch()
{
    MarkLocalPlayerStarting();
    if (m_pManager) m_pManager->SetState(5);
    SetLocalStatus(kStatusStarting);
    Notify(kEventRaceStarting, 0);
    if (NET::INetMatchMaker* mm = GetMatchMaker()) mm->StartGame();
}

void OnlineSessionBase::CheckRoster()
{
    // Only while a race is being set up: someone has sent a roster entry.
    if (!IsHost() || m_aRoster.empty()) return;
    std::vector<NET::CGS_NetPlayer*> players;
    GetNetPlayers(players);
    for (NET::CGS_NetPlayer* p : players)
        if (p && !IsSpectator(p) && !m_aRoster.count(p->GetId())) return;
    // No racer is missing any more, so the hook runs before anything is sent and can still change
    // the records or the description the peers are about to get.
    OnRosterComplete();
    for (NET::CGS_NetPlayer* p : players)
        if (p && !IsSpectator(p))
            if (const PlayerData* r = m_Players.Find(p->GetId())) SendRecord(kMsgRosterEntry, *r, nullptr);
    SendMatchDataToAll();
    NET::BitStream stream(MsgGameInitEnd::kSize);
    MsgGameInitEnd{m_uiRacePlayerCount}.Write(stream);
    // Sent after the records and the description, as it tells the clients that the roster is
    // complete.
    SendToAll(stream);
    Notify(kEventRosterComplete, 0);
    // Emptying the roster makes later calls return at the top, so the completion is sent once for
    // each race.
    m_aRoster.clear();
    if (m_pManager) m_pManager->SetState(6);
}

// The client's side of a completed roster: the same manager state and event as on the host at the
// end of CheckRoster.
void OnlineSessionBase::OnGameInitEnd()
{
    if (m_pManager) m_pManager->SetState(6);
    Notify(kEventRosterComplete, 0);
}

// Enters the race phase only while the match maker is ending, ended or leaving. Once it has ended,
// the local status becomes closing, which AreAllBackInLobby accepts, so this player does not hold
// up the host.
void OnlineSessionBase::EnterRacePhase()
{
    const int32_t s = GetMatchMakerState();
    if (s == kMMEnding || s == kMMLeaving) {
        m_iPhase = kPhaseRace;
    } else if (s == kMMEnded) {
        m_iPhase = kPhaseRace;
        SetLocalStatus(kStatusClosing);
    }
}

// Starts a match description afresh: a copy of the one given, or the defaults with the
// "CreateMatchData" values over them when it is null.
void OnlineSessionBase::SetMatchData(const MatchData* match)
{
    if (match) {
        m_MatchData = *match;
    } else {
        m_MatchData.ResetToDefaults();
        VariantXmlReader& reader = VariantXmlReader::GetInstance();
        if (reader.Contains("CreateMatchData"))
            KVElementContainer::AssignTree(m_MatchData.GetRoot(), reader.GetContainer("CreateMatchData"));
    }
    m_aRoster.clear();
    m_Players.Clear();
    ClearRaceInfo();
    // The list was just cleared, and other methods expect a record of the local player, so his is
    // made again.
    if (NET::CGS_NetPlayer* local = GetLocalPlayer()) AddPlayerRecord(local);
}

void OnlineSessionBase::LeaveSession()
{
    NET::INetMatchMaker* mm = GetMatchMaker();
    // Raised while the records and the description still stand, so observers can read them. It is
    // skipped when the match maker is idle, as there is nothing to leave.
    if (GetMatchMakerState() != 0 && m_pManager) m_pManager->SendEvent(5);
    m_MatchData.SetInProgress(false);
    ResetLobbyTimer();
    if (mm) mm->LeaveSession();
    m_aRoster.clear();
    m_Players.Clear();
    ClearRaceInfo();
}

// Only a status of not ready holds the lobby up. Spectators and players without a record do not,
// and an empty list counts as ready.
bool OnlineSessionBase::AllPlayersReady() const
{
    std::vector<NET::CGS_NetPlayer*> players;
    GetNetPlayers(players);
    for (NET::CGS_NetPlayer* p : players)
        if (const PlayerData* r = p ? m_Players.Find(p->GetId()) : nullptr; r && r->m_iStatus == kStatusNotReady)
            return false;
    return true;
}

// Goes by the records, not by the match maker's list. A player whose last status is race over or
// starting keeps the host waiting.
bool OnlineSessionBase::AreAllBackInLobby() const
{
    std::vector<uint64_t> ids;
    m_Players.GetIds(ids);
    for (uint64_t id : ids) {
        const int32_t s = m_Players.Find(id)->m_iStatus;
        if (s != kStatusNotReady && s != kStatusReady && s != kStatusClosing && s != kStatusSpectator) return false;
    }
    return true;
}

// Player quality.

int32_t OnlineSessionBase::GetConnectionLevel(uint64_t id) const
{
    if (id == GetLocalPlayerId()) return 0;
    const NET::CGS_NetPlayer* p = FindNetPlayer(id);
    const int32_t latency = p && p->GetOwner() ? p->GetOwner()->GetLatency() : kUnknownLatency;
    int32_t level = int32_t(kConnectionThresholdCount);
    for (int32_t i = int32_t(kConnectionThresholdCount) - 1; i >= 0; --i) {
        if (latency < s_aConnectionThresholds[i]) break;
        level = i;
    }
    return level;
}

// The order of the checks decides when several apply: a muted player gives 3 even while talking or
// without a headset, and a missing headset gives 0 before talking is looked at.
int32_t OnlineSessionBase::GetVoiceState(uint64_t id) const
{
    const NET::CGS_NetPlayer* p = FindNetPlayer(id);
    if (!p) return 0;
    if (p->IsMutedByLocal()) return 3;
    if (!p->HasHeadset()) return 0;
    if (IsLocalNetSpectator() && !IsSpectator(p)) return 6;
    if (p->IsTalking()) return 2;
    return 1;
}

// Messages.

void OnlineSessionBase::OnLobbyTimerMessage(const MsgLobbyTimer* message)
{
    const int32_t s = GetMatchMakerState();
    if (!IsInMatchPhase() && s != kMMJoining && s != kMMQuickJoining) return;
    // A host without a countdown sends 0: the countdown stops here too (a client never
    // starts one of its own).
    if (message->m_uiDeadline == 0) {
        ResetLobbyTimer();
        return;
    }
    StartLobbyTimer(message->m_uiDeadline);
}

// A status for a player without a record is ignored. Closing raises its own event before the
// general one, and by then the record already holds the new status.
void OnlineSessionBase::OnPlayerStatusMessage(const MsgPlayerStatusChanged* message)
{
    PlayerData* r = m_Players.Find(message->m_uiPlayerId);
    if (!r) return;
    r->m_iStatus = message->m_iStatus;
    if (message->m_iStatus == kStatusClosing) NotifyPlayer(kEventPlayerClosing, message->m_uiPlayerId);
    NotifyPlayer(kEventPlayerChanged, message->m_uiPlayerId);
}

void OnlineSessionBase::HandlePlayerRecord(NET::BitStream& stream)
{
    PlayerData record;
    // The record is read completely before any check, so the stream stands behind it even when it
    // is ignored; ReadJoinInfo goes on reading from there.
    record.Read(stream);
    if (stream.ReadFailed()) return;
    const int32_t s = GetMatchMakerState();
    // Records count only from joining to the match's end; outside these states they are dropped.
    if (s < kMMJoining || s > kMMEnded) return;
    const bool known = HasPlayer(record.m_uiPlayerId);
    m_Players.Set(record, record.m_uiPlayerId);
    const NET::CGS_NetPlayer* p = FindNetPlayer(record.m_uiPlayerId);
    if (!p) {
        // The match maker's list has the last word: a record of someone it does not know is taken
        // out again, along with any older one stored under that id.
        m_Players.Remove(record.m_uiPlayerId);
        return;
    }
    // The name comes from the match maker and replaces whatever the message carried.
    m_Players.Find(record.m_uiPlayerId)->m_sName = p->GetName();
    OnPlayerChoiceTaken(record.m_uiPlayerId);
    // A new player raises no event here; OnNetPlayerJoined announces him.
    if (known) NotifyPlayer(kEventPlayerChanged, record.m_uiPlayerId);
}

void OnlineSessionBase::OnPlayerRecordMessage(NET::BitStream& stream, uint64_t) { HandlePlayerRecord(stream); }

void OnlineSessionBase::OnRosterEntryMessage(NET::BitStream& stream, uint64_t)
{
    // Clients send their entries to the host, which sends the whole set back in CheckRoster, so
    // this handler serves both directions. The record is stored before the entry counts.
    bool known = false;
    const uint64_t id = m_Players.ReadFromStream(stream, &known);
    PlayerData* r = stream.ReadFailed() ? nullptr : m_Players.Find(id);
    if (!r) return;
    OnPlayerChoiceTaken(id);
    if (const NET::CGS_NetPlayer* p = FindNetPlayer(id)) {
        r->m_sName = p->GetName();
        // On a client this is the host's copy of its own record coming back, with whatever the
        // host changed in it.
        if (id == GetLocalPlayerId()) OnOwnRosterEntryEchoed();
    }
    m_aRoster.insert(id);
    CheckRoster();
}

void OnlineSessionBase::OnMatchDataMessage(NET::BitStream& stream, uint64_t sender)
{
    // Only the host describes the match.
    if (!IsFromHost(sender)) return;
    if (!ReadMatchData(stream) || stream.ReadFailed()) return;
    OnMatchDataChanged();
    Notify(kEventMatchDataChanged, 0);
}

// A sender the match maker does not list is not the host, so his message is ignored.
bool OnlineSessionBase::IsFromHost(uint64_t sender) const
{
    const NET::CGS_NetPlayer* from = FindNetPlayer(sender);
    return from && from->IsPlayerHost();
}

void OnlineSessionBase::OnBackToLobbyMessage(NET::BitStream&, uint64_t sender)
{
    if (!IsFromHost(sender)) return;
    ReturnToLobby();
}

// Puts this machine back into the lobby. The host calls it from Update, a client on the host's
// message, and both clear the roster and race data before the status goes out.
void OnlineSessionBase::ReturnToLobby()
{
    m_MatchData.SetInProgress(false);
    m_aRoster.clear();
    ClearRaceInfo();
    SetLocalStatus(kStatusNotReady);
    // Tested before ClearSpectators below ends the spectator role. Someone who watched sends his
    // whole record, not just the status.
    if (IsLocalNetSpectator())
        if (const PlayerData* own = GetLocalPlayerRecord()) SendRecord(kMsgPlayerRecord, *own, nullptr);
    m_iPhase = kPhaseLobby;
    m_bHostChoiceConfirmed = false;
    // The match maker's spectators race from now on and it stands in its lobby again.
    if (NET::INetMatchMaker* mm = GetMatchMaker()) mm->ClearSpectators();
    OnLobbyRestarted();
    Notify(kEventBackInLobby, 0);
}

void OnlineSessionBase::OnGameInitEndMessage(const MsgGameInitEnd* message, uint64_t sender)
{
    const NET::CGS_NetPlayer* from = FindNetPlayer(sender);
    if (!from || !from->IsPlayerHost()) return;
    // A spectator has no part in the roster, so its completion means nothing to him.
    if (IsLocalNetSpectator()) return;
    m_uiRacePlayerCount = message->m_uiPlayerCount;
    OnGameInitEnd();
}

void OnlineSessionBase::OnNotEnoughPlayersMessage(NET::BitStream&, uint64_t sender)
{
    if (!IsFromHost(sender)) return;
    if (m_pManager) m_pManager->ReportError(kErrorShortOfPlayers, 0);
}

// Session tasks.

bool OnlineSessionBase::SendToPlayerId(uint64_t id, NET::BitStream& stream)
{
    NET::CGS_NetPlayer* player = FindNetPlayer(id);
    return player && SendTo(player, stream);
}

SyncKickTask* OnlineSessionBase::StartSyncKick(int32_t key, int32_t timeoutSeconds, bool skipSpectators)
{
    auto* task = new SyncKickTask(key);
    task->Start(key, timeoutSeconds);
    // Filed before the players are added, because filing binds the task to this session.
    AddTask(task);
    task->AddExpectedPlayers(skipSpectators);
    return task;
}

// A round already running is left alone and null is returned; starting again would replace the
// task and lose its confirmations.
SyncKickTask* OnlineSessionBase::StartLobbySyncKick()
{
    if (FindTask(SyncKickTask::kKeyGoToRace)) return nullptr;
    return StartSyncKick(SyncKickTask::kKeyGoToRace, s_iGoToRaceTimeout, true);
}

void OnlineSessionBase::ConfirmSyncKick(int32_t key)
{
    // The key is checked first because tasks of several types share the map, and the cast below
    // does not check the type.
    if (!SyncKickTask::IsKickKey(key)) return;
    if (auto* task = static_cast<SyncKickTask*>(FindTask(key))) task->ConfirmLocal();
}

// Binds the task before the vote starts on it. A task already filed under the same key is
// replaced, and the new vote becomes the one that the current-vote getters read.
VotingTask* OnlineSessionBase::StartVote(int32_t voteKey)
{
    if (!VotingTask::IsVoteKey(voteKey)) return nullptr;
    auto* task = new VotingTask(voteKey);
    AddTask(task);
    task->StartVote(voteKey);
    m_iCurrentVote = voteKey;
    return task;
}

// The key outlives its task: once the vote is over and UpdateTasks has removed it, this gives null
// and the getters below answer 0.
VotingTask* OnlineSessionBase::GetCurrentVote() const
{
    return VotingTask::IsVoteKey(m_iCurrentVote) ? static_cast<VotingTask*>(FindTask(m_iCurrentVote)) : nullptr;
}

uint32_t OnlineSessionBase::GetCurrentVoteTotal() const
{
    const VotingTask* vote = GetCurrentVote();
    return vote ? vote->GetTotalVotes() : 0;
}

uint32_t OnlineSessionBase::GetCurrentVoteSecondsLeft() const
{
    const VotingTask* vote = GetCurrentVote();
    return vote ? vote->GetSecondsLeft() : 0;
}

// 0 stands both for the first option and for no running vote, so callers that care have to ask
// GetCurrentVote.
uint8_t OnlineSessionBase::GetWinningOption() const
{
    const VotingTask* vote = GetCurrentVote();
    return vote ? vote->GetLeadingOption() : 0;
}

void OnlineSessionBase::ExcludeVoter(uint64_t id)
{
    if (VotingTask* vote = GetCurrentVote()) vote->ExcludeVoter(id);
}

void OnlineSessionBase::IncludeVoter(uint64_t id)
{
    if (VotingTask* vote = GetCurrentVote()) vote->IncludeVoter(id);
}

RematchTask* OnlineSessionBase::StartRematch(const std::vector<uint64_t>& playerIds, uint32_t firstSeconds)
{
    // The task files message 79; the one it replaces has to go first.
    RemoveTask(RematchTask::kKey);
    auto* task = new RematchTask(GetDispatcher());
    AddTask(task);
    task->Start(playerIds, firstSeconds, RematchTask::kSecondsBeforeDeadlines);
    return task;
}

// Session task messages: each checked against its real sender before a task sees it.

void OnlineSessionBase::OnSyncKickMessage(const MsgSyncKick* message, uint64_t sender)
{
    const NET::CGS_NetPlayer* from = FindNetPlayer(sender);
    if (!message || !from || !SyncKickTask::IsKickKey(message->m_iTaskKey)) return;
    // The end of a round only from the host; a confirmation only about its sender.
    if (message->m_uiPlayerId == 0 ? !from->IsPlayerHost() : message->m_uiPlayerId != sender) return;
    // A confirmation for a round that has ended, or has not begun here, finds no task and is
    // dropped.
    if (auto* task = static_cast<SyncKickTask*>(FindTask(message->m_iTaskKey))) task->OnMsgSyncKick(*message);
}

namespace {
bool FromHost(const OnlineSessionBase& session, uint64_t sender)
{
    const NET::CGS_NetPlayer* from = session.FindNetPlayer(sender);
    return from && from->IsPlayerHost();
}

// A vote the host announces makes this client's new current vote; none for a message a
// client sent or under a key that is no vote's.
VotingTask* BeginHostsVote(OnlineSessionBase& session, int32_t voteKey, uint64_t sender)
{
    if (session.IsHost() || !FromHost(session, sender) || !VotingTask::IsVoteKey(voteKey)) return nullptr;
    return session.StartVote(voteKey);
}
} // namespace

// The hook runs once the new task is filed but before the message reaches it. On the host
// BeginHostsVote gives null, so its running vote is not replaced by its own announcement.
void OnlineSessionBase::OnVotingAnnounceMessage(MsgVotingAnnounce* message, uint64_t sender)
{
    if (VotingTask* task = message ? BeginHostsVote(*this, message->m_iVoteKey, sender) : nullptr) {
        OnVoteAnnounced();
        task->OnMsgVotingAnnounce(*message);
    }
}

void OnlineSessionBase::OnVotingAnnounceSpectatorMessage(MsgVotingAnnounceSpectator* message, uint64_t sender)
{
    if (VotingTask* task = message ? BeginHostsVote(*this, message->m_iVoteKey, sender) : nullptr) {
        OnSpectatorVoteAnnounced();
        task->OnMsgVotingAnnounceSpectator(*message);
    }
}

// Unlike an announcement this makes no task, so without an earlier announcement it has no effect.
void OnlineSessionBase::OnVotingStartMessage(MsgVotingStart* message, uint64_t sender)
{
    if (!message || IsHost() || !FromHost(*this, sender) || !VotingTask::IsVoteKey(message->m_iVoteKey)) return;
    if (auto* task = static_cast<VotingTask*>(FindTask(message->m_iVoteKey))) task->OnMsgVotingStart(*message);
}

void OnlineSessionBase::OnVotingResultsMessage(MsgVotingResults* message, uint64_t sender)
{
    if (!message || IsHost() || !FromHost(*this, sender) || !VotingTask::IsVoteKey(message->m_iVoteKey)) return;
    if (auto* task = static_cast<VotingTask*>(FindTask(message->m_iVoteKey))) {
        task->OnMsgVotingResults(*message);
        // Called after the task has taken the results, so the hook can already read the outcome
        // through the getters.
        OnVoteResults();
    }
}

void OnlineSessionBase::OnVotingCastMessage(MsgVotingCast* message, uint64_t sender)
{
    if (!message || !VotingTask::IsVoteKey(message->m_iVoteKey)) return;
    // The local player's own vote coming back in the host's relay is not handed to the task.
    if (message->m_uiVoterId == GetLocalPlayerId()) return;
    // The host takes a voter's own vote; everyone else takes the host's relay.
    if (IsHost() ? message->m_uiVoterId != sender : !FromHost(*this, sender)) return;
    if (!FindNetPlayer(sender)) return;
    if (auto* task = static_cast<VotingTask*>(FindTask(message->m_iVoteKey))) task->OnMsgVotingCast(*message);
}

void OnlineSessionBase::OnChatMessage(MsgChat* message, uint64_t sender)
{
    // The text is validated before it enters the log, and observers hear of a line only if the log
    // took it.
    if (!message || !SessionChatLog::ValidateText(message->m_sText)) return;
    if (m_ChatLog.AddLine(message->m_sText, sender, message->m_uiTime, false)) Notify(kEventChatLine, 0);
}

// The match log.

void OnlineSessionBase::AddLogLine(const char* textId, uint64_t playerId, int32_t parameter)
{
    AddFormattedLogLine(textId, FindNetPlayer(playerId), &parameter);
}

void OnlineSessionBase::AddPlayerLogLine(const char* textId, const NET::CGS_NetPlayer* player)
{
    AddFormattedLogLine(textId, player, nullptr);
}

void OnlineSessionBase::AddFormattedLogLine(const char* textId, const NET::CGS_NetPlayer* player, const int32_t* parameter)
{
    PlixTextsManager* texts = GetPlixTextsManager();
    if (!player || !texts || !textId) return;
    TextLib::TextEntry entry(textId, 0);
    entry.SetParamText(u"player", player->GetName());
    if (parameter) entry.SetParamInt(u"param1", *parameter);
    const char16_t* text = texts->GetText(entry);
    // Log lines are stored with the last argument true and chat lines with false, and each kind
    // raises its own event. A line carries the local player's id and the net time of this machine.
    if (text && m_ChatLog.AddLine(text, GetLocalPlayerId(), GetNetTime(), true)) Notify(kEventLogLine, 0);
}

void OnlineSessionBase::AddPlayerLogLineById(const char* textId, uint64_t playerId)
{
    AddPlayerLogLine(textId, FindNetPlayer(playerId));
}

// Broadcasts the event and adds no line to the log here; a caller that wants one has to add it
// separately.
void OnlineSessionBase::SendLogEvent(uint8_t kind, uint8_t value, uint64_t playerId)
{
    MsgLogChat message;
    message.m_uKind = kind;
    message.m_uValue = value;
    message.m_uiPlayerId = playerId;
    NET::BitStream stream(11);
    message.Write(stream);
    SendToAll(stream);
}

} // namespace ONLINE
