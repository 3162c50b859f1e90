// What depends on the kind of match inside an online session: the game's session keeps one
// helper per kind and calls the current one at the moments of the match.
#pragma once
#include <cstdint>

#include "libs/network/MessageListener.h"

namespace ONLINE {

class OnlineSessionBase;

class SessionHelperBase : public NET::MessageListener {
public:
    // The stage-selection policies of the match attribute "policy".
    static constexpr int32_t kPolicyRandom = 0;
    static constexpr int32_t kPolicyVoting = 1;
    static constexpr int32_t kPolicyHost = 2;

    SessionHelperBase() = default;
    explicit SessionHelperBase(NET::MessageDispatcher& dispatcher) : NET::MessageListener(dispatcher) {}
    ~SessionHelperBase() override = default;

    // Bound by the session once it is built.
    void Bind(OnlineSessionBase* session) { m_pSession = session; }
    OnlineSessionBase* GetSession() const { return m_pSession; }

    virtual void OnMatchLobbyEntered() {}
    virtual void OnBackInLobby() {}
    virtual void OnRaceStarting() {}
    virtual void OnRaceStarted() {}
    virtual void OnRaceFinished() {}
    virtual void OnRaceLeft() {}
    // One queued player's upload: true when something went, with its size in bytes.
    virtual bool SendQueuedState(uint64_t playerId, uint32_t* byteCount);

protected:
    // The match attribute of that name; -1 without a session or for an unset one.
    int32_t GetMatchInt(const char* name) const;
    void SetMatchInt(const char* name, int32_t value, bool notify);

    OnlineSessionBase* m_pSession = nullptr;
};

} // namespace ONLINE
