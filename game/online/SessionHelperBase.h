// What depends on the kind of match inside an online session: the game's session keeps one
// helper per kind and calls the current one at the moments of the match.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "libs/network/MessageListener.h"

namespace ONLINE {

class OnlineSessionBase;
class PlayerGameData;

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

    // One line of the session's ordered player list.
    struct OrderedPlayer {
        uint64_t m_uiPlayerId = 0;
        int32_t m_iFlag = 0;
        bool operator==(const OrderedPlayer&) const = default;
    };
    using GameDataLookup = std::function<const PlayerGameData*(uint64_t)>;

    // The session's game data of each player (none for a player it holds none of).
    void SetGameDataLookup(GameDataLookup lookup) { m_fGameData = std::move(lookup); }

    virtual void OnMatchLobbyEntered() {}
    // Host: the match's race information is cleared (notifying).
    virtual void OnBackInLobby();
    virtual void OnRaceStarting() {}
    virtual void OnRaceStarted() {}
    virtual void OnRaceFinished() {}
    virtual void OnRaceLeft() {}
    // One queued player's upload: true when something went, with its size in bytes.
    virtual bool SendQueuedState(uint64_t playerId, uint32_t* byteCount);
    // The non-spectator players in the order the lists show them, appended to the list.
    virtual void OrderPlayers(const std::vector<uint64_t>& players, std::vector<OrderedPlayer>& out) const;

protected:
    // Stable orders of the players by their game data: a player without game data comes
    // before everyone, and equal keys keep their order.
    enum EOrdering { kOrderByStandingValue = 0, kOrderByOverallPoints = 1 };
    void OrderByGameData(const std::vector<uint64_t>& players, EOrdering ordering,
                         std::vector<OrderedPlayer>& out) const;
    // Stable, ascending by the key; players without game data first.
    void OrderByKey(const std::vector<uint64_t>& players, const std::function<int64_t(uint64_t)>& key,
                    std::vector<OrderedPlayer>& out) const;
    const PlayerGameData* FindGameData(uint64_t id) const { return m_fGameData ? m_fGameData(id) : nullptr; }

    // The match attribute of that name; -1 without a session or for an unset one.
    int32_t GetMatchInt(const char* name) const;
    void SetMatchInt(const char* name, int32_t value, bool notify);

    OnlineSessionBase* m_pSession = nullptr;
    GameDataLookup m_fGameData;
};

} // namespace ONLINE
