// The voice chat of a match: the local player's captured voice batched and sent to the other
// players, their voice played (what does not fit waits in a backlog per client), the
// headset announcements, and the two-way mute handshake so that neither side sends to nor
// plays from a muted player. The match maker feeds it its clients, its frame step and the
// voice traffic it receives; CGS_NetVoice binds it to the voice devices.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "libs/network/match/NetVoiceLink.h"

namespace NET {

class BitStream;
class CGS_NetPlayer;
class CNetClientBase;
class INetMatchMaker;
struct RemoteVoiceClient;

struct RemoteVoicePlayer {
    static constexpr uint32_t kLocalCount = 16;
    CGS_NetPlayer* m_pPlayer = nullptr;
    RemoteVoiceClient* m_pOwner = nullptr;
    // Per local index: this player muted our player / our player muted this player.
    uint8_t m_aMutesLocal[kLocalCount] = {};
    uint8_t m_aMuted[kLocalCount] = {};
    bool m_bHeard = false;
    // Performance-counter seconds of the last voice received; 0: never.
    double m_dLastVoice = 0.0;
    void Clear(CGS_NetPlayer* player = nullptr);
};

struct RemoteVoiceClient {
    static constexpr uint32_t kBacklogBytes = 2048;
    CNetClientBase* m_pClient = nullptr;
    RemoteVoicePlayer m_oEntry;
    uint8_t m_aBacklog[kBacklogBytes] = {};
    uint32_t m_uiBacklogLength = 0;
};

struct LocalVoicePlayer {
    static constexpr uint32_t kBufferBytes = 512;
    enum EState : int32_t { kNotInVoice = 0, kInVoice = 2 };
    // Headset: 0 absent, 3 just appeared, 1 present, 2 just lost.
    enum EHeadset : int32_t { kHeadsetAbsent = 0, kHeadsetPresent = 1, kHeadsetLost = 2, kHeadsetAppeared = 3 };
    uint8_t m_aBuffer[kBufferBytes] = {};
    uint32_t m_uiLength = 0;
    int32_t m_iState = kNotInVoice;
    int32_t m_iHeadset = kHeadsetAbsent;
    bool m_bSendNow = false;
    uint32_t m_uiLastSend = 0;
    int32_t m_iLoopback = 0;
    CGS_NetPlayer* m_pPlayer = nullptr;
    void Clear(CGS_NetPlayer* player = nullptr);
};

class CNetVoiceBase : public NetVoiceLink {
public:
    // The two control messages: id, reserved, a player id, then their bytes.
    static constexpr uint8_t kMsgHeadset = 16;
    static constexpr uint8_t kMsgMute = 18;
    static constexpr uint32_t kControlBytes = 24;
    // Outgoing voice goes when more than this waits, or when it waited this long.
    static constexpr uint32_t kSendBytes = 358;
    static constexpr uint32_t kSendMilliseconds = 200;
    // A remote player counts as talking this long after his last voice.
    static constexpr double kTalkingSeconds = 0.4;
    using PlayerObserver = void (*)(void* context, CGS_NetPlayer* player);

    CNetVoiceBase();
    ~CNetVoiceBase() override;
    CNetVoiceBase(const CNetVoiceBase&) = delete;
    CNetVoiceBase& operator=(const CNetVoiceBase&) = delete;

    // The observers hear of a player whose talking flag / voice state (headset, mute) changed.
    bool Init(INetMatchMaker* matchMaker, PlayerObserver talking, PlayerObserver voiceState, void* context);
    void Shutdown();
    void SetEnabled(bool enabled) override { m_bEnabled = enabled; }
    bool IsRunning() const { return m_bRunning; }

    void StartSession() override;
    void EndSession() override;
    void ResetPlayers() override;
    void Update(float dt) override;

    void SetLocalClient(CNetClientBase* client) override;
    void AddRemoteClient(CNetClientBase* client) override;
    void RemoveRemoteClient(CNetClientBase* client) override;
    // Voice data (channel 0) from a client, and a control message from a client.
    void OnVoiceData(uint64_t clientId, const uint8_t* data, uint32_t length) override;
    void OnControlMessage(const uint8_t* message, uint32_t size, CNetClientBase* client) override;

    const LocalVoicePlayer& GetLocalRecord() const { return m_aLocal[0]; }
    RemoteVoicePlayer* FindRemotePlayer(uint64_t id) const;
    const RemoteVoiceClient* FindRemoteClient(uint64_t clientId) const;
    size_t GetRemoteClientCount() const { return m_aRemoteClients.size(); }

    virtual bool IsRemoteTalking(uint64_t id);
    virtual bool IsLocalTalking(int32_t localIndex);

protected:
    virtual bool InitDevices() { return true; }
    virtual void ShutdownDevices() {}
    virtual void OnRemotePlayerAdded(RemoteVoicePlayer&) {}
    virtual void OnRemotePlayerRemoved(RemoteVoicePlayer&) {}
    virtual void OnLocalPlayerAdded(LocalVoicePlayer&) {}
    virtual void OnLocalPlayerRemoved(LocalVoicePlayer&) {}
    virtual bool HasOutgoingVoice(LocalVoicePlayer&) { return false; }
    virtual bool HasVoiceDevice(LocalVoicePlayer&) { return false; }
    virtual void CollectOutgoingVoice(LocalVoicePlayer&) {}
    virtual uint32_t PlayIncomingVoice(const uint8_t*, uint32_t, RemoteVoicePlayer&) { return 0; }
    virtual void StartDevices() {}
    virtual void StopDevices() {}
    virtual bool CanPlay() { return true; }
    // Voice data to one client (channel 0, unreliable): through the match maker's peer.
    virtual void SendVoiceTo(uint64_t clientId, const BitStream& stream);
    // Control messages (channel 1).
    virtual void SendControlToAll(BitStream& stream);
    virtual void SendControlTo(CGS_NetPlayer* player, BitStream& stream);

    void SendMuteState(RemoteVoicePlayer& entry);
    void NotifyTalking(CGS_NetPlayer* player);
    void NotifyVoiceState(CGS_NetPlayer* player);
    static double NowSeconds();

    LocalVoicePlayer m_aLocal[RemoteVoicePlayer::kLocalCount];
    CNetClientBase* m_pLocalClient = nullptr;
    std::vector<std::unique_ptr<RemoteVoiceClient>> m_aRemoteClients;
    std::map<uint64_t, RemoteVoicePlayer*> m_aRemotePlayers;
    INetMatchMaker* m_pMatchMaker = nullptr;
    bool m_bEnabled = false;
    bool m_bRunning = false;

private:
    void AddLocalPlayer(LocalVoicePlayer& record);
    void RemoveLocalPlayer(LocalVoicePlayer& record);
    void ClearLocal();
    void ClearRemoteClients();
    void AddRemotePlayer(RemoteVoicePlayer& entry);
    void RemoveRemotePlayer(RemoteVoicePlayer& entry);
    void UpdateLocal();
    void UpdateTalkState();
    void ProcessBacklog();
    void SendVoice(BitStream& stream);
    void DeliverVoice(const uint8_t* data, uint32_t length, RemoteVoicePlayer& entry);
    void OnHeadsetState(const uint8_t* message, CNetClientBase* client);
    void OnMuteState(const uint8_t* message, RemoteVoiceClient& sender);
    RemoteVoiceClient* FindClientRecord(uint64_t clientId) const;
    bool SameReadiness(const CNetClientBase* client) const;
    uint32_t VoiceClockMs() const;

    PlayerObserver m_pTalkingObserver = nullptr;
    PlayerObserver m_pVoiceStateObserver = nullptr;
    void* m_pObserverContext = nullptr;
    uint64_t m_uiClockStartUs = 0;
};

} // namespace NET
