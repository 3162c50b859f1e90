// The damage component on a race vehicle: its slot, what it reads and moves of the vehicle's
// physics, collisions of the chassis body reaching it, the zone boxes, the panels it frees,
// its names and the race start.
#include <gtest/gtest.h>

#include <string>

#include "RaceTestSupport.h"
#include "SampleInstallation.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "libs/collisionlib/CollisionShape.h"
#include "libs/collisionlib/CollisionShapeProperties.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/collisionlib/tests/PhysicsTestSupport.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/gamelib/VehicleDataCache.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/DetachablePart.h"
#include "libs/physics/Suspension.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace VehicleDamageTest {

using ZUN::GVector3;

const uint64_t kBonnet = ZUN::CObjectId("TestCarBonnet").Get64();
const uint64_t kVehicleChild = ZUN::Hash64("Vehicle");

// Exterior graphics that have their "Vehicle" component or not yet.
class Graphics : public GCLib::GraphicComponentInterface {
public:
    GCLib::GraphicComponentInterface* FindChildComponent(const ZUN::CObjectId& id) const override
    {
        ++asked;
        return id.Get64() == kVehicleChild ? child : nullptr;
    }
    GCLib::GraphicComponentInterface* child = nullptr;
    mutable int asked = 0;
};

// The sample car in a Bullet world: its chassis body a 1.8 × 1.2 × 4.2 m box (the graphics
// would give its hull), its bonnet on its hinge, the sample damage settings.
class DamagedCar : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_files.Open());
        m_entry = RaceTest::SampleInstallation::Find("TestCar");
        ASSERT_NE(m_entry, nullptr);
        m_box.size = {1.8f, 1.2f, 4.2f};
        // The catalogue's own box goes back to it (and is freed with it) after the test.
        m_catalogueShape = m_entry->physics.collisionShapeProperties;
        m_entry->physics.collisionShapeProperties = &m_box;

        cfg.Flags = CVehicleCfg::kFlagHuman;
        cfg.Vehicle = ZUN::CObjectId("TestCar");
        cfg.Pilot = ZUN::CObjectId("Pilot7");
        vehicle = MemNew<CXR_BaseVehicle>(nullptr);
        vehicle->Setup(&cfg.Results, cfg);
        physics = vehicle->GetPhysicsComponent();
        ASSERT_NE(physics, nullptr);
        physics->SetConfig(&cfg);
        physics->SetWorld(world.world);
        physics->SetSettingsFiles("TestCar", "");
        physics->SetStateBits(CXR_PhysicsComponent::kStatePlayerDriven);
        ASSERT_TRUE(physics->ChooseSettings(false)) << physics->GetBuildError();
        ASSERT_NE(physics->GetBody(), nullptr);
        static_cast<Physics::Vehicle*>(physics)->SetPose({0.0f, 3.0f, 0.0f}, ZUN::GQuaternion::IDENTITY, GVector3::ZERO);
        // The chassis body takes the frame's pose in the world's step.
        world.Step(1);
        bonnet = physics->FindDetachablePart(kBonnet);
        ASSERT_NE(bonnet, nullptr);
    }
    void TearDown() override
    {
        MemDeleteObject(vehicle);
        vehicle = nullptr;
        if (m_entry) {
            for (Physics::ObjectProperties* p : {&m_entry->physics, &m_entry->detachablePart[0].physics})
                if (p->collisionShape) MemDeleteObject(p->collisionShape);
            m_entry->physics.collisionShape = nullptr;
            m_entry->detachablePart[0].physics.collisionShape = nullptr;
            m_entry->physics.collisionShapeProperties = m_catalogueShape;
        }
        m_files.Close();
    }
    // The damage component in slot 10, set up as a race start does.
    void Fit()
    {
        vehicle->SetDamageComponent(&damage);
        vehicle->ResetForRaceStart();
        ASSERT_NE(damage.GetSettings(), nullptr);
    }
    // One contact of the chassis body, merged and sent out at the end of the step, then the
    // step's damage update: a car meeting something ahead of it.
    void Hit(const GVector3& local, float impulse, float speed = 10.0f)
    {
        Physics::CollisionReport r;
        r.localPoint = local;
        r.worldPoint = local + GVector3{0.0f, 3.0f, 0.0f};
        r.velocity = {0.0f, 0.0f, speed};
        r.normal = {0.0f, 0.0f, 1.0f};
        r.impulse = impulse;
        physics->GetBody()->GetCollisionPublisher()->NotifyAll(&Physics::VehicleCollisionsObserver::OnCollision, r);
        physics->FlushCollisions(); // the end of the step the stepper gives
        vehicle->PostPhysicsUpdate(0.04f);
    }
    float EnginePower() const { return physics->GetEngine().m_sData.fTorqueEfficiency; }

    PhysicsTest::TestWorld world;
    DamageComponent damage; // outlives the vehicle
    CVehicleCfg cfg;
    CXR_BaseVehicle* vehicle = nullptr;
    CXR_PhysicsComponent* physics = nullptr;
    Physics::DetachablePart* bonnet = nullptr;

private:
    Physics::VehicleProperties* m_entry = nullptr;
    Physics::BoxCollisionShapeProperties m_box;
    Physics::CollisionShapeProperties* m_catalogueShape = nullptr;
    RaceTest::SampleInstallation m_files;
};

TEST_F(DamagedCar, SlotTenHoldsTheComponentWhichReadsTheCarThroughItsLink)
{
    vehicle->SetDamageComponent(&damage);
    EXPECT_EQ(vehicle->GetComponent(CXR_BaseVehicle::kSlotDamage), static_cast<GameObjectComponent*>(&damage));
    EXPECT_EQ(vehicle->GetDamageComponent(), &damage);
    // Linked before the settings are read: the part list is judged by this car.
    EXPECT_EQ(damage.GetVehicleValues(), &vehicle->GetDamageLink());
    EXPECT_FALSE(damage.Initialised);
    EXPECT_FALSE(vehicle->GetDamageLink().IsSubscribed());

    vehicle->ResetForRaceStart();
    ASSERT_NE(damage.GetSettings(), nullptr);
    EXPECT_TRUE(damage.Initialised);
    EXPECT_TRUE(vehicle->GetDamageLink().IsSubscribed());
    EXPECT_EQ(damage.GetParts().Skipped.size(), 1u) << "the sample car has no turbo to damage";
    EXPECT_FLOAT_EQ(vehicle->GetDamageLink().GetMass(), 1200.0f);
    EXPECT_EQ(damage.GetSkeleton(), nullptr) << "no skeleton until the race flow gives one";

    // Published under the driver's id; a second vehicle of the same driver keeps off the names.
    const std::string name = std::to_string(ZUN::CObjectId("Pilot7").Get64()) + ".DamageComponents";
    EXPECT_EQ(damage.GetName(), name);
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    const ZUN::RegistryBinding* settings = registry->Find((name + ".Settings").c_str());
    const ZUN::RegistryBinding* damages = registry->Find((name + ".Damages").c_str());
    ASSERT_TRUE(settings && damages);
    EXPECT_EQ(settings->pObject, damage.GetSettings());
    EXPECT_EQ(damages->pObject, &damage);
    EXPECT_EQ(damages->pClass, DamageComponent::GetMetaClass());
    {
        DamageComponent twin;
        twin.PublishNames(name.c_str());
        twin.Release();
        EXPECT_EQ(registry->Find((name + ".Damages").c_str())->pObject, &damage)
            << "a name another component holds stays bound to it";
    }
    damage.Release();
    EXPECT_EQ(registry->Find((name + ".Settings").c_str()), nullptr);
    EXPECT_EQ(registry->Find((name + ".Damages").c_str()), nullptr);

    // A name someone re-bound since is theirs when the component goes.
    damage.PublishNames("Rebound");
    ASSERT_NE(registry->Find("Rebound.Damages"), nullptr);
    int other = 0;
    registry->Insert("Rebound.Damages", &other, nullptr, 0);
    damage.Release();
    ASSERT_NE(registry->Find("Rebound.Damages"), nullptr);
    EXPECT_EQ(registry->Find("Rebound.Damages")->pObject, &other);
    registry->Unregister("Rebound.Damages");
}

// What the damage model moves stays within the bounds of the car's state records: the car's
// own state is always one a replay or a peer can send back and have taken.
TEST_F(DamagedCar, DamageKeepsTheStateWithinTheBoundsOfItsRecords)
{
    struct Case {
        float gear, steer;
        float heldGear, heldSteer;
    };
    const Case cases[] = {{0.5f, -0.25f, 0.5f, -0.25f}, {3.0f, 2.0f, 1.0f, 1.0f}, {-1.0f, -7.0f, 0.0f, -1.0f}};
    for (const Case& c : cases) {
        VehicleDamageLink& link = vehicle->GetDamageLink();
        link.SetGearEngage(c.gear);
        link.SetSteeringOffset(c.steer);
        EXPECT_EQ(link.GetGearEngage(), c.heldGear) << c.gear;
        EXPECT_EQ(link.GetSteeringOffset(), c.heldSteer) << c.steer;
        NET::BitStream out(1u << 16);
        physics->Physics::Vehicle::WriteState(out);
        NET::BitStream in(out.GetData(), out.GetByteLength());
        EXPECT_TRUE(physics->Physics::Vehicle::ReadState(in)) << c.gear << " / " << c.steer;
    }
}

TEST_F(DamagedCar, AHitAboveTheThresholdCostsEnginePower)
{
    Fit();
    ASSERT_FLOAT_EQ(EnginePower(), 1.0f);
    // Exactly at both thresholds a hit does not count; one outside every zone's box counts
    // towards the wreck only.
    Hit({0.0f, 0.0f, 1.9f}, 500.0f, 1.5f);
    EXPECT_FLOAT_EQ(damage.Wreck.Health, 1.0f);
    Hit({0.0f, 0.0f, 30.0f}, 5000.0f);
    EXPECT_FLOAT_EQ(EnginePower(), 1.0f);
    EXPECT_FALSE(damage.HasDamage());
    EXPECT_LT(damage.Wreck.Health, 1.0f);

    // 3000 N·s into the front: zone damage 0.05 × 3000 = 150, the engine part at
    // (150 − 20) / 180 and its 30 % of power lost in proportion.
    Hit({0.0f, 0.0f, 1.9f}, 3000.0f);
    const float level = 130.0f / 180.0f;
    EXPECT_NEAR(damage.GetDamageLevel(ZUN::Hash64("Engine")), level, 1e-5f);
    EXPECT_NEAR(EnginePower(), 1.0f - 0.3f * level, 1e-5f);
    EXPECT_LT(physics->m_sData.fBrakeEfficiency, 1.0f);
    EXPECT_LT(physics->GetSuspension(0)->GetBackupable().m_efficiency, 1.0f) << "front left";
    EXPECT_FLOAT_EQ(physics->GetSuspension(2)->GetBackupable().m_efficiency, 1.0f) << "front right";
    // The sample car loses 0.01 of its health per km/h of speed change (8000 N·s on 1200 kg).
    EXPECT_NEAR(damage.Wreck.Health, 1.0f - 8000.0f / 1200.0f * 3.6f * 0.01f, 1e-5f);
    EXPECT_EQ(damage.GetDamageLevel(ZUN::Hash64("Gearbox")), 0.0f) << "the rear is untouched";
}

// The chassis' contacts lie on its shape's margin, outside the box without it: a hit there,
// as a wall's on the front corner gives it, lands in the front zone; one further out than
// the margin lands in none.
TEST_F(DamagedCar, AHitOnTheChassisMarginPastItsBoxDamagesTheZoneOnThatFace)
{
    Fit();
    GVector3 lo, hi;
    physics->GetBody()->GetLocalBounds(lo, hi);
    const float margin = vehicle->GetDamageLink().GetContactMargin();
    EXPECT_FLOAT_EQ(margin, physics->GetBody()->GetContactMargin());
    ASSERT_GT(margin, 0.01f) << "a moving chassis has a collision margin";
    EXPECT_NEAR(hi.z + margin, 2.1f, 1e-5f) << "the margin reaches the shape's own front face";

    Hit({hi.x + 0.5f * margin, 0.0f, hi.z + margin + 0.01f}, 3000.0f);
    EXPECT_FLOAT_EQ(EnginePower(), 1.0f) << "beyond the margin";
    EXPECT_LT(damage.Wreck.Health, 1.0f) << "but it counts towards the wreck";
    Hit({hi.x + 0.5f * margin, 0.0f, hi.z + 0.9f * margin}, 3000.0f);
    EXPECT_NEAR(damage.GetDamageLevel(ZUN::Hash64("Engine")), 130.0f / 180.0f, 1e-5f);
    EXPECT_LT(EnginePower(), 1.0f);
    EXPECT_EQ(damage.GetDamageLevel(ZUN::Hash64("Gearbox")), 0.0f) << "the rear is untouched";
}

// The chassis' contacts reach the damage through the physics as the race's step sends them:
// a hit scratches the paint's sector it lands on and no other. The car's left is its -x side
// (where its front left wheel sits), its front +z.
TEST_F(DamagedCar, AHitScratchesThePaintOfTheSectorItLandsOnAndNoOther)
{
    Fit();
    GVector3 lo, hi;
    physics->GetBody()->GetLocalBounds(lo, hi);
    const float margin = vehicle->GetDamageLink().GetContactMargin();
    const float y = 0.5f * (lo.y + hi.y);
    const char* const sectors[6] = {"SCR_FRONT_LEFT", "SCR_FRONT_RIGHT", "SCR_MIDDLE_LEFT",
                                    "SCR_MIDDLE_RIGHT", "SCR_REAR_LEFT", "SCR_REAR_RIGHT"};
    const struct {
        const char* what;
        GVector3 point;
        size_t sector;
    } cases[] = {
        {"the front left corner into a wall", {lo.x + 0.2f, y, hi.z + 0.5f * margin}, 0},
        {"the front right corner", {hi.x - 0.2f, y, hi.z + 0.5f * margin}, 1},
        {"the left door against a post", {lo.x - 0.5f * margin, y, 0.0f}, 2},
        {"the rear right corner backed into a tree", {hi.x - 0.2f, y, lo.z - 0.5f * margin}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        damage.ResetDamages();
        Hit(c.point, 3000.0f);
        for (size_t s = 0; s < 6; ++s)
            EXPECT_EQ(damage.GetScratchLevel(ZUN::Hash64(sectors[s])) > 0.0f, s == c.sector) << sectors[s];
    }
}

namespace {
// A body moving at a set speed, standing for either party of a contact.
struct MovingBody : Physics::Object {
    explicit MovingBody(const GVector3& v) : velocity(v) {}
    void GetLinearVelocity(GVector3& o_velocity) const override { o_velocity = velocity; }
    GVector3 velocity;
};
} // namespace

TEST_F(DamagedCar, AHitIsJudgedByTheSpeedAtWhichTheTwoBodiesMet)
{
    Fit();
    // Bullet may put the car second in the pair: the report then carries the first body's
    // velocity, here a wall's zero speed. The car's own speed into the wall still dents it.
    MovingBody car({0.0f, 0.0f, 10.0f});
    MovingBody wall({0.0f, 0.0f, 0.0f});
    MovingBody alongside({0.0f, 0.0f, 10.0f});
    struct Case {
        const char* name;
        const Physics::Object* other;
        bool dents;
    } cases[] = {{"into the terrain", nullptr, true}, {"into a wall", &wall, true},
                 {"touching a body moving with it", &alongside, false}};
    for (const Case& c : cases) {
        damage.ResetDamages();
        Physics::CollisionReport r;
        r.localPoint = {0.0f, 0.0f, 1.9f};
        r.worldPoint = r.localPoint;
        r.velocity = GVector3::ZERO;
        r.normal = {0.0f, 0.0f, 1.0f};
        r.impulse = 3000.0f;
        r.thisObject = &car;
        r.otherObject = const_cast<Physics::Object*>(c.other);
        physics->GetBody()->GetCollisionPublisher()->NotifyAll(&Physics::VehicleCollisionsObserver::OnCollision, r);
        physics->FlushCollisions(); // the end of the step the stepper gives
        vehicle->PostPhysicsUpdate(0.04f);
        EXPECT_EQ(c.dents, damage.GetDamageLevel(ZUN::Hash64("Engine")) > 0.0f) << c.name;
    }
}

TEST_F(DamagedCar, TheDamageSwitchKeepsTheCarWhole)
{
    Fit();
    physics->SetDamageEnabled(false);
    Hit({0.0f, 0.0f, 1.9f}, 3000.0f);
    EXPECT_FLOAT_EQ(EnginePower(), 1.0f);
    EXPECT_FALSE(damage.HasDamage());
    physics->SetDamageEnabled(true);
    Hit({0.0f, 0.0f, 1.9f}, 3000.0f);
    EXPECT_LT(EnginePower(), 1.0f);
}

TEST_F(DamagedCar, TheHitThatDestroysTheBonnetPartFreesTheBonnetInTheWorld)
{
    Fit();
    ASSERT_FALSE(bonnet->IsEnabled());
    Hit({0.0f, 0.0f, 1.9f}, 3000.0f);
    EXPECT_EQ(damage.GetDamageLevel(ZUN::Hash64("Bonnet")), 1.0f);
    EXPECT_TRUE(bonnet->IsEnabled()) << "the bonnet is a body of the world";
    EXPECT_FALSE(bonnet->IsAttached()) << "its hinge is gone";

    // Loose, it falls to the ground.
    GVector3 before, after;
    ZUN::GQuaternion q;
    bonnet->GetBodyTransform(before, q);
    world.Step(60);
    bonnet->GetBodyTransform(after, q);
    EXPECT_LT(after.y, before.y - 1.5f);

    // Mended from saved data the bonnet is back on the car, out of the world.
    damage.SetDamages({{ZUN::Hash64("Bonnet"), 0.0f}});
    EXPECT_FALSE(bonnet->IsEnabled());
    EXPECT_TRUE(bonnet->IsAttached());
}

TEST_F(DamagedCar, ASavedLostBonnetStaysLost)
{
    Fit();
    damage.SetDamages({{ZUN::Hash64("Bonnet"), 1.0f}});
    EXPECT_FALSE(bonnet->IsEnabled()) << "nothing of it is simulated";
    EXPECT_FALSE(bonnet->IsAttached()) << "and it is not on the car";
    bonnet->Enable();
    EXPECT_FALSE(bonnet->IsEnabled());
    damage.SetDamages({{ZUN::Hash64("Bonnet"), 0.0f}});
    EXPECT_TRUE(bonnet->IsAttached());
    bonnet->Enable();
    EXPECT_TRUE(bonnet->IsEnabled()) << "back on the car it can hang loose again";
}

TEST_F(DamagedCar, SavedDamageMovesTheVehiclesOwnValues)
{
    Fit();
    const Physics::Engine& engine = physics->GetEngine();
    damage.SetDamages({{ZUN::Hash64("Engine"), 1.0f},
                       {ZUN::Hash64("Brakes"), 1.0f},
                       {ZUN::Hash64("Suspension FL"), 1.0f},
                       {ZUN::Hash64("Gearbox"), 1.0f}});
    EXPECT_NEAR(engine.m_sData.fTorqueEfficiency, 0.7f, 1e-6f);
    EXPECT_NEAR(physics->m_sData.fBrakeEfficiency, 0.75f, 1e-6f);
    EXPECT_NEAR(physics->GetSuspension(0)->GetBackupable().m_efficiency, 0.7f, 1e-6f);
    EXPECT_NEAR(physics->GetSuspension(0)->GetBackupable().m_damperEfficiency, 0.7f, 1e-6f);
    EXPECT_FLOAT_EQ(physics->GetSuspension(1)->GetBackupable().m_damperEfficiency, 1.0f);
    EXPECT_NEAR(engine.m_sData.gearboxSynchronizerDamage, 0.4f, 1e-6f);
    // One of the upper gears from 2nd to 5th of the six, drawn from the car's own seed.
    EXPECT_GE(engine.GetBlockedGear(), 2);
    EXPECT_LE(engine.GetBlockedGear(), engine.GetProperties().iNumGears - 1);

    // Steering bends to the side the wheel is turned.
    physics->m_sInput.cSteer = uint8_t(int8_t(-40));
    damage.SetDamages({{ZUN::Hash64("Steering"), 1.0f}});
    EXPECT_NEAR(physics->m_sData.steerDamage, -0.05f, 1e-6f);

    damage.SetDamages({{ZUN::Hash64("Engine"), 0.0f},
                       {ZUN::Hash64("Brakes"), 0.0f},
                       {ZUN::Hash64("Suspension FL"), 0.0f},
                       {ZUN::Hash64("Gearbox"), 0.0f},
                       {ZUN::Hash64("Steering"), 0.0f}});
    EXPECT_FLOAT_EQ(engine.m_sData.fTorqueEfficiency, 1.0f);
    EXPECT_FLOAT_EQ(physics->m_sData.fBrakeEfficiency, 1.0f);
    EXPECT_FLOAT_EQ(physics->GetSuspension(0)->GetBackupable().m_efficiency, 1.0f);
    EXPECT_FLOAT_EQ(engine.m_sData.gearboxSynchronizerDamage, 0.0f);
    EXPECT_EQ(engine.GetBlockedGear(), -1);
    EXPECT_FLOAT_EQ(physics->m_sData.steerDamage, 0.0f);
}

TEST_F(DamagedCar, ZoneBoxesWaitForTheGraphicsVehicleComponentButNotWithoutGraphics)
{
    const float front[3] = {0.0f, 0.0f, 1.9f};
    const float rear[3] = {0.0f, 0.0f, -1.9f};
    {
        // Headless: the chassis body's box is there at once.
        Fit();
        EXPECT_TRUE(damage.GetDamageData().IsInZone(0, front));
        EXPECT_FALSE(damage.GetDamageData().IsInZone(0, rear));
        EXPECT_TRUE(damage.GetDamageData().IsInZone(1, rear));
        EXPECT_FALSE(damage.GetSettings()->ForceUpdate);
    }
    DamageComponent drawn;
    Graphics graphics, body;
    vehicle->SetGraphicComponent(&graphics);
    EXPECT_EQ(vehicle->GetGraphicComponent(), &graphics);
    vehicle->SetDamageComponent(&drawn);
    vehicle->ResetForRaceStart();
    ASSERT_NE(drawn.GetSettings(), nullptr);
    EXPECT_FALSE(drawn.GetDamageData().IsInZone(0, front)) << "no box before the graphics are ready";
    EXPECT_TRUE(drawn.GetSettings()->ForceUpdate);
    vehicle->PostPhysicsUpdate(0.04f);
    EXPECT_FALSE(drawn.GetDamageData().IsInZone(0, front));
    EXPECT_EQ(graphics.asked, 2) << "asked again at each update";
    graphics.child = &body;
    vehicle->PostPhysicsUpdate(0.04f);
    EXPECT_TRUE(drawn.GetDamageData().IsInZone(0, front));
    EXPECT_FALSE(drawn.GetSettings()->ForceUpdate);
    vehicle->SetDamageComponent(nullptr);
}

// The sample installation's vehicles get their damage component from the catalogue.
TEST(VehicleDamage, TheSampleCatalogueGivesEveryVehicleItsOwnDamageComponent)
{
    CVehicleCfg cfg;
    cfg.Vehicle = ZUN::CObjectId("TestCar");
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
    CXR_BaseVehicle a(QEL_SAMPLE_FILES "/Data/ComponentsConfiguration.xml");
    CXR_BaseVehicle b(QEL_SAMPLE_FILES "/Data/ComponentsConfiguration.xml");
    GetXmlManager()->SetOptions(options);
    a.Setup(&cfg.Results, cfg);
    b.Setup(&cfg.Results, cfg);
    DamageComponent* damage = a.GetDamageComponent();
    ASSERT_NE(damage, nullptr);
    EXPECT_NE(damage, b.GetDamageComponent());
    EXPECT_EQ(damage->Owner, &a);
    EXPECT_EQ(damage->GetVehicleValues(), &a.GetDamageLink());
    EXPECT_EQ(a.GetComponent(CXR_BaseVehicle::kSlotDamage), static_cast<GameObjectComponent*>(damage));
}

// The race start sets every vehicle's damage up; the player's car takes the race's damage
// settings; each step after the physics updates the damage.
TEST(VehicleDamage, RaceStartSetsTheDamageUpAndTheStepUpdatesIt)
{
    DamageComponent human, computer;
    CAbsRaceSettings settings;
    RaceTest::FillSettings(settings, 2);
    settings.DamageMultiplier = 0.5f;
    settings.GraphicalDamageMultiplier = 0.25f;
    settings.DamageImpulseMultiplier = 0.75f;
    settings.m_fWreckDamageMultiplier = 2.0f;
    RaceTest::TestRace race;
    race.SetComponentsFile(nullptr);
    ASSERT_TRUE(race.Init(&settings));
    CXR_BaseVehicleManager* manager = race.GetVehicleManager();
    manager->GetVehicle(0)->SetDamageComponent(&human);
    manager->GetVehicle(1)->SetDamageComponent(&computer);
    race.Start(0);
    EXPECT_TRUE(human.Initialised && computer.Initialised);
    EXPECT_EQ(human.GetSettings(), nullptr) << "no settings file here: a component that takes no damage";
    EXPECT_FLOAT_EQ(human.PerformanceDamagesMultiplier, 0.5f);
    EXPECT_FLOAT_EQ(human.GraphicsMultiplier, 0.25f);
    EXPECT_FLOAT_EQ(human.ImpulseMultiplier, 0.75f);
    EXPECT_FLOAT_EQ(human.Wreck.Multiplier, 1.0f) << "held to 1";
    EXPECT_FLOAT_EQ(computer.PerformanceDamagesMultiplier, 1.0f) << "only the player's car";

    human.SetRespawning(true);
    computer.SetRespawning(true);
    manager->PostPhysicsStep(0.04f);
    EXPECT_FALSE(human.Respawning);
    EXPECT_FALSE(computer.Respawning);
    for (int i = 0; i < 2; ++i) manager->GetVehicle(i)->SetDamageComponent(nullptr);
}

} // namespace VehicleDamageTest
