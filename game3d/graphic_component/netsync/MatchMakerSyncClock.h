// The start handshake's clock over the session's match maker: its network time, its clock
// measurement, its kick and its round trip to each player (which sets the start delay).
#pragma once
#include "game3d/graphic_component/netsync/SynchronizationHelper.h"

namespace NET {
class INetMatchMaker;
}

class MatchMakerSyncClock : public SynchronizationHelper::Clock {
public:
    explicit MatchMakerSyncClock(NET::INetMatchMaker* matchMaker) : m_pMatchMaker(matchMaker) {}

    uint32_t GetNetworkTime() override;
    bool IsNetTimeMeasured() override;
    void RestartNetTimeSync() override;
    void KickPlayer(uint64_t id, int32_t reason) override;
    uint32_t GetPlayerPing(uint64_t id) override;

private:
    NET::INetMatchMaker* m_pMatchMaker;
};
