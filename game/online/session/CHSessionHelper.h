// The helper of a multi-stage match (a rally, a championship, a super special stage event):
// it keeps the online championship identical on every machine. A machine entering the lobby
// asks the host for the state (85); the host answers with the whole state (86) or, at the
// end of each race, the current race (87), and tells everyone to start over (89).
#pragma once
#include <cstdint>

#include "game/online/session/QRSessionHelper.h"
#include "libs/network/base/BitStream.h"

namespace GameData {
class OLChampionship;
}

namespace ONLINE {

class CHSessionHelper : public QRSessionHelper {
public:
    static constexpr uint8_t kMsgStateRequest = 85;
    static constexpr uint8_t kMsgFullState = 86;
    static constexpr uint8_t kMsgRaceState = 87;
    static constexpr uint8_t kMsgRestart = 89;
    // The session event that tells the pages the championship changed.
    static constexpr int32_t kEventChampionshipChanged = 27;
    static constexpr uint32_t kStateBufferBytes = 16384;
    // Match types of the multi-stage kinds.
    static constexpr int32_t kTypeRally = 102;
    static constexpr int32_t kTypeChampionship = 103;
    static constexpr int32_t kTypeSuperSpecial = 104;
    // The players waiting for the whole state: one entry per player of the match at most.
    static constexpr uint32_t kMaxQueued = 16;

    CHSessionHelper();
    explicit CHSessionHelper(NET::MessageDispatcher& dispatcher);
    ~CHSessionHelper() override = default;

    // Handed over by the online game mode; null until then.
    void SetChampionship(GameData::OLChampionship* championship) { m_pChampionship = championship; }
    GameData::OLChampionship* GetChampionship() const { return m_pChampionship; }

    // Reset for this machine's player, set up from the match attributes, then n races on.
    void RebuildChampionship(uint32_t races);

    void OnMatchLobbyEntered() override;
    // The series starts with this race when it is not running yet, and again when the host
    // says it is at its first race; the current race takes the chosen stage and rally.
    void OnRaceStarting() override;
    // The host tells the joiner his points so far (0 before the start).
    void OnPlayerJoined(NET::CGS_NetPlayer* player) override;
    // A super special stage event loses a player: the host starts it again everywhere.
    void OnPlayerLeft(NET::CGS_NetPlayer* player) override;
    // Host with the random policy: a super special stage for 104, the next stage of the same
    // rally once a rally is past its first race, otherwise as a single stage.
    void ChooseNextStage() override;
    // The rally stays chosen while a rally runs on to its next stage.
    void ResetStageChoice() override;
    bool CanHostChooseRally() const override;
    // This machine's series matches the host's: rebuilt empty as a racer, or read from the
    // host's state.
    bool IsSynchronised() const { return m_bSynchronised; }
    // The host publishes the current race as "champstatus".
    void OnBackInLobby() override;
    void OnRaceFinished() override;
    // The championship moves to its next race; once over it starts again empty, and a super
    // special stage event tells everyone so.
    void OnRaceLeft() override;
    bool SendQueuedState(uint64_t playerId, uint32_t* byteCount) override;
    // A super special stage event shuffles the players; a started championship lists them
    // by total time (timed) or by points, most first; before its start as a single stage.
    void OrderPlayers(const std::vector<uint64_t>& players, std::vector<OrderedPlayer>& out) const override;
    // The stage of a rally drawn from u in [0, 1): floor(u x count), pulled back to the last
    // stage when it comes out as the count.
    static uint32_t DrawStageIndex(float u, uint32_t stageCount);
    // Host: the championship starts over everywhere.
    void SendRestart();

    const NET::BitStream& GetStateStream() const { return m_StateStream; }
    uint32_t GetQueuedCount() const { return m_uiQueued; }
    uint64_t GetQueued(uint32_t index) const { return m_aQueued[index]; }
    bool IsQueued(uint64_t id) const;
    // Nobody waits any more (the session's upload queue too).
    void ClearQueue();
    // Messages refused for their sender or their content.
    uint32_t GetRefusedCount() const { return m_uiRefused; }

private:
    void RegisterMessages();
    void OnStateRequest(uint64_t sender);
    void OnFullState(NET::BitStream& stream, uint64_t sender);
    void OnRaceState(NET::BitStream& stream, uint64_t sender);
    void OnRestart(uint64_t sender);
    // The sender is the match's host and not this machine.
    bool IsFromHost(uint64_t sender) const;
    void ReadState(NET::BitStream& stream, uint64_t sender, bool whole);
    void Refuse() { ++m_uiRefused; }
    void PublishStatus();
    // Back to an empty series everywhere: points cleared, nothing queued, 89 from the host.
    void RestartEverywhere();

    GameData::OLChampionship* m_pChampionship = nullptr;
    NET::BitStream m_StateStream;
    uint64_t m_aQueued[kMaxQueued] = {};
    uint32_t m_uiQueued = 0;
    uint32_t m_uiRefused = 0;
    bool m_bSynchronised = false;
};

} // namespace ONLINE
