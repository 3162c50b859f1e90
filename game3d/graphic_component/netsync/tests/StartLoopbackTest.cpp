// Two machines in one process, each with its own dispatcher, session and transport, over
// real UDP sockets on the loopback interface: both pass the start handshake and reach the
// start at the same network time.
#include <gtest/gtest.h>

#include "game3d/graphic_component/netsync/SynchronizationHelper.h"
#include "libs/gamelib/tests/OnlineRaceSupport.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/network/UGNetworkManager.h"

namespace {

using OnlineTest::PlayerId;

constexpr uint32_t kLoopbackIp = 0x7F000001;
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

    NET::ConnectionResponse OnRequest(uint64_t, NET::EConnectionResult result, NET::BitStream*, NET::BitStream**)
    {
        return result;
    }
    void OnResult(uint64_t, NET::BitStream*, NET::ConnectionResponse, bool) {}
    bool OnDisconnection(uint64_t, NET::EDisconnectionReason) { return true; }
    ZUN::GRetFunctorC<LoopbackMachine, NET::ConnectionResponse, uint64_t, NET::EConnectionResult, NET::BitStream*, NET::BitStream**>
        fRequest{this, &LoopbackMachine::OnRequest};
    ZUN::GRetFunctorC<LoopbackMachine, void, uint64_t, NET::BitStream*, NET::ConnectionResponse, bool> fResult{this, &LoopbackMachine::OnResult};
    ZUN::GRetFunctorC<LoopbackMachine, bool, uint64_t, NET::EDisconnectionReason> fDisconnection{this, &LoopbackMachine::OnDisconnection};

    explicit LoopbackMachine(int i) : session(nullptr, dispatcher), index(i)
    {
        session.SetTransport(&transport, PlayerId(i));
        NET::NetworkCallbacks c;
        c.m_pConnectionRequest = &fRequest;
        c.m_pConnectionResult = &fResult;
        c.m_pDisconnection = &fDisconnection;
        c.m_pDataReceived = session.GetDataCallback();
        const std::vector<NET::ChannelDescriptor> channels = {
            {0, NET::kChannelUnreliable, 1, NET::kModeNormal, 1}, {1, NET::kChannelOrdered, 1, NET::kModeNeverDropped, 0},
            {2, NET::kChannelUnreliable, 1, NET::kModeNormal, 0}};
        EXPECT_TRUE(transport.Initialise(&c, channels, nullptr));
        transport.SetBindIp(kLoopbackIp);
        EXPECT_TRUE(transport.Open(4, 0, PlayerId(i)));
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

} // namespace

TEST(StartLoopback, EveryRaceManagerRunsTheHandshakeMadeOverItsSessionsMatchMaker)
{
    LoopbackPool pool;
    ScopedManualClock manual;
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
