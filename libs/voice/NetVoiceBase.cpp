// The voice chat control's players, sends, deliveries and mute handshake.
#include "libs/voice/NetVoiceBase.h"

#include <algorithm>
#include <cstring>

#include "libs/genericlib/PerformanceClock.h"
#include "libs/network/base/BitStream.h"
#include "libs/network/match/GS_NetPlayer.h"
#include "libs/network/match/INetMatchMaker.h"
#include "libs/network/match/NetClientBase.h"
#include "libs/network/match/NetMatchMakerBase.h"
#include "libs/network/mesh/Peer.h"

namespace NET {

namespace {

constexpr uint32_t kControlChannel = 1;
// Voice and control messages travel on separate channels, and the receiving side tells them apart
// by channel: 0 leads to OnVoiceData, 1 to OnControlMessage.
constexpr uint32_t kVoiceChannel = 0;
constexpr uint32_t kSendOption = 4;

// Lowest byte first, whatever the machine's own byte order: bytes 01 02 followed by zeros read as
// 0x0201. WriteId is the exact mirror, and both must change together.
uint64_t ReadId(const uint8_t* p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

void WriteId(uint8_t* p, uint64_t v)
{
    for (int i = 0; i < 8; ++i) p[i] = uint8_t(v >> (8 * i));
}

bool IsConnected(const CGS_NetPlayer* player) { return player && player->IsValid(); }

} // namespace

void RemoteVoicePlayer::Clear(CGS_NetPlayer* player)
{
    // The owner link survives the reset because the entry lives inside its client record for good.
    // DeliverVoice follows it to the backlog and SendMuteState to the client. Mute flags, the
    // heard flag and the voice time all start afresh.
    RemoteVoiceClient* owner = m_pOwner;
    *this = RemoteVoicePlayer{};
    m_pOwner = owner;
    m_pPlayer = player;
}

void LocalVoicePlayer::Clear(CGS_NetPlayer* player)
{
    *this = LocalVoicePlayer{};
    m_pPlayer = player;
}

CNetVoiceBase::CNetVoiceBase() : m_uiClockStartUs(PerformanceClock::NowMicroseconds()) {}

CNetVoiceBase::~CNetVoiceBase() = default;

double CNetVoiceBase::NowSeconds() { return double(PerformanceClock::NowMicroseconds()) / 1000000.0; }

// Milliseconds since construction, cut to 32 bits, so the value wraps after about 49 days. Compare
// times by unsigned subtraction, as UpdateLocal does, which stays right across the wrap.
uint32_t CNetVoiceBase::VoiceClockMs() const
{
    return uint32_t((PerformanceClock::NowMicroseconds() - m_uiClockStartUs) / 1000);
}

bool CNetVoiceBase::Init(INetMatchMaker* matchMaker, PlayerObserver talking, PlayerObserver voiceState, void* context)
{
    m_pMatchMaker = matchMaker;
    m_pTalkingObserver = talking;
    m_pVoiceStateObserver = voiceState;
    m_pObserverContext = context;
    return InitDevices();
}

void CNetVoiceBase::Shutdown()
{
    // Players go before the devices, since the removal hooks may still use the devices.
    ResetPlayers();
    ShutdownDevices();
    m_pMatchMaker = nullptr;
    SetTalkKeyPressed(false);
}

void CNetVoiceBase::StartSession()
{
    StartDevices();
    m_bRunning = true;
}

void CNetVoiceBase::EndSession()
{
    // This also forgets the local client, so Update does nothing until SetLocalClient is called
    // again.
    ResetPlayers();
    StopDevices();
    m_bRunning = false;
}

void CNetVoiceBase::ResetPlayers()
{
    ClearRemoteClients();
    ClearLocal();
}

void CNetVoiceBase::NotifyTalking(CGS_NetPlayer* player)
{
    if (m_pTalkingObserver) m_pTalkingObserver(m_pObserverContext, player);
}

void CNetVoiceBase::NotifyVoiceState(CGS_NetPlayer* player)
{
    if (m_pVoiceStateObserver) m_pVoiceStateObserver(m_pObserverContext, player);
}

// Local players.

void CNetVoiceBase::SetLocalClient(CNetClientBase* client)
{
    for (LocalVoicePlayer& r : m_aLocal) r.Clear();
    m_pLocalClient = client;
    if (!client) return;
    for (int32_t i = 0; i < client->GetPlayerCount(); ++i) {
        CGS_NetPlayer* p = client->GetPlayer(i);
        if (!p) continue;
        // A local index outside 0 to 15 falls back to slot 0. If two players land on the same
        // slot, the later one replaces the earlier.
        const int32_t index = p->GetLocalIndex() >= 0 && p->GetLocalIndex() < int32_t(RemoteVoicePlayer::kLocalCount)
                                  ? p->GetLocalIndex()
                                  : 0;
        m_aLocal[index].Clear(p);
        AddLocalPlayer(m_aLocal[index]);
    }
}

// The enabled flag is read here to decide the state. SetEnabled only stores the flag, so a player
// added while voice is disabled stays out of voice until SetLocalClient runs again with it
// enabled.
void CNetVoiceBase::AddLocalPlayer(LocalVoicePlayer& record)
{
    if (record.m_iState == LocalVoicePlayer::kInVoice) return;
    if (m_bEnabled) {
        OnLocalPlayerAdded(record);
        record.m_iState = LocalVoicePlayer::kInVoice;
    } else {
        record.m_iState = LocalVoicePlayer::kNotInVoice;
        NotifyVoiceState(record.m_pPlayer);
    }
}

void CNetVoiceBase::RemoveLocalPlayer(LocalVoicePlayer& record)
{
    if (record.m_pPlayer) OnLocalPlayerRemoved(record);
    if (record.m_iState == LocalVoicePlayer::kInVoice) {
        // The slot number comes from the record's position, so the record must be an element of
        // m_aLocal and never a copy.
        const size_t index = size_t(&record - m_aLocal);
        for (auto& [id, entry] : m_aRemotePlayers) {
            entry->m_aMutesLocal[index] = 0;
            entry->m_aMuted[index] = 0;
            if (entry->m_pPlayer) {
                entry->m_pPlayer->SetMutesLocal(false);
                entry->m_pPlayer->SetMutedByLocal(false);
            }
        }
    }
    record.Clear();
}

void CNetVoiceBase::ClearLocal()
{
    RemoveLocalPlayer(m_aLocal[0]);
    for (LocalVoicePlayer& r : m_aLocal) r.Clear();
    m_pLocalClient = nullptr;
}

// Remote clients.

void CNetVoiceBase::AddRemoteClient(CNetClientBase* client)
{
    // A client already recorded is left alone, so a repeated call resets neither its mute flags
    // nor its backlog.
    if (!client || FindClientRecord(client->GetClientId())) return;
    auto record = std::make_unique<RemoteVoiceClient>();
    record->m_pClient = client;
    // Set before the entry is cleared for its player below, because Clear carries the owner over.
    record->m_oEntry.m_pOwner = record.get();
    RemoteVoiceClient& r = *record;
    // Records are held by pointer, so the entry addresses kept in m_aRemotePlayers stay valid when
    // this vector grows or shrinks.
    m_aRemoteClients.push_back(std::move(record));
    // One entry per client: its first player.
    if (CGS_NetPlayer* p = client->GetPlayerCount() > 0 ? client->GetPlayer(0) : nullptr) {
        r.m_oEntry.Clear(p);
        AddRemotePlayer(r.m_oEntry);
    }
    // Every known player is told again, not just the new one. A client without a first player has
    // a record but no map entry, and gets nothing.
    if (m_bRunning)
        for (auto& [id, entry] : m_aRemotePlayers) SendMuteState(*entry);
}

void CNetVoiceBase::AddRemotePlayer(RemoteVoicePlayer& entry)
{
    m_aRemotePlayers[entry.m_pPlayer->GetId()] = &entry;
    OnRemotePlayerAdded(entry);
}

void CNetVoiceBase::RemoveRemoteClient(CNetClientBase* client)
{
    if (!client) return;
    for (auto it = m_aRemoteClients.begin(); it != m_aRemoteClients.end(); ++it) {
        if ((*it)->m_pClient->GetClientId() != client->GetClientId()) continue;
        RemoveRemotePlayer((*it)->m_oEntry);
        m_aRemoteClients.erase(it);
        return;
    }
}

void CNetVoiceBase::RemoveRemotePlayer(RemoteVoicePlayer& entry)
{
    if (entry.m_pPlayer) {
        auto it = m_aRemotePlayers.find(entry.m_pPlayer->GetId());
        // The map holds one entry per player id, and a later one replaces an earlier one. The
        // address test keeps a replaced entry from taking its successor out of the map. The player
        // is still read here, so he must outlive this call.
        if (it != m_aRemotePlayers.end() && it->second == &entry) {
            OnRemotePlayerRemoved(entry);
            m_aRemotePlayers.erase(it);
        }
    }
    entry.Clear();
}

void CNetVoiceBase::ClearRemoteClients()
{
    // Entries are unhooked while their records still exist; erasing the records first would leave
    // the map with dangling pointers.
    for (auto& r : m_aRemoteClients) RemoveRemotePlayer(r->m_oEntry);
    m_aRemoteClients.clear();
    m_aRemotePlayers.clear();
}

RemoteVoiceClient* CNetVoiceBase::FindClientRecord(uint64_t clientId) const
{
    for (const auto& r : m_aRemoteClients)
        if (r->m_pClient && r->m_pClient->GetClientId() == clientId) return r.get();
    return nullptr;
}

const RemoteVoiceClient* CNetVoiceBase::FindRemoteClient(uint64_t clientId) const { return FindClientRecord(clientId); }

RemoteVoicePlayer* CNetVoiceBase::FindRemotePlayer(uint64_t id) const
{
    auto it = m_aRemotePlayers.find(id);
    return it == m_aRemotePlayers.end() ? nullptr : it->second;
}

bool CNetVoiceBase::SameReadiness(const CNetClientBase* client) const
{
    // Racers talk with racers and spectators with spectators.
    return client && m_pLocalClient && client->IsSpectator() == m_pLocalClient->IsSpectator();
}

// The frame step.

void CNetVoiceBase::Update(float)
{
    if (!m_pLocalClient) return;
    // Runs even outside a session, so that captured voice is drained and thrown away instead of
    // being sent when the session starts.
    UpdateLocal();
    if (m_bRunning) {
        UpdateTalkState();
        ProcessBacklog();
    }
}

// Gathers captured voice in slot 0 and sends it as one batch, once enough has gathered or enough
// time has passed since the last send.
void CNetVoiceBase::UpdateLocal()
{
    LocalVoicePlayer& r = m_aLocal[0];
    if (r.m_iState != LocalVoicePlayer::kInVoice) return;
    if (HasOutgoingVoice(r)) CollectOutgoingVoice(r);
    if (!m_bEnabled) return;
    const uint32_t now = VoiceClockMs();
    // Without the talk key, voice is still collected but dropped at once, so pressing the key
    // never sends what was said before. Moving the last send time along makes the first batch
    // after the press wait its full interval.
    if (!m_bRunning || (GetPushToTalk() && !GetTalkKeyPressed())) {
        r.m_uiLength = 0;
        r.m_bSendNow = false;
        r.m_uiLastSend = now;
    }
    if (r.m_uiLength > kSendBytes) r.m_bSendNow = true;
    // The time runs from the last send, not from the first waiting byte: with an open microphone,
    // voice after a silence of over 200 ms goes out on the same step. For example, 40 bytes
    // waiting 201 ms after the last send are sent, though far below 358.
    if (r.m_uiLength != 0 && now - r.m_uiLastSend > kSendMilliseconds) r.m_bSendNow = true;
    // When the player is not connected, the buffer and the send flag are kept, so the batch goes
    // on the first step after he connects.
    if (!m_bRunning || r.m_uiLength == 0 || !r.m_bSendNow || !IsConnected(r.m_pPlayer)) return;
    BitStream stream(LocalVoicePlayer::kBufferBytes);
    stream.WriteBytes(r.m_aBuffer, r.m_uiLength);
    r.m_uiLength = 0;
    r.m_bSendNow = false;
    r.m_uiLastSend = now;
    SendVoice(stream);
}

void CNetVoiceBase::SendVoice(BitStream& stream)
{
    for (const auto& r : m_aRemoteClients) {
        if (!r->m_pClient || r->m_pClient == m_pLocalClient || !SameReadiness(r->m_pClient)) continue;
        const RemoteVoicePlayer& e = r->m_oEntry;
        // A single non-zero slot is enough to hold the voice back. DeliverVoice makes the same
        // tests on arrival, which covers voice sent before a mute message got through.
        const bool mutesUs = std::any_of(std::begin(e.m_aMutesLocal), std::end(e.m_aMutesLocal), [](uint8_t v) { return v; });
        if (mutesUs || e.m_aMuted[0] || !IsConnected(e.m_pPlayer)) continue;
        SendVoiceTo(r->m_pClient->GetClientId(), stream);
    }
}

void CNetVoiceBase::SendVoiceTo(uint64_t clientId, const BitStream& stream)
{
    // The cast also gives null for a null match maker. Without a peer the voice is silently
    // dropped, and the caller has already emptied its buffer.
    auto* mm = dynamic_cast<NetMatchMakerBase*>(m_pMatchMaker);
    if (mm && mm->GetPeer()) mm->GetPeer()->SendTo(clientId, stream, kVoiceChannel, kSendOption, kSendOption);
}

void CNetVoiceBase::SendControlToAll(BitStream& stream)
{
    if (m_pMatchMaker) m_pMatchMaker->SendToAll(stream, kControlChannel, kSendOption, kSendOption);
}

void CNetVoiceBase::SendControlTo(CGS_NetPlayer* player, BitStream& stream)
{
    if (m_pMatchMaker && player) m_pMatchMaker->SendToPlayer(player, stream, kControlChannel, kSendOption, kSendOption);
}

void CNetVoiceBase::UpdateTalkState()
{
    LocalVoicePlayer& r = m_aLocal[0];
    if (r.m_iState == LocalVoicePlayer::kInVoice && r.m_pPlayer) {
        const bool device = HasVoiceDevice(r);
        // Appeared and lost last one step each, so a change is announced once. Plugging in goes 0,
        // 3, 1 and unplugging 1, 2, 0, with a message at 3 and at 2. A device gone again right
        // after appearing goes 3 to 2, and one back right after being lost goes 2 to 3; both are
        // announced.
        switch (r.m_iHeadset) {
        case LocalVoicePlayer::kHeadsetAbsent:
            r.m_iHeadset = device ? LocalVoicePlayer::kHeadsetAppeared : LocalVoicePlayer::kHeadsetAbsent;
            break;
        case LocalVoicePlayer::kHeadsetAppeared:
        case LocalVoicePlayer::kHeadsetPresent:
            r.m_iHeadset = device ? LocalVoicePlayer::kHeadsetPresent : LocalVoicePlayer::kHeadsetLost;
            break;
        default: r.m_iHeadset = device ? LocalVoicePlayer::kHeadsetAppeared : LocalVoicePlayer::kHeadsetAbsent; break;
        }
        r.m_pPlayer->SetHasHeadset(device);
        if (r.m_iHeadset == LocalVoicePlayer::kHeadsetAppeared || r.m_iHeadset == LocalVoicePlayer::kHeadsetLost) {
            uint8_t message[kControlBytes] = {kMsgHeadset};
            WriteId(message + 8, r.m_pPlayer->GetId());
            message[16] = uint8_t(r.m_iHeadset);
            BitStream stream(kControlBytes);
            stream.WriteBytes(message, kControlBytes);
            SendControlToAll(stream);
            NotifyVoiceState(r.m_pPlayer);
        }
        const bool was = r.m_pPlayer->IsTalking();
        r.m_pPlayer->SetTalking(IsLocalTalking(0));
        if (r.m_pPlayer->IsTalking() != was) NotifyTalking(r.m_pPlayer);
    }
    for (auto& [id, entry] : m_aRemotePlayers) {
        if (!entry->m_pPlayer) continue;
        // The old flag is read before it is overwritten, so the observer hears only of changes and
        // not of every step.
        const bool was = entry->m_pPlayer->IsTalking();
        entry->m_pPlayer->SetTalking(IsRemoteTalking(id));
        if (entry->m_pPlayer->IsTalking() != was) NotifyTalking(entry->m_pPlayer);
    }
}

bool CNetVoiceBase::IsRemoteTalking(uint64_t id)
{
    const RemoteVoicePlayer* e = FindRemotePlayer(id);
    // With the last voice at 10.0 s, the player still counts as talking at 10.3 s and no longer at
    // 10.5 s.
    return e && e->m_dLastVoice != 0.0 && NowSeconds() - e->m_dLastVoice < kTalkingSeconds;
}

bool CNetVoiceBase::IsLocalTalking(int32_t localIndex)
{
    LocalVoicePlayer& r = m_aLocal[localIndex >= 0 && localIndex < int32_t(RemoteVoicePlayer::kLocalCount) ? localIndex : 0];
    if (!HasOutgoingVoice(r) && r.m_uiLength == 0) return false;
    // With push-to-talk on and the key up, waiting voice does not count as talking, since
    // UpdateLocal will discard it.
    return !(GetPushToTalk() && !GetTalkKeyPressed());
}

// Received voice.

void CNetVoiceBase::OnVoiceData(uint64_t clientId, const uint8_t* data, uint32_t length)
{
    if (!m_bRunning || !data) return;
    RemoteVoiceClient* r = FindClientRecord(clientId);
    if (!r || !IsConnected(r->m_oEntry.m_pPlayer) || !SameReadiness(r->m_pClient)) return;
    DeliverVoice(data, length, r->m_oEntry);
}

void CNetVoiceBase::DeliverVoice(const uint8_t* data, uint32_t length, RemoteVoicePlayer& entry)
{
    if (!m_bRunning || !m_bEnabled) return;
    const bool mutesUs = std::any_of(std::begin(entry.m_aMutesLocal), std::end(entry.m_aMutesLocal), [](uint8_t v) { return v; });
    if (mutesUs || entry.m_aMuted[0]) return;
    // Noted before the playback test, so a player shows as talking even on a machine that cannot
    // play him.
    entry.m_dLastVoice = NowSeconds();
    if (!CanPlay()) return;
    RemoteVoiceClient& owner = *entry.m_pOwner;
    uint32_t used = 0;
    // New voice is played directly only when nothing older waits; otherwise it joins the end of
    // the backlog so that the order is kept.
    if (owner.m_uiBacklogLength == 0) {
        used = std::min(PlayIncomingVoice(data, length, entry), length);
        if (used == length) return;
    }
    const uint32_t rest = length - used;
    // More than the whole backlog can hold is dropped along with what was waiting; this also
    // bounds the copy below.
    if (rest > RemoteVoiceClient::kBacklogBytes) {
        owner.m_uiBacklogLength = 0;
        return;
    }
    // Old voice gives way to new.
    if (owner.m_uiBacklogLength + rest >= RemoteVoiceClient::kBacklogBytes) owner.m_uiBacklogLength = 0;
    std::memcpy(owner.m_aBacklog + owner.m_uiBacklogLength, data + used, rest);
    owner.m_uiBacklogLength += rest;
}

void CNetVoiceBase::ProcessBacklog()
{
    for (const auto& r : m_aRemoteClients) {
        if (r->m_uiBacklogLength == 0) continue;
        uint8_t copy[RemoteVoiceClient::kBacklogBytes];
        const uint32_t length = r->m_uiBacklogLength;
        // Copied out and emptied first, because DeliverVoice plays directly only with an empty
        // backlog and writes any unplayed rest back into the same buffer. If the player was muted
        // or disconnected meanwhile, the voice is gone.
        std::memcpy(copy, r->m_aBacklog, length);
        r->m_uiBacklogLength = 0;
        if (IsConnected(r->m_oEntry.m_pPlayer)) DeliverVoice(copy, length, r->m_oEntry);
    }
}

// Control messages.

void CNetVoiceBase::OnControlMessage(const uint8_t* message, uint32_t size, CNetClientBase* client)
{
    // The exact size test is what lets the handlers read bytes 8 to 17 without checks of their
    // own.
    if (!m_bRunning || !message || !client || size != kControlBytes) return;
    RemoteVoiceClient* sender = FindClientRecord(client->GetClientId());
    if (!sender) return;
    if (message[0] == kMsgHeadset)
        OnHeadsetState(message, sender->m_pClient);
    else if (message[0] == kMsgMute)
        OnMuteState(message, *sender);
}

void CNetVoiceBase::OnHeadsetState(const uint8_t* message, CNetClientBase* client)
{
    const uint64_t id = ReadId(message + 8);
    // A client speaks only for its own players.
    if (!client->HasPlayerId(id)) return;
    // Only a client's first player has an entry, so news of its other players ends here.
    RemoteVoicePlayer* entry = FindRemotePlayer(id);
    if (!entry || !entry->m_pPlayer) return;
    const bool has = message[16] == LocalVoicePlayer::kHeadsetPresent || message[16] == LocalVoicePlayer::kHeadsetAppeared;
    const bool changed = entry->m_pPlayer->HasHeadset() != has;
    entry->m_pPlayer->SetHasHeadset(has);
    if (changed) NotifyVoiceState(entry->m_pPlayer);
}

// The id in the message names the muted player, who must be our player in slot 0; who did the
// muting follows from the sending client.
void CNetVoiceBase::OnMuteState(const uint8_t* message, RemoteVoiceClient& sender)
{
    const uint64_t id = ReadId(message + 8);
    LocalVoicePlayer& local = m_aLocal[0];
    if (local.m_iState != LocalVoicePlayer::kInVoice || !local.m_pPlayer || local.m_pPlayer->GetId() != id) return;
    RemoteVoicePlayer& entry = sender.m_oEntry;
    if (!entry.m_pPlayer) return;
    entry.m_aMutesLocal[0] = message[16] ? 1 : 0;
    entry.m_bHeard = true;
    entry.m_pPlayer->SetMutesLocal(entry.m_aMutesLocal[0] != 0);
    NotifyVoiceState(entry.m_pPlayer);
    // Byte 17 says whether the sender has already heard from us. A first message carries 0 and is
    // answered; the answer carries 1, as m_bHeard was set above, so the exchange stops there. If
    // both sides open with 0 at once, each answers once.
    if (message[17] == 0) SendMuteState(entry);
}

void CNetVoiceBase::SendMuteState(RemoteVoicePlayer& entry)
{
    if (!entry.m_pPlayer || !entry.m_pOwner || !entry.m_pOwner->m_pClient) return;
    uint8_t message[kControlBytes] = {kMsgMute};
    // The receiver's own player id goes in, since OnMuteState compares it with its local player.
    WriteId(message + 8, entry.m_pPlayer->GetId());
    message[16] = entry.m_aMuted[0];
    message[17] = entry.m_bHeard ? 1 : 0;
    BitStream stream(kControlBytes);
    stream.WriteBytes(message, kControlBytes);
    SendControlTo(entry.m_pOwner->m_pClient->GetPlayer(0), stream);
}

} // namespace NET
