// What depends on the kind of match inside an online session: the game's session keeps one
// helper per kind and calls the current one at the moments of the match.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/network/messages/MessageListener.h"
#include "libs/onlinelib/SessionMessages.h"

namespace NET {
class CGS_NetPlayer;
}

namespace ONLINE {

class CXR_OnlineSession;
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

    // What spectators are shown of the running race, filled by the race; none: nothing.
    using SpectatorInfoSource = std::function<bool(MsgSpectatorInfo&)>;
    void SetSpectatorInfoSource(SpectatorInfoSource source) { m_fSpectatorInfo = std::move(source); }
    // True when the record is to be sent.
    virtual bool FillSpectatorInfo(MsgSpectatorInfo& info);

    // Everybody hears this machine's short statistics.
    virtual void OnMatchLobbyEntered();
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
    // A player joined: he hears this machine's short statistics when its player is listed.
    virtual void OnPlayerJoined(NET::CGS_NetPlayer* player);
    virtual void OnPlayerLeft(NET::CGS_NetPlayer*) {}
    // The session sent every other player's game data to that player.
    virtual void OnGameDataSentTo(NET::CGS_NetPlayer*) {}
    // Stage choice: the host's random pick, the reset at results, and the queries the pages
    // ask.
    virtual void ChooseNextStage() {}
    virtual void ResetStageChoice() {}
    virtual bool IsHostStageChoicePending() const;
    virtual bool CanHostChooseRally() const { return false; }

    // The 32-bit folds of the match attributes "track" and "rally", and the placeholders'.
    static uint32_t RandomTrackFold();
    static uint32_t InvalidRallyFold();
    uint32_t GetTrackFold() const { return uint32_t(GetMatchInt("track")); }
    uint32_t GetRallyFold() const { return uint32_t(GetMatchInt("rally")); }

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
    // The rallies a random stage may come from: the game's own and those of the downloadable
    // packs in the match's content mask ("dlc"; unset: none) that are installed here.
    void GetMatchContentRallies(ZUN::CGrowableArray<ZUN::CObjectId>& out) const;
    // The stages of the list that the database's "Stage" lock list leaves open, in their
    // order, appended to `out`: a random draw never sends the players to a stage the game
    // keeps from them.
    static void CollectOpenStages(ZUN::CGrowableArray<ZUN::CObjectId>& out,
                                  const ZUN::CGrowableArray<ZUN::CObjectId>& stages);
    // The game's session when the helper is bound to one (its game data and slots).
    CXR_OnlineSession* GetGameSession() const;
    // The online mode of the current match (101 to 104).
    static int32_t GetOnlineMode();

    OnlineSessionBase* m_pSession = nullptr;
    GameDataLookup m_fGameData;
    SpectatorInfoSource m_fSpectatorInfo;
};

} // namespace ONLINE
