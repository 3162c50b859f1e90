// The online overlay's push-to-talk: each frame it reads the talk action of the first
// player's game action map, holds the match maker's talk key down while the action is
// pressed and answers which microphone state the overlay shows.
#pragma once
#include <cstdint>

namespace NET {
class INetMatchMaker;
}
namespace ONLINE {
class OnlineSessionBase;
}
namespace ZUN {
class CInputManager;
}

class PushToTalkTracker {
public:
    static constexpr const char* kActionMap = "GameActionMap";
    static constexpr const char* kTalkAction = "INPUT_ONLINE_TALK";
    // An action value above this counts as pressed (actions read 0 to 127).
    static constexpr int32_t kThreshold = 63;
    // No voice support, idle, talk pressed without a voice device, talk pressed with the
    // voice idle, talk pressed and transmitting.
    enum : int32_t { kNoVoice = 0, kIdle = 1, kNoDevice = 2, kVoiceIdle = 3, kTransmitting = 4 };

    // `input`: where the action map is looked up, once, now (none: the talk action never
    // reads pressed). `matchMaker`: told when the talk key goes down and up.
    PushToTalkTracker(NET::INetMatchMaker* matchMaker, ZUN::CInputManager* input);
    // A talk key still held is released: the match maker would otherwise keep sending voice.
    ~PushToTalkTracker();
    PushToTalkTracker(const PushToTalkTracker&) = delete;
    PushToTalkTracker& operator=(const PushToTalkTracker&) = delete;

    // A match maker of its own from now on; a talk key held on the earlier one is released.
    void SetMatchMaker(NET::INetMatchMaker* matchMaker);
    NET::INetMatchMaker* GetMatchMaker() const { return m_pMatchMaker; }

    // One frame with the current session (none: idle, no voice calls). Returns the state.
    int32_t Update(const ONLINE::OnlineSessionBase* session);
    // The same with the session's answer already taken: whether a session exists and the
    // local player's voice state in it (0 no device, 1 idle, 2 transmitting, 4 and 5 voice
    // not available here).
    int32_t Update(bool sessionExists, int32_t localVoiceState);

    int32_t GetState() const { return m_iState; }
    bool IsTalking() const { return m_bTalking; }
    bool IsTalkPressed() const;

private:
    void Release();

    NET::INetMatchMaker* m_pMatchMaker;
    ZUN::CInputManager* m_pInput;
    int32_t m_iActionMap = -1;
    int32_t m_iState = kNoVoice;
    bool m_bTalking = false;
};
