// A synchronised kick round: every player confirms that he reached the next screen (the race
// or the lobby) within the time-out; the host then removes from the match whoever did not.
// A client repeats its confirmation every 2 seconds until the host ends the round.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "libs/genericlib/WallTimer.h"
#include "libs/onlinelib/OnlineTask.h"

namespace ONLINE {

struct MsgSyncKick;

class SyncKickTask : public OnlineTask {
public:
    // The going-to-the-race round and the back-to-the-lobby round.
    static constexpr int32_t kKeyGoToRace = 2;
    static constexpr int32_t kKeyGoToLobby = 3;
    static constexpr uint32_t kResendMilliseconds = 2000;
    // Players a match can hold.
    static constexpr size_t kMaxExpected = 32;

    static bool IsKickKey(int32_t key) { return key == kKeyGoToRace || key == kKeyGoToLobby; }

    explicit SyncKickTask(int32_t taskId) : OnlineTask(taskId) {}

    void Start(int32_t taskId, int32_t timeoutSeconds);
    // Every player of the session (spectators skipped when asked), the local one too.
    void AddExpectedPlayers(bool skipSpectators);
    // The local player reached the screen: the host strikes itself, a client tells the host.
    void ConfirmLocal();
    // Message 72 for this round, its sender already checked by the session: on the host a
    // player's confirmation, on a client the host's end of the round (player id 0).
    void OnMsgSyncKick(const MsgSyncKick& message);
    int32_t Update() override;
    void OnPlayerLeft(NET::CGS_NetPlayer* player) override;

    bool IsExpected(uint64_t id) const;
    size_t GetExpectedCount() const { return m_aExpected.size(); }
    bool IsConfirmed() const { return m_bConfirmed; }

private:
    void RemoveExpectedPlayer(uint64_t id);
    void SendConfirmation();
    void KickUnconfirmed();
    void Finish();

    int32_t m_iTimeout = 0;
    WallTimer m_Timeout;
    std::vector<uint64_t> m_aExpected;
    bool m_bConfirmed = false;
    WallTimer m_Resend;
};

} // namespace ONLINE
