// Two machines racing one stage in one process, each with its own message dispatcher, over
// real UDP sockets on the loopback interface: the host starts the race, each scripted car's
// states reach the other machine's phantom, laps and finishes travel, and both machines end
// with the same final table.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "OnlineRaceSupport.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/phantom/PhantomObject.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/gamelib/SyncPhantom.h"
#include "libs/network/UGNetworkManager.h"

namespace OnlineTest {
namespace {

constexpr uint32_t kLoopback = 0x7F000001;
constexpr float kStep = 0.04f;
constexpr float kStageLength = 300.0f;

// A car driving straight up +z at its own speed.
class ScriptedCar : public IPhantomSource {
public:
    explicit ScriptedCar(float speed) : m_speed(speed) {}
    void CaptureState(NetPhantomState& out) const override
    {
        out.Reset();
        out.position = {0.0f, 0.0f, z};
        out.velocity = {0.0f, 0.0f, m_speed};
        out.distance = kStageLength - z;
    }
    void Drive(float dt) { z += m_speed * dt; }
    float z = 0.0f;

private:
    float m_speed;
};

struct Machine {
    NET::MessageDispatcher dispatcher;
    NET::UGNetworkManager transport;
    ONLINE::OnlineSessionBase session;
    CAbsRaceSettings settings;
    OnlineTest::TestOnlineRace race;
    ScriptedCar car;
    int index;

    NET::ConnectionResponse OnRequest(uint64_t, NET::EConnectionResult result, NET::BitStream*, NET::BitStream**)
    {
        return result;
    }
    void OnResult(uint64_t, NET::BitStream*, NET::ConnectionResponse, bool) {}
    bool OnDisconnection(uint64_t, NET::EDisconnectionReason) { return true; }
    ZUN::GRetFunctorC<Machine, NET::ConnectionResponse, uint64_t, NET::EConnectionResult, NET::BitStream*, NET::BitStream**>
        fRequest{this, &Machine::OnRequest};
    ZUN::GRetFunctorC<Machine, void, uint64_t, NET::BitStream*, NET::ConnectionResponse, bool> fResult{this, &Machine::OnResult};
    ZUN::GRetFunctorC<Machine, bool, uint64_t, NET::EDisconnectionReason> fDisconnection{this, &Machine::OnDisconnection};

    Machine(int i, float speed) : session(nullptr, dispatcher), car(speed), index(i)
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
        transport.SetBindIp(kLoopback);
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
        settings.NumLaps = 1;
        settings.MaxRaceExtraTime = 60.0f;
        settings.RaceType = ERaceType(CAbsRaceSettings::kRaceTypeOnline);
        session.SetHostId(PlayerId(0));
        race.SetComponentsFile(nullptr);
        race.SetOnlineSession(&session, &dispatcher);
        ASSERT_TRUE(race.Init(&settings));
        race.Flow();
        race.GetOnlineManager()->SetLocalSource(&car);
        race.GetOnlineManager()->SetStartDistance(kStageLength);
        race.Start(0);
    }
    NetRaceMng& Manager() { return *race.GetOnlineManager(); }
    void FinishLocal()
    {
        VData* v = race.GetVData(index);
        v->results->iLap = settings.NumLaps;
        race.FinishVehicleByIndex(index);
    }
    CAbsVehicleResults& Results(int i) { return *race.GetVData(i)->results; }
    NetPhantomSlot& PhantomOf(int i) { return *Manager().GetPhantomTable().GetSlot(i); }
    // One fixed step of this machine's race.
    void Step()
    {
        if (race.IsClockRunning() && !Results(index).bFinish) car.Drive(kStep);
        race.StepRaceClock();
        race.OnlinePreUpdate(kStep);
        Manager().AfterStep(kStep);
        Manager().Update(kStep);
        if (!Results(index).bFinish && car.z >= kStageLength) FinishLocal();
    }
};

// The transport's payloads live in the online memory pool, made before any machine.
struct OnlinePool {
    OnlinePool() { EXPECT_TRUE(CreateLockedHeap()); }
};

struct OnlineLoopback : ::testing::Test {
    OnlinePool pool;
    ScopedManualClock clock;
    Machine host{0, 25.0f};
    Machine client{1, 20.0f};

    void Pump(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            host.transport.Update();
            client.transport.Update();
            host.transport.Flush();
            client.transport.Flush();
            clock.AdvanceMs(uint64_t(kStep * 1000.0f));
        }
    }
};

TEST_F(OnlineLoopback, TwoMachinesRaceOneStageAndEndWithOneTable)
{
    ASSERT_EQ(client.transport.Connect(host.Address(), nullptr, NET::UGNetworkManager::kConnectDirect), 2);
    for (int i = 0; i < 20 && host.transport.GetConnectionState(PlayerId(1), nullptr) != NET::AbstractNetConnection::kConnected; ++i)
        Pump();
    ASSERT_EQ(client.transport.GetConnectionState(PlayerId(0), nullptr), NET::AbstractNetConnection::kConnected);
    host.SetUpRace();
    client.SetUpRace();

    // Both load; the host's race reaches "Game" and its start signal brings the client's.
    host.session.NotifyLocalLoaded();
    client.session.NotifyLocalLoaded();
    Pump(3);
    EXPECT_TRUE(host.Manager().GetParticipant(1)->flags & NetRaceParticipant::kLoaded);
    EXPECT_TRUE(client.Manager().GetParticipant(0)->flags & NetRaceParticipant::kLoaded);
    host.race.StartRacing();
    host.race.BeginRace();
    Pump(3);
    ASSERT_EQ(client.race.GetCurrentStateType(), 3) << "the host's start signal";
    client.race.BeginRace();
    EXPECT_EQ(client.Manager().GetState(), NetRaceMng::kStateRacing);

    // Drive until both results are in everywhere (the host at 12 s, the client at 15 s).
    float hostSeenOnClient = 0.0f, clientSeenOnHost = 0.0f;
    for (int step = 0; step < 600 && !(host.Manager().AllResultsReceived() && client.Manager().AllResultsReceived());
         ++step) {
        host.Step();
        client.Step();
        Pump();
        if (step == 200) {
            // 8 s in: each machine shows the other's car near where it is.
            hostSeenOnClient = client.PhantomOf(0).GetPosition().z;
            clientSeenOnHost = host.PhantomOf(1).GetPosition().z;
            EXPECT_NEAR(hostSeenOnClient, host.car.z, 8.0f);
            EXPECT_NEAR(clientSeenOnHost, client.car.z, 8.0f);
            EXPECT_NEAR(host.Results(1).fRealDistanceFromEnd, kStageLength - client.car.z, 8.0f);
        }
    }
    EXPECT_GT(hostSeenOnClient, 100.0f);
    EXPECT_GT(clientSeenOnHost, 100.0f);
    ASSERT_TRUE(host.Manager().AllResultsReceived());
    ASSERT_TRUE(client.Manager().AllResultsReceived());

    // Each phantom of the other finished; both tables agree with what each car drove.
    for (Machine* m : {&host, &client}) {
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(m->Results(i).bFinish) << m->index << " " << i;
            EXPECT_TRUE(m->Manager().GetParticipant(i)->record.finished);
        }
        EXPECT_EQ(m->Manager().GetFinishedList().size(), 2u);
    }
    EXPECT_NEAR(host.Results(0).fRaceTime, 12.0f, 0.1f);
    EXPECT_NEAR(client.Results(1).fRaceTime, 15.0f, 0.1f);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(host.Manager().GetParticipant(i)->record.raceTime, client.Manager().GetParticipant(i)->record.raceTime) << i;
        EXPECT_EQ(host.Results(i).fRaceTime, client.Results(i).fRaceTime) << i;
    }
    // A finished phantom stops a second after its finish.
    const float stopped = client.PhantomOf(0).GetPosition().z;
    for (int i = 0; i < 30; ++i) {
        client.Step();
        Pump();
    }
    EXPECT_EQ(client.PhantomOf(0).GetPosition().z, stopped);
    EXPECT_EQ(host.Manager().GetRefusedCount(), 0u);
    EXPECT_EQ(client.Manager().GetRefusedCount(), 0u);
    // Every message came whole from the other player of the match.
    for (Machine* m : {&host, &client}) {
        EXPECT_EQ(m->dispatcher.GetRefusedCount(), 0u) << m->index;
        EXPECT_EQ(m->session.GetDroppedCount(), 0u) << m->index;
    }
    EXPECT_GT(host.Manager().GetSynchronizer().GetSentCount(), 10u);
}

} // namespace
} // namespace OnlineTest
