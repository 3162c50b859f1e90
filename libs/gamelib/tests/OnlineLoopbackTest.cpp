// Two machines racing one stage in one process, each with its own message dispatcher, over
// real UDP sockets on the loopback interface: the host starts the race, each scripted car's
// states reach the other machine's phantom, laps and finishes travel, and both machines end
// with the same final table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "DrivingWorldSetup.h"
#include "OnlineRaceSupport.h"
#include "SampleInstallation.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/phantom/PhantomObject.h"
#include "game/phantom/tests/PhantomTestCar.h"
#include "game/components/PhysicsSimulation.h"
#include "game/race/trackobjects/CollidableObjectManager.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/FollowSteering.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/QelPlayComponent.h"
#include "libs/gamelib/RaceGraphics.h"
#include "libs/gamelib/RaceGraphicsBuilder.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/gamelib/SyncPhantom.h"
#include "libs/gamelib/SyncVehicle.h"
#include "libs/network/mesh/Peer.h"
#include "libs/network/tests/MatchMakerTestSupport.h"
#include "libs/network/transport/UGNetConnection.h"
#include "libs/network/transport/UGNetworkManager.h"
#include "libs/onlinelib/OnlineManagerBase.h"

namespace OnlineTest {
namespace {

constexpr uint32_t kLoopback = LoopbackLink::kLoopbackIp;
constexpr float kLoopbackStep = 0.04f;
constexpr float kStageLength = OnlineTest::kScriptedStageLength;

// The race's graphics as far as the online race reaches them: the placements stored for
// each drawn vehicle.
struct LoopbackPlacements : RaceConstruction::RaceGraphics {
    GraphicModule::IGraphicModule* FindModule(uint64_t) override { return nullptr; }
    bool DeleteModule(uint64_t) override { return false; }
    void CompleteConstruction() override {}
    bool StoreVehicleMatrix(CXR_BaseVehicle& vehicle, const ZUN::GMatrix& matrix) override
    {
        Stored& s = stored[&vehicle];
        s.matrix = matrix;
        ++s.count;
        return true;
    }
    struct Stored {
        ZUN::GMatrix matrix = ZUN::GMatrix::IDENTITY;
        int count = 0;
    };
    std::map<const CXR_BaseVehicle*, Stored> stored;
};

struct PlacementsBuilder : RaceConstruction::RaceGraphicsBuilder {
    RaceConstruction::RaceGraphics* Create(int) override
    {
        made.push_back(MemNew<LoopbackPlacements>());
        return made.back();
    }
    std::vector<LoopbackPlacements*> made; // each owned by its race
};

// The sample installation, the stage's ground and the graphics builder for races whose
// cars are the race's own, opened only by the tests that race them. The fixture declares it
// before the machines, so that it closes after their races are gone.
struct RaceCarsWorld {
    void Open()
    {
        ASSERT_TRUE(files.Open());
        open = true;
        std::ifstream in(std::string(QEL_SAMPLE_FILES) + "/Data/Tracks/TestStage/TestStage.adj.mesh", std::ios::binary);
        RaceTest::SetUpDrivingWorld(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), ground);
        before = RaceConstruction::RaceGraphicsBuilder::GetInstalled();
        RaceConstruction::RaceGraphicsBuilder::Install(&builder);
    }
    ~RaceCarsWorld()
    {
        if (!open) return;
        RaceConstruction::RaceGraphicsBuilder::Install(before);
        files.Close();
    }
    RaceTest::SampleInstallation files;
    CXR_AdjMap ground;
    PlacementsBuilder builder;
    RaceConstruction::RaceGraphicsBuilder* before = nullptr;
    bool open = false;
};

// What each machine races: a scripted phantom source, stand-in vehicles outside the race,
// the race's own cars carried whole, or the race's own cars with the other player carried
// as a phantom (the game's races where every car is driven).
enum class Cars { Scripted, StandIns, Race, RaceAsPhantoms };

struct Machine {
    NET::MessageDispatcher dispatcher;
    NET::UGNetworkManager transport;
    ONLINE::OnlineSessionBase session;
    CAbsRaceSettings settings;
    PhantomTest::Car cars[2]; // before the race, whose objects point at them
    CXR_QelPlayComponent plays[2]; // the race's own cars' play components, likewise
    OnlineTest::TestOnlineRace race;
    ScriptedCar car;
    int index;

    LoopbackLink link;
    // Laps of the stage this machine races (1: the finish line alone, passed by the test).
    int laps = 1;
    RaceTest::EventLog events;

    Machine(int i, float speed) : session(nullptr, dispatcher), car(speed), index(i)
    {
        link.Open(transport, session, PlayerId(i));
    }
    NET::UGNetAddress Address() const
    {
        NET::UGNetAddress a = transport.GetLocalAddress();
        a.SetPeerId(PlayerId(index));
        return a;
    }
    // Both players in the race, this machine's car local; player 0 hosts.
    void SetUpRace(Cars kind = Cars::Scripted, CXR_AdjMap* ground = nullptr)
    {
        for (int i = 0; i < 2; ++i) {
            CVehicleCfg* cfg = settings.AddParticipant();
            if (kind == Cars::Race || kind == Cars::RaceAsPhantoms) cfg->Vehicle = ZUN::CObjectId("TestCar");
            cfg->Flags = i == index ? CVehicleCfg::kFlagHuman : CVehicleCfg::kFlagHuman | CVehicleCfg::kFlagRemote;
            cfg->SetParticipantId(ParticipantId::ConstructFromGuid(PlayerId(i)));
            session.AddPlayer(PlayerId(i));
        }
        settings.NumVehicles = 2;
        settings.NumLaps = laps;
        settings.MaxRaceExtraTime = 60.0f;
        settings.RaceType = ERaceType(CAbsRaceSettings::kRaceTypeOnline);
        session.SetHostId(PlayerId(0));
        race.SetComponentsFile(nullptr);
        race.SetOnlineSession(&session, &dispatcher);
        ASSERT_TRUE(race.Init(&settings));
        race.Flow();
        race.GetOnlineManager()->SetLocalSource(&car);
        if (kind == Cars::Race || kind == Cars::RaceAsPhantoms) {
            for (int i = 0; i < 2; ++i) {
                CXR_BaseVehicle* v = race.GetVData(i)->vehicle;
                ASSERT_NE(v, nullptr);
                plays[i].m_iVehicleIndex = i;
                v->SetPlayComponent(&plays[i]);
            }
            race.SetTrackSurface(ground);
            Manager().SetVehicleSync(kind == Cars::Race);
        }
        if (kind == Cars::StandIns) {
            // Each machine's own car and its copy of the other's, carried as whole vehicles.
            Manager().SetVehicleSync(true);
            for (int i = 0; i < 2; ++i) {
                cars[i].Place({float(i) * 4.0f, 0.0f, 0.0f});
                cars[i].vehicle.SetPose(cars[i].vehicle.m_oReference.m_vPos, ZUN::GQuaternion::IDENTITY, {0, 0, 0});
                Manager().SetParticipantVehicle(i, &cars[i].vehicle);
            }
        }
        race.GetOnlineManager()->SetStartDistance(kStageLength);
        race.Start(0);
        race.AddObserver(&events);
    }
    ~Machine()
    {
        race.RemoveObserver(&events);
        for (int i = 0; i < 2; ++i)
            if (VData* v = race.GetVData(i); v && v->vehicle && v->vehicle->GetPlayComponent() == &plays[i])
                v->vehicle->SetPlayComponent(nullptr);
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
        if (race.IsClockRunning() && !Results(index).bFinish) car.Drive(kLoopbackStep);
        race.StepRaceClock();
        race.OnlinePreUpdate(kLoopbackStep);
        Manager().AfterStep(kLoopbackStep);
        Manager().Update(kLoopbackStep);
        if (!Results(index).bFinish && car.z >= kStageLength) FinishLocal();
    }
    // One fixed step of a race of `laps` laps of equal length: the car passes the start line
    // when the clock starts, a split half way round each lap and the line at each lap's end,
    // through the race's own lap and split handling (the last line is the finish).
    void StepLaps()
    {
        VData* v = race.GetVData(index);
        const float lap = kStageLength / float(laps);
        const float before = car.z;
        if (race.IsClockRunning() && !v->started) race.OnLapPassed(v, 0);
        if (race.IsClockRunning() && !Results(index).bFinish) car.Drive(kLoopbackStep);
        race.StepRaceClock();
        for (int k = 0; k < laps; ++k) {
            if (before < lap * (float(k) + 0.5f) && car.z >= lap * (float(k) + 0.5f)) race.StorePartialTime(v, 0);
            if (before < lap * float(k + 1) && car.z >= lap * float(k + 1)) race.OnLapPassed(v, k + 1);
        }
        race.OnlinePreUpdate(kLoopbackStep);
        Manager().AfterStep(kLoopbackStep);
        Manager().Update(kLoopbackStep);
    }
};

// The transport's payloads live in the online memory pool, made before any machine.
struct OnlinePool {
    OnlinePool() { EXPECT_TRUE(CreateLockedHeap()); }
};

struct OnlineLoopback : ::testing::Test {
    OnlinePool pool;
    ScopedManualClock clock;
    RaceCarsWorld world;
    Machine host{0, 25.0f};
    Machine client{1, 20.0f};

    void Pump(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            host.transport.Update();
            client.transport.Update();
            host.transport.Flush();
            client.transport.Flush();
            clock.AdvanceMs(uint64_t(kLoopbackStep * 1000.0f));
        }
    }
    // The client connects straight to the host, pumped until the host holds the connection.
    void ConnectClient()
    {
        ASSERT_EQ(client.transport.Connect(host.Address(), nullptr, NET::UGNetworkManager::kConnectDirect), 2);
        for (int i = 0; i < 20 && host.transport.GetConnectionState(PlayerId(1), nullptr) != NET::AbstractNetConnection::kConnected; ++i)
            Pump();
    }
};

TEST_F(OnlineLoopback, TwoMachinesRaceOneStageAndEndWithOneTable)
{
    ASSERT_NO_FATAL_FAILURE(ConnectClient());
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

TEST_F(OnlineLoopback, SplitsLapsAndFinishesReachTheOtherMachineAndTheHostsTableReachesBoth)
{
    ASSERT_NO_FATAL_FAILURE(ConnectClient());
    host.laps = client.laps = 2;
    host.SetUpRace();
    client.SetUpRace();
    host.session.NotifyLocalLoaded();
    client.session.NotifyLocalLoaded();
    Pump(3);
    host.race.StartRacing();
    host.race.BeginRace();
    Pump(3);
    ASSERT_EQ(client.race.GetCurrentStateType(), 3);
    client.race.BeginRace();

    // The host (25 m/s) passes its split at 3 s, its first lap at 6 s and finishes at 12 s;
    // the client (20 m/s) at 3.75, 7.5 and 15 s.
    Machine* machines[2] = {&host, &client};
    bool seenMidRace[2] = {false, false};
    for (int step = 0; step < 600 && !(host.Manager().AllResultsReceived() && client.Manager().AllResultsReceived());
         ++step) {
        host.StepLaps();
        client.StepLaps();
        Pump();
        for (Machine* m : machines) {
            const Machine& other = *machines[1 - m->index];
            const CAbsVehicleResults& own = *other.race.GetVData(other.index)->results;
            const CAbsVehicleResults& seen = *m->race.GetVData(other.index)->results;
            if (seenMidRace[m->index] || own.iLap != 1 || own.bFinish || seen.iLap != 1) continue;
            // Between the other car's first lap and its finish this machine knows its lap
            // and its split, as timed on the machine that drove it.
            seenMidRace[m->index] = true;
            EXPECT_EQ(seen.fLapTimeHistory[0], own.fLapTimeHistory[0]) << m->index;
            EXPECT_EQ(seen.fLapRaceTimeHistory[0], own.fLapRaceTimeHistory[0]) << m->index;
            EXPECT_FLOAT_EQ(seen.fPartialLapTime[0], own.fPartialLapTime[0]) << m->index;
            EXPECT_EQ(seen.fPartialRaceTime[0], seen.fPartialLapTime[0]);
            EXPECT_EQ(seen.fBestPartialTime[0], seen.fPartialLapTime[0]);
            EXPECT_FALSE(seen.bFinish);
        }
    }
    ASSERT_TRUE(seenMidRace[0]);
    ASSERT_TRUE(seenMidRace[1]);
    EXPECT_NEAR(host.Results(0).fLapTimeHistory[0], 6.0f, 0.1f);
    EXPECT_NEAR(client.Results(1).fLapTimeHistory[0], 7.5f, 0.1f);
    ASSERT_TRUE(host.Manager().AllResultsReceived());
    ASSERT_TRUE(client.Manager().AllResultsReceived());

    for (Machine* m : machines) {
        const int other = 1 - m->index;
        // The other car's split and lap came as the race's own events (208, 203), its
        // finish among the results; its lap line at the start was a reset (no 203).
        int splits = 0, laps = 0;
        for (const auto& [code, data] : m->events.events) {
            splits += code == RaceEvent_PartialTime;
            if (code == RaceEvent_LapCompleted && data == uintptr_t(m->race.GetVData(other))) ++laps;
        }
        EXPECT_EQ(laps, 1) << "machine " << m->index << ": the other's first lap; its second is its finish";
        EXPECT_EQ(splits, 4) << "machine " << m->index << ": two splits of each car, its own and the other's";
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(m->Results(i).bFinish) << m->index << " " << i;
            EXPECT_EQ(m->Results(i).iLap, 2) << m->index << " " << i;
            // One table on both machines: the host's.
            EXPECT_EQ(m->Results(i).fRaceTime, host.Manager().GetParticipant(i)->record.raceTime) << m->index << " " << i;
            EXPECT_EQ(m->Results(i).fLapTimeHistory[1], host.Manager().GetParticipant(i)->record.lapTimes[1]);
        }
        EXPECT_EQ(m->Manager().GetRefusedCount(), 0u) << "the host's relay of a machine's own lap is ignored, not refused";
        EXPECT_EQ(m->dispatcher.GetRefusedCount(), 0u);
    }
    EXPECT_NEAR(host.Results(0).fRaceTime, 12.0f, 0.1f);
    EXPECT_NEAR(client.Results(1).fRaceTime, 15.0f, 0.1f);
    EXPECT_NEAR(client.Results(0).fLapTimeHistory[1], 6.0f, 0.1f);
    EXPECT_NEAR(host.Results(1).fLapTimeHistory[1], 7.5f, 0.1f);
}

// The replica of the other machine's car among a machine's shared objects.
SyncVehicle* ReplicaOn(Machine& m)
{
    for (Synchronizable* o : m.Manager().GetSynchronizer().GetObjects())
        if (auto* v = dynamic_cast<SyncVehicle*>(o); v && !v->IsLocal()) return v;
    return nullptr;
}

TEST_F(OnlineLoopback, EachMachinesCopyOfTheOthersCarStandsWhereThatCarIsAtItsOwnStep)
{
    ASSERT_NO_FATAL_FAILURE(ConnectClient());
    host.SetUpRace(Cars::StandIns);
    client.SetUpRace(Cars::StandIns);
    SyncVehicle* onClient = ReplicaOn(client);
    SyncVehicle* onHost = ReplicaOn(host);
    ASSERT_NE(onClient, nullptr);
    ASSERT_NE(onHost, nullptr);
    host.session.NotifyLocalLoaded();
    client.session.NotifyLocalLoaded();
    Pump(3);
    host.race.StartRacing();
    host.race.BeginRace();
    Pump(3);
    ASSERT_EQ(client.race.GetCurrentStateType(), 3);
    client.race.BeginRace();

    // Each machine drives its own car straight on; where it stood at each of its steps.
    const float speed[2] = {25.0f, 20.0f};
    std::map<uint32_t, float> driven[2];
    Machine* machines[2] = {&host, &client};
    SyncVehicle* replicas[2] = {onHost, onClient}; // each the other machine's car
    uint32_t applied[2] = {0, 0};
    int compared[2] = {0, 0};
    float largestCorrection[2] = {0.0f, 0.0f};
    for (int step = 0; step < 150; ++step) {
        for (Machine* m : machines) {
            // The race moves each copy on between entries; this stand-in drifts, going at
            // nine tenths of the copy's speed, so that each entry has something to correct.
            Physics::Vehicle& copy = m->cars[1 - m->index].vehicle;
            ZUN::GVector3 c = copy.m_oReference.m_vPos;
            c.z += 0.9f * copy.m_oReference.m_vSpeed.z * kLoopbackStep;
            copy.SetPose(c, copy.m_oReference.m_qOrientation, copy.m_oReference.m_vSpeed);
        }
        for (Machine* m : machines) {
            Physics::Vehicle& own = m->cars[m->index].vehicle;
            ZUN::GVector3 p = own.m_oReference.m_vPos;
            p.z += speed[m->index] * kLoopbackStep;
            own.SetPose(p, ZUN::GQuaternion::IDENTITY, {0.0f, 0.0f, speed[m->index]});
            own.m_sInput.cThrottle = uint8_t(100 + m->index);
            driven[m->index][m->Manager().GetRaceTick() + 1] = p.z; // the tick the step is about to take
        }
        host.Step();
        client.Step();
        Pump();
        for (int k = 0; k < 2; ++k) {
            Machine& m = *machines[k];
            const int other = 1 - m.index;
            if (replicas[k]->GetAppliedCount() == applied[k]) continue;
            if (const VehiclePlacementInterpolator* shown = replicas[k]->GetInterpolator())
                largestCorrection[k] = std::max(largestCorrection[k], shown->GetOffset().Length());
            applied[k] = replicas[k]->GetAppliedCount();
            const auto at = driven[other].find(m.Manager().GetRaceTick());
            if (at == driven[other].end()) continue;
            // Put on the owner's predicted path at this machine's own step: where the owner's
            // car stands at that step, not where it was when the entry left.
            const Physics::Vehicle& copy = m.cars[other].vehicle;
            EXPECT_NEAR(copy.m_oReference.m_vPos.z, at->second, 0.05f) << "machine " << m.index << " step " << step;
            EXPECT_NEAR(copy.m_oReference.m_vPos.x, float(other) * 4.0f, 0.05f);
            EXPECT_NEAR(copy.m_oReference.m_vSpeed.z, speed[other], 0.05f);
            EXPECT_EQ(copy.m_sInput.cThrottle, 100 + other) << "the owner's input drives the copy";
            ++compared[k];
        }
    }
    for (int k = 0; k < 2; ++k) {
        EXPECT_GT(replicas[k]->GetAppliedCount(), 20u) << "about six entries a second for six seconds";
        EXPECT_GT(compared[k], 20) << k;
        EXPECT_EQ(replicas[k]->GetRefusedCount(), 0u);
        // The drawn car follows the body, sliding over each correction.
        ASSERT_NE(replicas[k]->GetInterpolator(), nullptr);
        const Physics::Vehicle& copy = machines[k]->cars[1 - machines[k]->index].vehicle;
        EXPECT_GT(largestCorrection[k], 0.2f) << "entries put the drifting copy back";
        // Between corrections the offset only shrinks: the drawn car is never further from
        // the body than the largest jump it was set at.
        EXPECT_LE((replicas[k]->GetInterpolator()->GetDisplayedPosition() - copy.m_oReference.m_vPos).Length(),
                  largestCorrection[k] + 1e-3f);
        EXPECT_LT(largestCorrection[k], 5.0f);
        EXPECT_GT(copy.m_oReference.m_vPos.z, 80.0f) << "the copy followed the car down the stage";
    }
    EXPECT_EQ(host.Manager().GetRefusedCount(), 0u);
    EXPECT_EQ(client.Manager().GetRefusedCount(), 0u);
    for (Machine* m : machines) EXPECT_EQ(m->dispatcher.GetRefusedCount(), 0u) << m->index;
}

// The shared object of a machine's own car (local) or of its copy of the other's.
SyncVehicle* VehicleObjectOn(Machine& m, bool local)
{
    for (Synchronizable* o : m.Manager().GetSynchronizer().GetObjects())
        if (auto* v = dynamic_cast<SyncVehicle*>(o); v && v->IsLocal() == local) return v;
    return nullptr;
}

TEST_F(OnlineLoopback, TheRacesOwnCarsArePredictedByTheOwnerSteeredAlongTheTrackAndDrawnWhereTheyAreSent)
{
    world.Open();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(ConnectClient());
    host.SetUpRace(Cars::Race, &world.ground);
    client.SetUpRace(Cars::Race, &world.ground);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(world.builder.made.size(), 2u) << "each race made its graphics";
    Machine* machines[2] = {&host, &client};
    CXR_PhysicsComponent* body[2][2] = {}; // [machine][participant]
    for (Machine* m : machines)
        for (int i = 0; i < 2; ++i) {
            CXR_BaseVehicle* v = m->race.GetVData(i)->vehicle;
            ASSERT_NE(v, nullptr);
            body[m->index][i] = v->GetPhysicsComponent();
            ASSERT_NE(body[m->index][i], nullptr);
        }

    // The owner's car is predicted by the manager's private copy of it; the copy of the other
    // machine's car gets no prediction.
    SyncVehicle* own[2];
    SyncVehicle* replica[2];
    for (Machine* m : machines) {
        own[m->index] = VehicleObjectOn(*m, true);
        replica[m->index] = VehicleObjectOn(*m, false);
        ASSERT_NE(own[m->index], nullptr);
        ASSERT_NE(replica[m->index], nullptr);
        EXPECT_TRUE(m->Manager().GetPredictor().HasCar()) << m->index;
        EXPECT_EQ(own[m->index]->GetPredictor(), &m->Manager().GetPredictor());
        EXPECT_EQ(replica[m->index]->GetPredictor(), nullptr);
        // The replica's placement reached the race's graphics at once; the own car's never does.
        LoopbackPlacements& g = *world.builder.made[size_t(m->index)];
        EXPECT_EQ(m->race.GetVehicleManager()->GetRaceGraphics(), &g);
        EXPECT_EQ(g.stored.count(m->race.GetVData(1 - m->index)->vehicle), 1u);
        EXPECT_EQ(g.stored.count(m->race.GetVData(m->index)->vehicle), 0u);
    }

    // Each copy of the other's car is bound to a straight line on that car's right (-x), as
    // the race binds every car to its track.
    std::vector<CXR_SplineInfo> samples[2];
    CXR_SampledSpline lines[2];
    const float lane[2] = {0.0f, 6.0f};
    for (int k = 0; k < 2; ++k) {
        samples[k].resize(401);
        for (size_t i = 0; i < samples[k].size(); ++i) {
            samples[k][i].m_vPosition = {lane[1 - k] - 3.0f, 0.0f, float(i)};
            samples[k][i].m_fDistanceToEnd = float(samples[k].size() - 1 - i);
        }
        lines[k].Assign(samples[k].data(), int(samples[k].size()), 400.0f, false);
    }

    host.session.NotifyLocalLoaded();
    client.session.NotifyLocalLoaded();
    Pump(3);
    host.race.StartRacing();
    host.race.BeginRace();
    Pump(3);
    ASSERT_EQ(client.race.GetCurrentStateType(), 3);
    client.race.BeginRace();
    for (Machine* m : machines) {
        for (int i = 0; i < 2; ++i)
            body[m->index][i]->Physics::Vehicle::SetPose({lane[i], 1.0f, 20.0f}, ZUN::GQuaternion::IDENTITY, {0.0f, 0.0f, 0.0f});
        const int other = 1 - m->index;
        m->race.GetVData(other)->vehicle->GetPlayComponent()->Init(&lines[m->index], nullptr, 2,
                                                                   {lane[other], 0.0f, 20.0f}, nullptr);
    }

    // Each machine drives its own car straight up +z at 20 m/s, its driver steering hard left.
    const uint64_t stepsBefore[2] = {host.Manager().GetPredictor().GetSimulatedSteps(),
                                     client.Manager().GetPredictor().GetSimulatedSteps()};
    int reaimed[2] = {0, 0};
    int drawn[2] = {0, 0};
    for (int step = 0; step < 40; ++step) {
        for (Machine* m : machines) {
            CXR_PhysicsComponent& car = *body[m->index][m->index];
            ZUN::GVector3 p = car.m_oReference.m_vPos;
            p.z += 20.0f * kLoopbackStep;
            car.Physics::Vehicle::SetPose(p, ZUN::GQuaternion::IDENTITY, {0.0f, 0.0f, 20.0f});
            car.m_sInput.cSteer = uint8_t(int8_t(-100));
        }
        host.Step();
        client.Step();
        Pump();
        for (Machine* m : machines) {
            const int k = m->index;
            if (replica[k]->GetAppliedCount() == 0) continue;
            // The copy takes the owner's speed and is steered at the line on its right, not
            // with the steering that was sent.
            CXR_PhysicsComponent& copy = *body[k][1 - k];
            const CXR_CurveFollower& follower = m->race.GetVData(1 - k)->vehicle->GetPlayComponent()->GetFollower();
            ASSERT_TRUE(FollowSteeringApplies(&copy, &follower)) << "machine " << k << " step " << step;
            const int steer = int(int8_t(copy.m_sInput.cSteer));
            EXPECT_EQ(steer, int(ComputeFollowSteering(&copy, &follower)));
            if (steer > 0) ++reaimed[k];
            // What the graphics hold for the copy is the replica's smoothed placement.
            const LoopbackPlacements::Stored& s = world.builder.made[size_t(k)]->stored[m->race.GetVData(1 - k)->vehicle];
            if (s.count > 1 && s.matrix.m[3][2] == replica[k]->GetDisplayMatrix().m[3][2]) ++drawn[k];
        }
    }
    for (Machine* m : machines) {
        const int k = m->index;
        // Every entry sent carried a path the private copy drove: it stepped, the real car
        // stayed where the test put it.
        EXPECT_GT(own[k]->GetPredictionCount(), 3u) << k;
        EXPECT_GT(m->Manager().GetPredictor().GetSimulatedSteps(), stepsBefore[k]) << k;
        EXPECT_NEAR(body[k][k]->m_oReference.m_vPos.z, 20.0f + 40 * 20.0f * kLoopbackStep, 1e-3f);
        EXPECT_GT(replica[k]->GetAppliedCount(), 3u) << k;
        EXPECT_EQ(replica[k]->GetRefusedCount(), 0u);
        EXPECT_GT(reaimed[k], 3) << "steered right, toward the track, against the sent hard left";
        EXPECT_GT(drawn[k], 3) << "the graphics draw the copy where the replica places it";
        EXPECT_NEAR(body[k][1 - k]->m_oReference.m_vSpeed.z, 20.0f, 0.5f);
    }
    EXPECT_EQ(host.Manager().GetRefusedCount(), 0u);
    EXPECT_EQ(client.Manager().GetRefusedCount(), 0u);
}

TEST_F(OnlineLoopback, ARemotePlayersOwnCarCarriedAsAPhantomStandsAndIsDrawnOnThePhantomAndHitsNoCar)
{
    world.Open();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(ConnectClient());
    host.SetUpRace(Cars::RaceAsPhantoms, &world.ground);
    client.SetUpRace(Cars::RaceAsPhantoms, &world.ground);
    ASSERT_FALSE(HasFatalFailure());
    host.session.NotifyLocalLoaded();
    client.session.NotifyLocalLoaded();
    Pump(3);
    host.race.StartRacing();
    host.race.BeginRace();
    Pump(3);
    ASSERT_EQ(client.race.GetCurrentStateType(), 3);
    client.race.BeginRace();

    Machine* machines[2] = {&host, &client};
    // Each machine's copy of the other's car, and where it stood when the race began.
    CXR_PhysicsComponent* copy[2];
    ZUN::GVector3 grid[2];
    for (Machine* m : machines) {
        copy[m->index] = m->race.GetVData(1 - m->index)->vehicle->GetPhysicsComponent();
        ASSERT_NE(copy[m->index], nullptr);
        grid[m->index] = copy[m->index]->m_oReference.m_vPos;
        ASSERT_NE(m->PhantomOf(1 - m->index).GetPhantom(), nullptr) << "the other player is carried as a phantom";
    }
    // A car's origin as the phantom's states give it: the body's frame less its rotated
    // centre-of-mass offset.
    auto originOf = [](const CXR_PhysicsComponent& car) {
        ZUN::GVector3 offset;
        car.m_vCM.TransformNormal(offset, car.m_oReference.m_mRotation);
        return car.m_oReference.m_vPos - offset;
    };
    for (int step = 0; step < 60; ++step) {
        host.Step();
        client.Step();
        Pump();
    }
    for (Machine* m : machines) {
        const int k = m->index;
        const PhantomObject& phantom = *m->PhantomOf(1 - k).GetPhantom();
        // The other player's scripted car went 60 steps up the stage at 25 or 20 m/s; his
        // phantom followed, and the body of his car here went with it, off its grid place.
        EXPECT_GT(phantom.GetPosition().z, 30.0f) << k;
        const ZUN::GVector3 origin = originOf(*copy[k]);
        EXPECT_NEAR(origin.x, phantom.GetPosition().x, 1e-3f) << k;
        EXPECT_NEAR(origin.y, phantom.GetPosition().y, 1e-3f) << k;
        EXPECT_NEAR(origin.z, phantom.GetPosition().z, 1e-3f) << k;
        EXPECT_GT((copy[k]->m_oReference.m_vPos - grid[k]).Length(), 20.0f) << "not left on its grid place";
        EXPECT_NEAR(copy[k]->m_oReference.m_vSpeed.z, k == 0 ? 20.0f : 25.0f, 1.0f) << "at the phantom's speed";
        // Drawn there too.
        const LoopbackPlacements::Stored& s = world.builder.made[size_t(k)]->stored[m->race.GetVData(1 - k)->vehicle];
        EXPECT_GT(s.count, 50) << k;
        EXPECT_NEAR(s.matrix.m[3][2], phantom.GetPosition().z, 1e-3f) << k;
        // No car of this machine hits it: its chassis leaves other cars out of its collisions;
        // this machine's own car keeps them.
        const Physics::Object* body = copy[k]->GetBody();
        const Physics::Object* own = m->race.GetVData(k)->vehicle->GetPhysicsComponent()->GetBody();
        ASSERT_NE(body, nullptr);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(body->GetBroadphaseMask() & 0x100, 0) << k;
        EXPECT_NE(own->GetBroadphaseMask() & 0x100, 0) << k;
    }
}

TEST_F(OnlineLoopback, TheStatesBudgetAndTheRoundTripToTheHostAreThoseOfTheSessionsMatchMaker)
{
    // Over the session's own link, without a match maker: the synchroniser's own rate, no ping.
    host.SetUpRace();
    client.SetUpRace();
    EXPECT_EQ(client.Manager().GetSendAllowance(0.1f), -1);
    EXPECT_EQ(client.Manager().GetHostPing(), 0.0f);

    // A match on loopback: the host's and a joiner's match makers, each under a session.
    MatchTest::Machine hostMatch(0x100, "host"), joinerMatch(0x200, "joiner");
    NET::CGS_NetSessionCreateFormat format = MatchTest::Format(4);
    hostMatch.mm.CreateSession(&format);
    ASSERT_TRUE(MatchTest::Frames({&hostMatch}, [&] { return hostMatch.mm.GetState() == NET::kStateInLobby; }));
    const std::unique_ptr<NET::ListedNetHost> listing = hostMatch.Listing();
    joinerMatch.mm.JoinSession(listing.get());
    ASSERT_TRUE(MatchTest::Frames({&hostMatch, &joinerMatch}, [&] {
        return joinerMatch.mm.GetState() == NET::kStateInLobby && hostMatch.mm.GetPlayerCount() == 2;
    }));
    NET::MessageDispatcher hostDispatcher, joinerDispatcher;
    ONLINE::OnlineManagerBase hostOnline(&hostMatch.mm), joinerOnline(&joinerMatch.mm);
    ONLINE::OnlineSessionBase hostSession(&hostOnline, hostDispatcher), joinerSession(&joinerOnline, joinerDispatcher);
    NetRaceMng onHost(nullptr, &hostSession, hostDispatcher), onJoiner(nullptr, &joinerSession, joinerDispatcher);

    // The vehicle states may send what the match maker's budget leaves for a frame.
    for (const float dt : {0.02f, 0.1f}) {
        EXPECT_EQ(onHost.GetSendAllowance(dt), hostMatch.mm.GetSendBudget(dt)) << dt;
        EXPECT_EQ(onJoiner.GetSendAllowance(dt), joinerMatch.mm.GetSendBudget(dt)) << dt;
        EXPECT_GT(onJoiner.GetSendAllowance(dt), 0) << dt;
    }
    EXPECT_GT(onJoiner.GetSendAllowance(0.1f), onJoiner.GetSendAllowance(0.02f)) << "a longer frame sends more";

    // The host reaches no host; the joiner's ping is its connection's smoothed round trip in
    // ms, and follows it when a slower round trip is measured.
    EXPECT_EQ(onHost.GetHostPing(), 0.0f);
    const auto link =
        joinerMatch.mm.GetPeer()->GetNetworkManager()->FindConnectionByPeerId(0x100);
    ASSERT_TRUE(link);
    const float before = onJoiner.GetHostPing();
    EXPECT_GT(before, 0.0f);
    EXPECT_EQ(before, link->GetStatistics().GetSmoothedRtt() * 1000.0f);
    const uint32_t measured = before > 250.0f ? 100 : 1000;
    link->GetStatistics().AddRoundTrip(measured);
    const float after = onJoiner.GetHostPing();
    EXPECT_EQ(after, link->GetStatistics().GetSmoothedRtt() * 1000.0f);
    // Pulled toward the measured round trip, smoothed: not all the way.
    EXPECT_GT(std::abs(after - before), 10.0f);
    EXPECT_LT(std::abs(after - float(measured)), std::abs(before - float(measured)));
    EXPECT_GT(std::abs(after - float(measured)), 10.0f);
    joinerMatch.mm.LeaveSession();
    hostMatch.mm.LeaveSession();
}

TEST_F(OnlineLoopback, APlayerGoneFromTheMatchLeavesAtTheStartAndTheLongestRoundTripIsCapped)
{
    // A match on loopback: the host and one joiner; a third player of the race's settings
    // left the match while the race loaded.
    MatchTest::Machine hostMatch(0x100, "host"), joinerMatch(0x200, "joiner");
    NET::CGS_NetSessionCreateFormat format = MatchTest::Format(4);
    hostMatch.mm.CreateSession(&format);
    ASSERT_TRUE(MatchTest::Frames({&hostMatch}, [&] { return hostMatch.mm.GetState() == NET::kStateInLobby; }));
    const std::unique_ptr<NET::ListedNetHost> listing = hostMatch.Listing();
    joinerMatch.mm.JoinSession(listing.get());
    ASSERT_TRUE(MatchTest::Frames({&hostMatch, &joinerMatch}, [&] {
        return joinerMatch.mm.GetState() == NET::kStateInLobby && hostMatch.mm.GetPlayerCount() == 2;
    }));
    NET::MessageDispatcher dispatcher;
    ONLINE::OnlineManagerBase online(&hostMatch.mm);
    ONLINE::OnlineSessionBase session(&online, dispatcher);
    CAbsRaceSettings settings;
    const uint64_t ids[3] = {0x100, 0x200, 0x300};
    for (int i = 0; i < 3; ++i) {
        CVehicleCfg* cfg = settings.AddParticipant();
        cfg->Flags = i == 0 ? CVehicleCfg::kFlagHuman : CVehicleCfg::kFlagHuman | CVehicleCfg::kFlagRemote;
        cfg->SetParticipantId(ParticipantId::ConstructFromGuid(ids[i]));
    }
    settings.NumVehicles = 3;
    settings.NumLaps = 1;
    settings.RaceType = ERaceType(CAbsRaceSettings::kRaceTypeOnline);
    {
        TestOnlineRace race;
        race.SetComponentsFile(nullptr);
        race.SetOnlineSession(&session, &dispatcher);
        ASSERT_TRUE(race.Init(&settings));
        race.Flow();
        race.Start(0);
        NetRaceMng& m = *race.GetOnlineManager();
        EXPECT_TRUE(m.IsParticipantPresent(1)) << "the joiner is in the match";
        EXPECT_FALSE(m.IsParticipantPresent(2)) << "the player gone from the match";
        EXPECT_EQ(m.GetParticipant(2)->record.raceTime, -1.0f);
        EXPECT_TRUE(m.GetParticipant(2)->record.disconnected);
        ASSERT_EQ(m.GetFinishedList().size(), 1u);
        EXPECT_EQ(m.GetFinishedList()[0], m.GetParticipant(2));

        // The longest round trip counts only marked players, and never above 5 s.
        EXPECT_EQ(m.GetMaxPeerFigure(), 0u) << "no participant is marked";
        m.GetParticipant(1)->marker = 1;
        const auto toJoiner = hostMatch.mm.GetPeer()->GetNetworkManager()->FindConnectionByPeerId(0x200);
        ASSERT_TRUE(toJoiner);
        for (int i = 0; i < 30; ++i) toJoiner->GetStatistics().AddRoundTrip(300);
        EXPECT_NEAR(double(m.GetMaxPeerFigure()), 300.0, 2.0);
        EXPECT_EQ(m.GetMaxPeerFigure(), hostMatch.mm.GetPlayerPing(0x200));
        m.GetParticipant(1)->flags |= NetRaceParticipant::kPaused;
        EXPECT_EQ(m.GetMaxPeerFigure(), 0u) << "a held player is not counted";
        m.GetParticipant(1)->flags &= ~uint32_t(NetRaceParticipant::kPaused);
        for (int i = 0; i < 40; ++i) toJoiner->GetStatistics().AddRoundTrip(9000);
        EXPECT_GT(hostMatch.mm.GetPlayerPing(0x200), 5000u);
        EXPECT_EQ(m.GetMaxPeerFigure(), 5000u);
    }
    joinerMatch.mm.LeaveSession();
    hostMatch.mm.LeaveSession();
}

TEST_F(OnlineLoopback, TheCarsRunHereTakeTheirDistancesFromTheirTrackProgressUntilFinishedOrTheRaceIsOver)
{
    world.Open();
    ASSERT_FALSE(HasFatalFailure());
    host.SetUpRace(Cars::Race, &world.ground);
    ASSERT_FALSE(HasFatalFailure());
    auto progress = [&](int i, float lap, float toFinish) {
        host.plays[i].SetLapDistance(lap);
        host.plays[i].SetDistanceToFinish(toFinish);
    };
    progress(0, 812.0f, 1312.0f);
    progress(1, 640.0f, 1140.0f);
    host.Manager().PreUpdate(kLoopbackStep);
    // Both cars run here (the other's copy carried whole): both take their track progress.
    EXPECT_EQ(host.Results(0).fDistanceFromEnd, 812.0f);
    EXPECT_EQ(host.Results(0).fRealDistanceFromEnd, 1312.0f);
    EXPECT_EQ(host.Results(1).fDistanceFromEnd, 640.0f);
    EXPECT_EQ(host.Results(1).fRealDistanceFromEnd, 1140.0f);

    host.Results(1).bFinish = true;
    progress(0, 700.0f, 1200.0f);
    progress(1, 10.0f, 10.0f);
    host.Manager().PreUpdate(kLoopbackStep);
    EXPECT_EQ(host.Results(0).fRealDistanceFromEnd, 1200.0f);
    EXPECT_EQ(host.Results(1).fRealDistanceFromEnd, 1140.0f) << "a finished car keeps its distances";

    host.race.SetPhase(CAbsRace::kPhaseOver);
    progress(0, 5.0f, 5.0f);
    host.Manager().PreUpdate(kLoopbackStep);
    EXPECT_EQ(host.Results(0).fDistanceFromEnd, 700.0f) << "nothing changes once the race is over";
    EXPECT_EQ(host.Results(0).fRealDistanceFromEnd, 1200.0f);
}

TEST_F(OnlineLoopback, WhenRacingBeginsEachCopyOfACarCarriedWholeAndItsOwnersShadowTakeItsDriversAids)
{
    world.Open();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(ConnectClient());
    host.SetUpRace(Cars::Race, &world.ground);
    client.SetUpRace(Cars::Race, &world.ground);
    ASSERT_FALSE(HasFatalFailure());
    auto car = [](Machine& m, int i) { return m.race.GetVData(i)->vehicle->GetPhysicsComponent(); };
    // Each driver's own choice of aids, applied to his own car only: unlike what the other
    // machine's copy of his car has.
    Physics::RealismSettings hostAids = car(client, 0)->GetCurrentSettings();
    hostAids.bAntilockBrakingSystem = !hostAids.bAntilockBrakingSystem;
    hostAids.eTractionControl = hostAids.eTractionControl == Physics::EXR_TRACTION_CTRL_FULL
                                    ? Physics::EXR_TRACTION_CTRL_MEDIUM
                                    : Physics::EXR_TRACTION_CTRL_FULL;
    Physics::RealismSettings clientAids = car(host, 1)->GetCurrentSettings();
    clientAids.bAutoTransmission = !clientAids.bAutoTransmission;
    clientAids.bElectronicStabilityControl = !clientAids.bElectronicStabilityControl;
    car(host, 0)->ApplyRealismSettings(&hostAids);
    car(client, 1)->ApplyRealismSettings(&clientAids);
    // Read back as the car keeps them (a car may hold an aid to what it has).
    hostAids = car(host, 0)->GetCurrentSettings();
    clientAids = car(client, 1)->GetCurrentSettings();
    ASSERT_NE(car(client, 0)->GetCurrentSettings().bAntilockBrakingSystem, hostAids.bAntilockBrakingSystem);
    ASSERT_NE(car(host, 1)->GetCurrentSettings().bAutoTransmission, clientAids.bAutoTransmission);

    host.race.Notify(RaceEvent_StateChanged, 3);
    client.race.Notify(RaceEvent_StateChanged, 3);
    Pump(4);
    // (The client's own racing state comes again with the host's start: it may send twice.)
    EXPECT_GE(host.Manager().GetAcceptedSetupCount(), 1u);
    EXPECT_GE(client.Manager().GetAcceptedSetupCount(), 1u);
    const Physics::RealismSettings& hostCopy = car(client, 0)->GetCurrentSettings();
    EXPECT_EQ(hostCopy.bAntilockBrakingSystem, hostAids.bAntilockBrakingSystem);
    EXPECT_EQ(hostCopy.eTractionControl, hostAids.eTractionControl);
    EXPECT_EQ(hostCopy.bAutoTransmission, hostAids.bAutoTransmission);
    const Physics::RealismSettings& clientCopy = car(host, 1)->GetCurrentSettings();
    EXPECT_EQ(clientCopy.bAutoTransmission, clientAids.bAutoTransmission);
    EXPECT_EQ(clientCopy.bElectronicStabilityControl, clientAids.bElectronicStabilityControl);
    EXPECT_EQ(clientCopy.bAntilockBrakingSystem, clientAids.bAntilockBrakingSystem);
    // Each owner's network shadow (the prediction's private car) drives with the aids too.
    for (Machine* m : {&host, &client}) {
        const CXR_PhysicsComponent* shadow = m->Manager().GetPredictor().GetCar();
        ASSERT_NE(shadow, nullptr);
        const Physics::RealismSettings& aids = m == &host ? hostAids : clientAids;
        EXPECT_EQ(shadow->GetCurrentSettings().bAntilockBrakingSystem, aids.bAntilockBrakingSystem) << m->index;
        EXPECT_EQ(shadow->GetCurrentSettings().bAutoTransmission, aids.bAutoTransmission) << m->index;
        EXPECT_EQ(shadow->GetCurrentSettings().eTractionControl, aids.eTractionControl) << m->index;
        EXPECT_EQ(shadow->GetCurrentSettings().bElectronicStabilityControl, aids.bElectronicStabilityControl) << m->index;
    }
    EXPECT_EQ(host.Manager().GetRefusedCount(), 0u);
    EXPECT_EQ(client.Manager().GetRefusedCount(), 0u);
}

} // namespace
TEST_F(OnlineLoopback, TheShadowsWorldTakesTheRacesTrackObjectsOnceTheRacesWorldIsReady)
{
    world.Open();
    ASSERT_FALSE(HasFatalFailure());
    host.SetUpRace(Cars::Race, &world.ground);
    ASSERT_FALSE(HasFatalFailure());
    const VehiclePredictor& shadow = host.Manager().GetPredictor();
    ASSERT_NE(shadow.GetCar(), nullptr);
    ASSERT_NE(shadow.GetSimulation(), nullptr);
    EXPECT_EQ(shadow.GetSimulation()->GetCollidableObjectManager(), nullptr) << "not before the world is ready";
    // The race tells its life-cycle observers that its world is ready.
    host.race.GetLifeCycleEventsPublisher()->NotifyAll(&RaceLifeCycleEventsObserver::OnWorldReady);
    const CollidableObjectManager* objects = shadow.GetSimulation()->GetCollidableObjectManager();
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(objects->GetFollowedVehicle(), shadow.GetCar()) << "around the shadow, not the real car";
    host.race.GetLifeCycleEventsPublisher()->NotifyAll(&RaceLifeCycleEventsObserver::OnWorldReady);
    EXPECT_EQ(shadow.GetSimulation()->GetCollidableObjectManager(), objects) << "loaded once";
}

} // namespace OnlineTest
