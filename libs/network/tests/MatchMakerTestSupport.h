// Shared by the match maker tests: machines on loopback without the online service, a
// listener that records what it is told, a listed host naming a machine's game port, and
// a frame loop over every machine.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "libs/genericlib/PerformanceClock.h"
#include "libs/network/base/BitStream.h"
#include "libs/network/match/GS_NetMatchMaker.h"
#include "libs/network/match/GS_SessionSearch.h"
#include "libs/network/match/ListedServerRecord.h"
#include "libs/network/match/NetMatchMakingCallback.h"
#include "libs/network/match/NetSessionFormats.h"
#include "libs/network/mesh/Peer.h"
#include "libs/network/transport/UGNetworkManager.h"

namespace MatchTest {

constexpr uint32_t kProtocol = 0x63000500;

struct RecordingListener : NET::CNetMatchMakingCallback {
    void WriteJoinInfo(NET::CGS_NetPlayer*, NET::BitStream& stream) override
    {
        for (uint8_t b : joinInfo) stream.WriteByte(b);
    }
    void OnPlayerJoined(NET::CGS_NetPlayer* p) override { joined.push_back(p ? p->GetId() : 0); }
    void OnPlayerLeft(NET::CGS_NetPlayer* p) override { left.push_back(p ? p->GetId() : 0); }
    void OnStateChanged(int32_t state) override
    {
        states.push_back(state);
        if (onState) onState(state);
    }
    void OnFailure(int32_t code, int32_t subcode) override { failures.push_back({code, subcode}); }
    void OnFatalError(int32_t code, int32_t subcode) override { fatals.push_back({code, subcode}); }
    void OnStatsWritten(bool written) override { statsWritten.push_back(written); }
    void OnSessionMessage(NET::BitStream& stream, NET::CGS_NetPlayer* sender) override
    {
        sessionMessages.push_back(stream.GetData()[0]);
    }

    std::vector<uint8_t> joinInfo{0xA1, 0xB2};
    std::vector<uint64_t> joined;
    std::vector<uint64_t> left;
    std::vector<int32_t> states;
    std::vector<std::pair<int32_t, int32_t>> failures;
    std::vector<std::pair<int32_t, int32_t>> fatals;
    std::vector<uint8_t> sessionMessages;
    std::vector<bool> statsWritten;
    std::function<void(int32_t)> onState;
};

struct Machine {
    explicit Machine(uint64_t profileId, const char* nick = "driver", NET::IArbitrationService* arbitration = nullptr)
    {
        mm.SetArbitrationService(arbitration);
        EXPECT_EQ(mm.Initialise(&listener, 8, kProtocol), 1);
        EXPECT_EQ(mm.SetLocalProfile(nick, profileId), 0);
        mm.SetHostingPort(0);
    }
    uint16_t Port() const
    {
        NET::UGNetworkManager* m = mm.GetPeer()->GetNetworkManager();
        return m ? m->GetLocalAddress().GetPort() : 0;
    }
    // The match as a search would list it: loopback at the game port.
    std::unique_ptr<NET::ListedNetHost> Listing() const
    {
        OnlineKit::ListedServer s;
        s.publicAddress = s.privateAddress = "127.0.0.1";
        s.publicPort = s.privatePort = Port();
        s.hasPrivate = true;
        return std::make_unique<NET::ListedNetHost>(
            std::make_unique<NET::ListedServerRecord>(s, std::map<std::string, int32_t>{}));
    }

    RecordingListener listener;
    NET::CGS_NetMatchMaker mm;
};

// Frame steps of every machine until the condition holds (at most five seconds). With a
// hand-driven clock each machine's step moves it on by a millisecond, as a quick run's steps
// take on the real clock, so that a message and its answer take equal times however long the
// steps really take.
inline bool Frames(const std::vector<Machine*>& machines, const std::function<bool()>& done, float dt = 0.02f,
                   ScopedManualClock* clock = nullptr)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        for (Machine* m : machines) {
            m->mm.Update(dt);
            if (clock) clock->AdvanceMs(1);
        }
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

inline NET::CGS_NetSessionCreateFormat Format(int32_t maxPlayers)
{
    NET::CGS_NetSessionCreateFormat f;
    f.m_iSessionKind = 1;
    f.m_iMatchTypeIndex = 0;
    f.m_iMaxPlayers = maxPlayers;
    return f;
}

} // namespace MatchTest
