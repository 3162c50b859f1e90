// Vehicles built from the participants, their component slots, the start order, and the
// race hearing its vehicles through scripted physics components.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "RaceTestSupport.h"
#include "SampleInstallation.h"
#include "game/race/animators/GrassManager.h"
#include "game/components/DirtProperties.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/physics/Wheel.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/genericlib/Random.h"
#include "platform/engine/Allocator.h"

namespace RaceTest {

// Physics that counts its steps (the race's work after each) and reports a fixed distance.
class ScriptedPhysics : public CXR_PhysicsComponent {
public:
    void PhysicsPostStep(float dt) override { ++steps; }
    // The fixed 42 is what the race's clock step is later expected to copy into fDistanceRun.
    float GetDistanceDriven() const override { return 42.0f; }
    int steps = 0;
};

// A component of no particular kind, put in the damage slot to show that GetDamageComponent checks
// what it finds.
class Dummy : public GameObjectComponent {};

TEST(BaseVehicle, FlagsDecideWhoDrives)
{
    struct Case {
        uint8_t flags;
        bool local, special, remote;
    };
    // Remote and special each take away LocalHuman although the human flag is set, so no row has
    // two of the three at once.
    const Case cases[] = {
        {0, false, false, false},
        {CVehicleCfg::kFlagHuman, true, false, false},
        {CVehicleCfg::kFlagHuman | CVehicleCfg::kFlagRemote, false, false, true},
        {CVehicleCfg::kFlagHuman | CVehicleCfg::kFlagSpecial, false, true, false},
    };
    for (const Case& c : cases) {
        CVehicleCfg cfg;
        cfg.Flags = c.flags;
        CXR_BaseVehicle v(nullptr);
        v.Setup(&cfg.Results, cfg);
        EXPECT_EQ(v.LocalHuman, c.local) << int(c.flags);
        EXPECT_EQ(v.SpecialHuman, c.special) << int(c.flags);
        EXPECT_EQ(v.Remote, c.remote) << int(c.flags);
        EXPECT_EQ(v.GetResults(), &cfg.Results);
        EXPECT_TRUE(v.ComponentsCreated);
    }
}

TEST(BaseVehicle, SlotsHoldComponentsAndReplacingFreesTheOldHolder)
{
    CXR_BaseVehicle v(nullptr);
    ASSERT_EQ(v.Slots.Count(), size_t(CXR_BaseVehicle::kSlotCount));
    for (int s = 0; s < CXR_BaseVehicle::kSlotCount; ++s) EXPECT_EQ(v.GetComponent(s), nullptr) << s;
    DamageComponent a, b;
    // Taken before both calls: putting a into the empty slot frees nothing and putting b frees a's
    // holder, hence a difference of 1. The components themselves are locals and are not freed by
    // the slot.
    const uint64_t before = ZUN::GetAllocatorStats().frees;
    v.PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotDamage, &a);
    v.PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotDamage, &b);
    EXPECT_EQ(ZUN::GetAllocatorStats().frees - before, 1u) << "the replaced holder is freed";
    EXPECT_EQ(v.GetDamageComponent(), &b);
    Dummy other;
    v.PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotDamage, &other);
    EXPECT_EQ(v.GetComponent(CXR_BaseVehicle::kSlotDamage), &other);
    EXPECT_EQ(v.GetDamageComponent(), nullptr) << "only a damage component reads as one";
    EXPECT_EQ(v.GetComponent(CXR_BaseVehicle::kSlotExtraGraphic), nullptr) << "nothing fills the extra graphic slot";
    // An index one past the last slot reads as null instead of reaching outside the array.
    EXPECT_EQ(v.GetComponent(CXR_BaseVehicle::kSlotCount), nullptr);
    // v is declared before the components and outlives them, so their pointers leave its slots
    // first.
    v.ResetComponentSlots();
    EXPECT_EQ(v.GetDamageComponent(), nullptr);
}

TEST(BaseVehicle, SlotFourDirtIsSteppedAfterThePhysicsAndClearedAtTheStart)
{
    DirtProperties properties;
    properties.AddDirtType(ZUN::CObjectId("Fine"));
    properties.AddPartSlot(ZUN::CObjectId("WheelThreadFrontLeft"));
    properties.GetFord() = FordSettings{10.0f, 1.0f, 1.0f};
    Physics::Wheel wheel;
    wheel.SetRotationSpeed(1.0f);
    // Water of 0.5 against a maximum of 1 gives the wheel a half-deep ford and so half of the full
    // washing rate.
    wheel.GetContactPatch().SetMaxWaterLevel(1.0f);
    wheel.GetContactPatch().SetWaterHeight(0.5f);
    Physics::Wheel* wheels[] = {&wheel};
    DirtComponent dirt;
    dirt.CreatePartsForWheels(properties, wheels, 1);
    dirt.GetPart(0)->SetLevel(0, 0.5f);
    CXR_BaseVehicle v(nullptr);
    v.SetDirtComponent(&dirt);
    EXPECT_EQ(v.GetComponent(CXR_BaseVehicle::kSlotDirt), static_cast<GameObjectComponent*>(&dirt));
    EXPECT_EQ(v.GetDirtComponent(), &dirt);
    // Through the ford: 1 x 0.5 / 1 x 0.5 washed off.
    v.PostPhysicsUpdate(0.5f);
    EXPECT_FLOAT_EQ(dirt.GetPart(0)->GetLevel(0), 0.25f);
    v.ResetForRaceStart();
    EXPECT_EQ(dirt.GetPart(0)->GetLevel(0), 0.0f);
    v.SetDirtComponent(nullptr);
    EXPECT_EQ(v.GetDirtComponent(), nullptr);
}

TEST(BaseVehicle, SetUpWithDirtItsOwnDirtComponentOnItsPhysicsFillsSlotFour)
{
    for (const bool dirt : {false, true}) {
        CVehicleCfg cfg;
        CXR_BaseVehicle v(nullptr);
        v.Setup(&cfg.Results, cfg, false, dirt);
        DirtComponent* made = v.GetDirtComponent();
        if (!dirt) {
            EXPECT_EQ(made, nullptr) << "no dirt asked for";
            continue;
        }
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetVehicle(), static_cast<Physics::Vehicle*>(v.GetPhysicsComponent()));
        EXPECT_EQ(made->Owner, &v);
        EXPECT_FALSE(made->IsCreated()) << "its parts come from the track's dirt";
        // A second Setup has to keep the component, since replacing it would make a pointer
        // obtained earlier, such as made, stale.
        v.Setup(&cfg.Results, cfg, false, true);
        EXPECT_EQ(v.GetDirtComponent(), made) << "set up once";
    }
}

TEST(BaseVehicle, SlotSevenHoldsTheGrassManagerWhenItsFileLoads)
{
    // The installation's file: the manager in slot 7 with the file's values, given the car.
    SampleInstallation files;
    // The installation is opened before Setup, which reads the grass file, and closed after the
    // vehicle is gone at the end of the inner scope.
    ASSERT_TRUE(files.Open());
    {
        CVehicleCfg cfg;
        CXR_BaseVehicle v(nullptr);
        v.Setup(&cfg.Results, cfg);
        PhysicsAnimators::GrassManager* grass = v.GetGrassManager();
        ASSERT_NE(grass, nullptr);
        EXPECT_EQ(v.GetComponent(CXR_BaseVehicle::kSlotGrass), grass);
        EXPECT_FLOAT_EQ(grass->MaxBendMultiplier, 1.2f);
        EXPECT_EQ(grass->GetVehicle(), v.GetPhysicsComponent());
        // Without a rigid body there are no collisions to hear (the driving tests have one).
        v.ResetForRaceStart();
        EXPECT_FALSE(grass->IsSubscribed());
        v.Setup(&cfg.Results, cfg);
        EXPECT_EQ(v.GetGrassManager(), grass) << "set up once";
    }
    files.Close();
}

TEST(BaseVehicle, EachVehicleLoadsItsControlZonesAndTheLatestIsPublished)
{
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    // Looks the name up anew at every call, so it follows the registry as vehicles come and go;
    // null means that nothing is bound.
    auto published = [&]() -> const void* {
        const ZUN::RegistryBinding* b = registry->Find(ControlZonesSettings::kRegistryName);
        return b ? b->pObject : nullptr;
    };
    SampleInstallation files;
    ASSERT_TRUE(files.Open());
    {
        // Built on the heap so that the first vehicle can be destroyed while the second lives on.
        auto* first = MemNew<CXR_BaseVehicle>(nullptr);
        ASSERT_NE(first->GetControlZones(), nullptr);
        EXPECT_GT(first->GetControlZones()->Zones.Count(), 0u) << "the installation's zones";
        EXPECT_EQ(published(), first->GetControlZones());
        auto* second = MemNew<CXR_BaseVehicle>(nullptr);
        ASSERT_NE(second->GetControlZones(), nullptr);
        EXPECT_NE(second->GetControlZones(), first->GetControlZones()) << "each vehicle its own";
        EXPECT_EQ(published(), second->GetControlZones()) << "the latest vehicle's";
        // The name now belongs to the second vehicle's zones. A destructor that removed it without
        // checking whose object is bound would take it from the living vehicle.
        MemDeleteObject(first);
        EXPECT_EQ(published(), second->GetControlZones()) << "another vehicle's name stays";
        // Without graphics there is nothing to fit to: the zones stay as read.
        second->BindComponents();
        EXPECT_EQ(second->GetControlZones()->GetOwner(), nullptr);
        MemDeleteObject(second);
        EXPECT_EQ(published(), nullptr);
    }
    files.Close();
    // With a file that cannot be loaded the vehicle has no zones and publishes nothing, but it can
    // still be built.
    CXR_BaseVehicle without(nullptr, "data\\NoSuchZones.xml");
    EXPECT_EQ(without.GetControlZones(), nullptr);
    EXPECT_EQ(published(), nullptr);
}

TEST(BaseVehicle, HiddenOnlyWhileActive)
{
    CXR_BaseVehicle v(nullptr);
    v.SetVisible(false);
    EXPECT_FALSE(v.Visible);
    v.ActiveFlag = false;
    // An inactive vehicle ignores the request to be shown, so Visible keeps the false set above.
    v.SetVisible(true);
    EXPECT_FALSE(v.Visible);
}

TEST(BaseVehicleManager, StartOrderSwapsBetweenHalves)
{
    CXR_BaseVehicleManager m;
    for (uint32_t seed : {1u, 77u, 123456u}) {
        m.ShuffleStartOrder(1, seed);
        EXPECT_EQ(std::vector<int32_t>(m.GetStartOrder().begin(), m.GetStartOrder().end()), std::vector<int32_t>{0});
        m.ShuffleStartOrder(0, seed);
        EXPECT_EQ(m.GetStartOrder().Count(), 0u);
        m.ShuffleStartOrder(21, seed);
        // Sorted, the order has to read 0 to 20, so no participant is lost or doubled by the
        // swaps.
        std::vector<int32_t> order(m.GetStartOrder().begin(), m.GetStartOrder().end());
        std::sort(order.begin(), order.end());
        for (int i = 0; i < 21; ++i) EXPECT_EQ(order[size_t(i)], i);
    }
    // Two participants: each swap exchanges both, so the order follows the swap count.
    uint32_t seed = 99u;
    // RandomUnitFloat advances the seed it is given, so the probe is a copy and the shuffle starts
    // from the untouched seed. The first draw times 100, cut to a whole number, is the number of
    // swaps: a draw of 0.375 gives 37, an odd number, and leaves participant 1 in front.
    uint32_t probe = seed;
    const int swaps = int(RandomUnitFloat(&probe) * 100.0f);
    m.ShuffleStartOrder(2, seed);
    EXPECT_EQ(m.GetStartOrder()[0], swaps % 2 ? 1 : 0);
}

TEST(BaseVehicleManager, EmptyFieldHasFinishedAndNoProgress)
{
    CXR_BaseVehicleManager m;
    // An empty field counts as finished, so AllFinished alone does not prove that anybody drove;
    // the progress of -1 keeps it apart from a real progress of 0.
    EXPECT_TRUE(m.AllFinished());
    EXPECT_EQ(m.GetHighestProgress(), -1);
    EXPECT_EQ(m.GetLocalHumanVehicle(), nullptr);
}

// A race of one human and two AI vehicles with scripted physics.
struct VehicleRace {
    VehicleRace()
    {
        FillSettings(settings, 3);
        settings.RaceType = ERaceType(CAbsRaceSettings::kRaceTypeLaps);
        settings.m_fLapTargetTime = 1e6f;
        race.SetComponentsFile(nullptr);
        EXPECT_TRUE(race.Init(&settings));
        // The scripted physics go in before the race is added as a listener, so it is these
        // components that the race hears.
        for (int i = 0; i < 3; ++i) race.GetVehicleManager()->GetVehicle(i)->SetPhysicsComponent(&physics[i]);
        race.GetVehicleManager()->AddRaceListener(&race);
    }
    ~VehicleRace()
    {
        // The physics array is declared last and destroyed first, so the race is taken off the
        // components' observer lists while everything still exists.
        for (auto& p : physics) p.RemoveObserver(&race);
    }
    CAbsRaceSettings settings;
    TestRace race;
    ScriptedPhysics physics[3];
};

TEST(BaseVehicleManager, StartGivesOnePlayerAndRestartSkipsTheFirstStartWork)
{
    VehicleRace r;
    r.race.Start(0);
    int players = 0;
    for (auto& p : r.physics) {
        players += p.IsPlayerDriven();
        // If a vehicle had neither bit, both sides would be 0 and the check would fail, so nobody
        // is left without a driver.
        EXPECT_NE(p.GetState() & CXR_PhysicsComponent::kStatePlayerDriven,
                  p.GetState() & CXR_PhysicsComponent::kStateAIDriven ? 1 : 0);
    }
    EXPECT_EQ(players, 1);
    EXPECT_TRUE(r.physics[0].IsPlayerDriven());
    EXPECT_EQ(r.race.GetVehicleManager()->GetPhysicsStarts(), 1);
    r.race.Restart(false);
    // The restart starts the race again but must not repeat the work counted by GetPhysicsStarts,
    // which stays at 1.
    EXPECT_EQ(r.race.GetVehicleManager()->GetPhysicsStarts(), 1);
    EXPECT_EQ(r.race.GetVehicleManager()->GetLocalHumanVehicle(), r.race.GetVehicleManager()->GetVehicle(0));
}

TEST(BaseVehicleManager, LocalRemoteAndSpecialHumansGetTheirDriveBits)
{
    struct Case {
        uint8_t flags;
        uint16_t state;
    };
    // The whole state is compared, so a bit too many fails as well. A remote human gets the AI bit
    // plus the remote bit and a special one the AI bit only, though both are flagged human.
    const Case cases[] = {
        {CVehicleCfg::kFlagHuman, CXR_PhysicsComponent::kStatePlayerDriven},
        {CVehicleCfg::kFlagHuman | CVehicleCfg::kFlagRemote,
         CXR_PhysicsComponent::kStateAIDriven | CXR_PhysicsComponent::kStateRemote},
        {CVehicleCfg::kFlagHuman | CVehicleCfg::kFlagSpecial, CXR_PhysicsComponent::kStateAIDriven},
    };
    for (const Case& c : cases) {
        CAbsRaceSettings settings;
        FillSettings(settings, 1, c.flags);
        TestRace race;
        race.SetComponentsFile(nullptr);
        ASSERT_TRUE(race.Init(&settings));
        ScriptedPhysics physics;
        race.GetVehicleManager()->GetVehicle(0)->SetPhysicsComponent(&physics);
        race.Start(0);
        EXPECT_EQ(physics.GetState(), c.state) << int(c.flags);
    }
}

TEST(BaseVehicleManager, RacePublishesSettingsAndTheOpponentOfTheFirstHuman)
{
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    ASSERT_NE(registry, nullptr);
    for (int n : {1, 3}) {
        {
            // The inner scope ends the race's life before the last lookups; the settings, declared
            // first, outlive the race that publishes their address.
            CAbsRaceSettings settings;
            FillSettings(settings, n);
            TestRace race;
            race.SetComponentsFile(nullptr);
            ASSERT_TRUE(race.Init(&settings));
            const ZUN::RegistryBinding* published = registry->Find("Race.Settings");
            ASSERT_NE(published, nullptr);
            EXPECT_EQ(published->pObject, &settings);
            const ZUN::RegistryBinding* opponent = registry->Find("Physics.Vehicles.SpecialOpponent");
            if (n == 1) {
                EXPECT_EQ(opponent, nullptr) << "one vehicle: no opponent";
            } else {
                ASSERT_NE(opponent, nullptr);
                // Slot 0 is the human, so the opponent is the next vehicle, slot 1, and not slot
                // 2.
                EXPECT_EQ(opponent->pObject, race.GetVehicleManager()->GetVehicle(1));
            }
        }
        EXPECT_EQ(registry->Find("Race.Settings"), nullptr) << "a destroyed race takes its names away";
        EXPECT_EQ(registry->Find("Physics.Vehicles.SpecialOpponent"), nullptr);
    }
}

TEST(BaseVehicleManager, FrameUpdateTellsObserversAndRunsTheClockOnlyWhenOver)
{
    VehicleRace r;
    r.race.Start(0);
    r.race.BeginRace();
    LifeCycleLog obs;
    SubscriberHelper<RaceLifeCycleEventsObserver> link(&obs);
    ASSERT_TRUE(link.SetPublisher(r.race.GetLifeCycleEventsPublisher()));
    r.race.Update(0, 0.016f, 0.04f);
    // While the race runs, a frame tells its observers but leaves the clock alone, because the
    // clock is then advanced by the work after the physics.
    EXPECT_EQ(r.race.GetStepCount(), 0);
    r.race.SetPaused(true, CAbsRace::kPhaseOver);
    r.race.Update(0, 0.016f, 0.04f);
    EXPECT_EQ(r.race.GetStepCount(), 1) << "after the race the clock work moves to the frame";
    // In the over phase the observers hear the frame before the clock step it causes.
    EXPECT_EQ(obs.calls, (std::vector<std::string>{"Frame", "Paused", "Frame", "Step"}));
}

TEST(BaseVehicleManager, RaceHearsItsVehiclesAndStepsTheirPhysics)
{
    VehicleRace r;
    EventLog log;
    r.race.Start(0);
    r.race.AddObserver(&log);
    r.race.BeginRace();
    // The event goes out from the physics component and the race has to find the vehicle that owns
    // it, here slot 1; Harness::Cross hands the race the slot record directly instead.
    r.physics[1].Notify(100, 0); // first crossing
    EXPECT_TRUE(r.race.GetVData(1)->started);
    ScriptedPhysics stranger;
    // A component that belongs to none of the race's vehicles is answered with -1.
    EXPECT_EQ(r.race.OnObjectEvent(&stranger, 100, 0), -1);

    r.race.StepVehiclesPhysics(0.01f);
    EXPECT_EQ(r.physics[2].steps, 1);
    r.race.GetVehicleManager()->GetVehicle(2)->ActiveFlag = false;
    r.race.StepVehiclesPhysics(0.01f);
    EXPECT_EQ(r.physics[2].steps, 1) << "inactive vehicles are not stepped";

    r.race.StepRaceClock();
    EXPECT_EQ(r.settings.Partecipant[0]->Results.fDistanceRun, 42.0f);

    // The race finishing a vehicle marks its physics finished.
    r.race.FinishVehicleByIndex(0);
    EXPECT_TRUE(r.physics[0].IsRaceFinished());
    EXPECT_FALSE(r.race.GetVehicleManager()->AllFinished());
    r.race.RemoveObserver(&log);
}

} // namespace RaceTest
