// Two machines in one process, each with its own dispatcher, session and transport, over
// real UDP sockets on the loopback interface: both pass the start handshake and reach the
// start at the same network time.
#include <gtest/gtest.h>

#include "StartLoopbackSupport.h"

using namespace startloop;

TEST(StartLoopback, EveryRaceManagerRunsTheHandshakeMadeOverItsSessionsMatchMaker)
{
    LoopbackPool pool;
    ScopedManualClock manual;
    // As a program's online set-up installs it.
    SynchronizationHelper::InstallForRaces();
    ASSERT_EQ(NetRaceMng::GetStartHandshakeFactory(), &SynchronizationHelper::MakeForRace);
    LoopbackMachine host(0);
    for (int i = 0; i < 2; ++i) {
        CVehicleCfg* cfg = host.settings.AddParticipant();
        cfg->Flags = i == 0 ? CVehicleCfg::kFlagHuman : CVehicleCfg::kFlagHuman | CVehicleCfg::kFlagRemote;
        cfg->SetParticipantId(ParticipantId::ConstructFromGuid(PlayerId(i)));
        host.session.AddPlayer(PlayerId(i));
    }
    host.settings.NumVehicles = 2;
    host.settings.RaceType = ERaceType(CAbsRaceSettings::kRaceTypeOnline);
    host.session.SetHostId(PlayerId(0));
    host.race.SetComponentsFile(nullptr);
    host.race.SetOnlineSession(&host.session, &host.dispatcher);
    ASSERT_TRUE(host.race.Init(&host.settings));
    host.race.Flow();
    EXPECT_EQ(host.race.GetOnlineManager()->GetStartHandshake(), nullptr) << "made when the manager starts";
    host.race.Start(0);
    auto* made = dynamic_cast<SynchronizationHelper*>(host.race.GetOnlineManager()->GetStartHandshake());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetState(), SynchronizationHelper::kBegin);
    // The race's frame hook steps it: the host waits for the first pass, its own car ready.
    host.race.AdjustTimeStep(kLoopbackStep);
    EXPECT_EQ(made->GetState(), SynchronizationHelper::kHostFirstPass);
}

TEST(StartLoopback, TwoMachinesStartTheCountDownAtOneNetworkTime)
{
    LoopbackPool pool;
    ScopedManualClock manual;
    LoopbackMachine host(0);
    LoopbackMachine client(1);
    auto pump = [&] {
        host.transport.Update();
        client.transport.Update();
        host.transport.Flush();
        client.transport.Flush();
        PerformanceClock::AdvanceMilliseconds(uint64_t(kLoopbackStep * 1000.0f));
    };
    ASSERT_EQ(client.transport.Connect(host.Address(), nullptr, NET::UGNetworkManager::kConnectDirect), 2);
    for (int i = 0; i < 20 && host.transport.GetConnectionState(PlayerId(1), nullptr) != NET::AbstractNetConnection::kConnected; ++i)
        pump();
    ASSERT_EQ(client.transport.GetConnectionState(PlayerId(0), nullptr), NET::AbstractNetConnection::kConnected);
    host.SetUpRace();
    client.SetUpRace();

    for (int frame = 0; frame < 500 && !(host.events.startedAt && client.events.startedAt); ++frame) {
        // Each machine's race measures its frame on the network clock and steps its manager.
        host.race.AdjustTimeStep(kLoopbackStep);
        client.race.AdjustTimeStep(kLoopbackStep);
        pump();
    }
    ASSERT_NE(host.events.startedAt, 0u) << "host state " << host.sync->GetState();
    ASSERT_NE(client.events.startedAt, 0u) << "client state " << client.sync->GetState();
    EXPECT_EQ(host.events.startedAt, client.events.startedAt);
    EXPECT_EQ(client.sync->GetStartTime(), host.sync->GetStartTime());
    // A 300 ms ping asks for 2.4 s between the announcement and the start.
    EXPECT_GE(host.events.startedAt, host.sync->GetStartTime());
    EXPECT_LT(host.events.startedAt, uint64_t(host.sync->GetStartTime()) + 40u);
    EXPECT_EQ(host.clock.kicks, 0);
    EXPECT_FALSE(client.sync->IsLateStart());
}
