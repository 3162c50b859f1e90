// What the match maker asks of the voice chat: its session, the clients of the match as they
// come and go, its per-frame step, the players' mute flags, the bytes of voice waiting to go out, and the two talk options. The voice
// chat lives in its own library and derives from this; until one is given, the match maker
// keeps this link, which carries no voice and only stores the options.
#pragma once
#include <cstdint>

namespace NET {

class CGS_NetPlayer;
class CNetClientBase;

class NetVoiceLink {
public:
    virtual ~NetVoiceLink() = default;

    virtual void StartSession() {}
    virtual void EndSession() {}
    // The match is being left: every player's voice state goes.
    virtual void ResetPlayers() {}
    virtual void Update(float /*dt*/) {}
    virtual void SetPlayerMuted(bool /*muted*/, CGS_NetPlayer* /*player*/) {}
    // Voice is allowed for the signed-in profile.
    virtual void SetEnabled(bool /*enabled*/) {}
    // The clients of the match as they arrive and leave: this machine's own, then each other.
    virtual void SetLocalClient(CNetClientBase* /*client*/) {}
    virtual void AddRemoteClient(CNetClientBase* /*client*/) {}
    virtual void RemoveRemoteClient(CNetClientBase* /*client*/) {}
    // Bytes of voice waiting to be sent this frame (they take part of the send budget).
    virtual uint32_t GetPendingByteCount() const { return 0; }
    // What a connected client sent: voice data (channel 0) and voice control messages.
    virtual void OnVoiceData(uint64_t /*clientId*/, const uint8_t* /*data*/, uint32_t /*length*/) {}
    virtual void OnControlMessage(const uint8_t* /*message*/, uint32_t /*size*/, CNetClientBase* /*client*/) {}

    // Option A: talking needs the talk key held. Option B: the talk key is held.
    void SetPushToTalk(bool on) { m_bPushToTalk = on; }
    bool GetPushToTalk() const { return m_bPushToTalk; }
    void SetTalkKeyPressed(bool on) { m_bTalkKeyPressed = on; }
    bool GetTalkKeyPressed() const { return m_bTalkKeyPressed; }

private:
    bool m_bPushToTalk = false;
    bool m_bTalkKeyPressed = false;
};

} // namespace NET
