// One machine of an online race's start over real UDP sockets on the loopback interface:
// its own dispatcher, session, transport and two-car online race whose manager runs the
// start handshake on a clock that stands for the session's network time. The loopback
// tests put two in one process; the two-process check runs one in each.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "game3d/graphic_component/netsync/SynchronizationHelper.h"
#include "libs/gamelib/tests/OnlineRaceSupport.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/network/transport/UGNetworkManager.h"

namespace startloop {

using OnlineTest::PlayerId;

constexpr uint32_t kLoopbackIp = OnlineTest::LoopbackLink::kLoopbackIp;
constexpr float kLoopbackStep = 0.04f;


// The network time both machines share once measured: the process's clock in ms.
struct LoopbackClock : SynchronizationHelper::Clock {
    bool measured = false;
    uint32_t GetNetworkTime() override { return uint32_t(PerformanceClock::NowMicroseconds() / 1000); }
    bool IsNetTimeMeasured() override { return measured; }
    void RestartNetTimeSync() override { measured = true; }
    void KickPlayer(uint64_t, int32_t) override { ++kicks; }
    uint32_t GetPlayerPing(uint64_t) override { return 300; }
    int kicks = 0;
};

struct LoopbackStartEvents : IObject {
    void OnNotify(IObject*, int32_t event, uintptr_t) override
    {
        if (event == SynchronizationHelper::kEventStart && !startedAt) startedAt = PerformanceClock::NowMicroseconds() / 1000;
    }
    uint64_t startedAt = 0;
};

struct LoopbackMachine {
    NET::MessageDispatcher dispatcher;
    NET::UGNetworkManager transport;
    ONLINE::OnlineSessionBase session;
    CAbsRaceSettings settings;
    OnlineTest::TestOnlineRace race;
    LoopbackClock clock;
    // The race's manager owns the handshake; the machine's clock stands in for the match
    // maker's network time.
    SynchronizationHelper* sync = nullptr;
    LoopbackStartEvents events;
    int index;

    OnlineTest::LoopbackLink link;

    // Port 0: any free one.
    explicit LoopbackMachine(int i, uint16_t port = 0) : session(nullptr, dispatcher), index(i)
    {
        link.Open(transport, session, PlayerId(i), port);
    }
    NET::UGNetAddress Address() const
    {
        NET::UGNetAddress a = transport.GetLocalAddress();
        a.SetPeerId(PlayerId(index));
        return a;
    }
    // Both players in the race, this machine's car local; player 0 hosts.
    void SetUpRace()
    {
        for (int i = 0; i < 2; ++i) {
            CVehicleCfg* cfg = settings.AddParticipant();
            cfg->Flags = i == index ? CVehicleCfg::kFlagHuman : CVehicleCfg::kFlagHuman | CVehicleCfg::kFlagRemote;
            cfg->SetParticipantId(ParticipantId::ConstructFromGuid(PlayerId(i)));
            session.AddPlayer(PlayerId(i));
        }
        settings.NumVehicles = 2;
        settings.RaceType = ERaceType(CAbsRaceSettings::kRaceTypeOnline);
        session.SetHostId(PlayerId(0));
        race.SetComponentsFile(nullptr);
        race.SetOnlineSession(&session, &dispatcher);
        ASSERT_TRUE(race.Init(&settings));
        auto handshake = std::make_unique<SynchronizationHelper>(dispatcher);
        handshake->Init(race.GetOnlineManager(), &clock);
        sync = handshake.get();
        race.GetOnlineManager()->SetStartHandshake(std::move(handshake));
        race.GetOnlineManager()->AddObserver(&events);
        race.Flow();
        // Starting the race's manager begins its handshake.
        race.Start(0);
        ASSERT_EQ(race.GetOnlineManager()->GetStartHandshake(), sync);
    }
};

struct LoopbackPool {
    LoopbackPool() { EXPECT_TRUE(CreateLockedHeap()); }
};

} // namespace startloop
