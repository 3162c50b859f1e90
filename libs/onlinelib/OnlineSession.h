// The game's session of one match: the grid slots the host hands out, the players' game
// data, and the pacing that spreads large sends (a late joiner's catch-up) over periods so
// the lobby and the race keep their bandwidth.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "libs/onlinelib/OnlineSessionBase.h"

namespace ONLINE {

// What the session itself keeps of each player besides his lobby record: his id, standing
// value and grid slot (the full game data with statistics travels as message 81 above this
// library).
struct SessionSlotData {
    uint64_t m_uiId = 0;
    int32_t m_iStandingValue = 0;
    int32_t m_iGridSlot = -1;
};

class CXR_OnlineSession : public OnlineSessionBase {
public:
    static constexpr int32_t kGridSlots = 16;
    static constexpr float kLobbyPeriod = 1.0f;
    static constexpr float kRacePeriod = 4.0f;
    static constexpr int32_t kPeriodBudget = 4096;
    static constexpr size_t kSendQueueRoom = 64;
    // The helper's paced send for one player: whether it sent, and how many bytes.
    using PacedSender = std::function<bool(uint64_t id, int32_t& bytes)>;

    CXR_OnlineSession(OnlineManagerBase* manager, NET::MessageDispatcher& dispatcher);

    SessionSlotData* FindGameData(uint64_t id);
    // Made with the defaults when missing.
    SessionSlotData& GetGameData(uint64_t id);
    // Host only: the lowest free slot goes to the player; none free leaves him at -1.
    void AssignGridSlot(uint64_t id);
    // Host only: the player's slot is free again.
    void ReleaseGridSlot(uint64_t id);

    // Pacing.
    void SetPacedSender(PacedSender sender) { m_fPacedSend = std::move(sender); }
    void QueuePacedSend(uint64_t id) { m_aSendQueue.push_back(id); }
    size_t GetSendQueueLength() const { return m_aSendQueue.size(); }
    int32_t GetBudgetLeft() const { return m_iBudgetLeft; }
    float GetPacingPeriod() const { return m_fPacingPeriod; }

    void Update(float frameTime) override;

protected:
    void OnLobbyEntered() override;
    void OnReturnedToLobby() override;
    void OnRaceRunning() override;
    void OnMatchClosing() override;
    void OnPlayerJoined(NET::CGS_NetPlayer* player) override;
    void OnPlayerLeft(NET::CGS_NetPlayer* player) override;
    void AddPlayerRecord(NET::CGS_NetPlayer* player) override;

private:
    std::map<uint64_t, SessionSlotData> m_aGameData;
    bool m_abFreeGridSlots[kGridSlots];
    float m_fPacingTimer = 0.0f;
    float m_fPacingPeriod = kLobbyPeriod;
    int32_t m_iBudgetLeft = 0;
    // In order; room for every player of a match is made once, so a frame allocates nothing.
    std::vector<uint64_t> m_aSendQueue;
    PacedSender m_fPacedSend;
};

} // namespace ONLINE
