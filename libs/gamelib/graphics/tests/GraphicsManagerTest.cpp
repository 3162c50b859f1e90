// The race graphics manager's inputs: who gets one, what each fill writes (hidden flags
// by view, the crew's wheel flag, the gauge range, the wipers, a car placed by the game),
// and that the inputs go with the manager.
#include "libs/gamelib/graphics/GraphicsManager.h"

#include <gtest/gtest.h>

#include <limits>

#include "game3d/graphic_component/cockpit/GameCockpitGraphicComponent.h"
#include "game3d/graphic_component/cockpit/GameGraphicVehicle.h"
#include "game3d/graphic_component/dressing/GameFileMng.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "game3d/graphic_component/vehicle/CockpitBehaviourInput.h"
#include "game3d/graphic_component/vehicle/GraphicComponentVehicle.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/genericlib/Registry.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "libs/physics/Wheel.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "libs/renderlib/scene/PrivateRenderTargetManager.h"
#include "libs/renderlib/settings/SceneEnvSettings.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"
#include "platform/render/Texture.h"

using GCLib::BehaviourInputVehicle;
using GCLib::CockpitBehaviourInput;

namespace {

// Stands in for the driver, the co-driver and both cockpit children. It counts Prepare calls and
// passes them on, so a test can tell which parts the graphics manager prepared and how often.
class Crew : public GCLib::OwnedGraphicComponent<CXR_BaseVehicle> {
public:
    bool Prepare() override
    {
        ++prepared;
        return GCLib::OwnedGraphicComponent<CXR_BaseVehicle>::Prepare();
    }
    int prepared = 0;
};

// Render targets whose rear-view colour target is a texture of the test's.
class RearViewTargets : public RenderLib::PrivateRenderTargetManager {
public:
    // Every other id answers null, so a mirror that shows this texture must have asked for the
    // rear-view target.
    ZUN::ITexture* GetTarget(uint32_t id) const override { return id == RenderLib::kTargetRearView ? rear : nullptr; }
    ZUN::ITexture* rear = nullptr;
};

// A race vehicle with its car, crew and cockpit graphics, no physics.
struct RaceCar {
    // Each wheel gets an object and an item tagged "WHEEL". The wheel tests rely on
    // CollectWheelItems finding exactly these four, and the body input makes one record for each.
    RaceCar()
    {
        for (const char* wheel : {"WHEEL_FL", "WHEEL_FR", "WHEEL_RL", "WHEEL_RR"}) {
            ZUN::TRef<ZUN::CObject3d> object(new ZUN::CObject3d());
            body.AddObject3d(object.Get(), wheel);
            body.AddItem(wheel, {{wheel, "WHEEL"}}, "WHEEL", GCLib::GraphicItem::kClassId);
        }
        vehicle.m_oVehicle = ZUN::CObjectId("GraphicsTestCar");
        vehicle.SetGraphicComponent(&car);
        vehicle.SetCockpitGraphicComponent(&cockpit);
    }
    // These four casts are unchecked and suit only the inputs CreateBehaviourInputs makes. A part
    // without an input gives null; a part that may hold someone else's input has to be checked
    // through GetInput first.
    BehaviourInputVehicle* Body() { return static_cast<BehaviourInputVehicle*>(body.GetInput()); }
    CockpitBehaviourInput* Driver() { return static_cast<CockpitBehaviourInput*>(driver.GetInput()); }
    CockpitBehaviourInput* Codriver() { return static_cast<CockpitBehaviourInput*>(codriver.GetInput()); }
    CockpitBehaviourInput* Cockpit() { return static_cast<CockpitBehaviourInput*>(interior.GetInput()); }

    // The order matters: car, cockpit and vehicle keep pointers to members declared above them,
    // and members are destroyed in reverse, so each holder goes before what it points at.
    GCLib::GraphicComponentVehicle body;
    Crew driver, codriver, interior, hands;
    GameGraphicVehicle car{&body, &driver, &codriver};
    GameCockpitGraphicComponent cockpit{&interior, &hands};
    CXR_BaseVehicle vehicle{"NoComponentsForGraphicsTests.xml"};
};

// The values differ from one another, so a field copied into the wrong place shows up. The
// handbrake, the wheel values and the wheel count keep their defaults, and the tests that need
// them set them.
CXR_GraphicsManager::SVehicleFrame DrivingFrame()
{
    CXR_GraphicsManager::SVehicleFrame f;
    f.m_bHasPhysics = true;
    f.m_mBody.m[3][0] = 12.0f;
    f.m_fSpeed = 20.0f;
    f.m_fSteeringAngle = 0.25f;
    f.m_fMaxSteeringAngle = 0.5f;
    f.m_fEngineRpm = 6100.0f;
    f.m_iGear = 3;
    f.m_fBrake = 0.4f;
    f.m_fThrottle = 0.6f;
    f.m_fShiftLight = 0.7f;
    f.m_fLateralVelocity = -1.5f;
    return f;
}

} // namespace

TEST(GraphicsManager, CreationGivesEachPartItsInputOnce)
{
    RaceCar c;
    // The entry is returned by reference and belongs to the process-wide game file manager, so the
    // range written here outlives this test. The test of equal gauge ends uses another car id for
    // that reason.
    CXR_GameFileMng::SXR_VehicleEntry& range =
        CXR_GameFileMng::GetInstance()->FindVehicleEntry(ZUN::CObjectId("GraphicsTestCar"));
    range.m_iFloorRPM = 1000;
    range.m_iMaxRPM = 8000;
    {
        // The manager gets its own scope so that it is destroyed while the car still exists, and
        // the parts can then be checked for having lost their inputs.
        CXR_GraphicsManager graphics;
        graphics.CreateBehaviourInputs(c.vehicle);
        ASSERT_NE(c.Body(), nullptr);
        EXPECT_EQ(c.Body()->GetClassId(), BehaviourInputVehicle::kClassId);
        EXPECT_EQ(c.Body()->Wheels.Count(), 4u) << "one record per item tagged WHEEL";
        ASSERT_NE(c.Driver(), nullptr);
        ASSERT_NE(c.Codriver(), nullptr);
        EXPECT_NE(c.Driver(), c.Codriver());
        ASSERT_NE(c.Cockpit(), nullptr);
        EXPECT_EQ(c.hands.GetInput(), c.Cockpit()) << "the cockpit hands its input to both children";
        EXPECT_FLOAT_EQ(c.Cockpit()->FloorRpm, 1000.0f);
        EXPECT_FLOAT_EQ(c.Cockpit()->MaxRpm, 8000.0f);
        EXPECT_FLOAT_EQ(c.Driver()->MaxRpm, 1.0f) << "the crew keep the default range";

        BehaviourInputVehicle* first = c.Body();
        graphics.CreateBehaviourInputs(c.vehicle);
        EXPECT_EQ(c.Body(), first) << "a part that has an input keeps it";
        // With this flag set, the same call that kept the body's input a moment ago has to replace
        // it.
        c.vehicle.FixedPlacement = true;
        graphics.CreateBehaviourInputs(c.vehicle);
        EXPECT_NE(c.Body(), first) << "a car placed by the game gets a new body input";
    }
    EXPECT_EQ(c.body.GetInput(), nullptr) << "the inputs go with the manager";
    EXPECT_EQ(c.interior.GetInput(), nullptr);
}

TEST(GraphicsManager, TheCockpitIsPreparedOnceWithItsInputAndItsMirrorsShowTheRearView)
{
    const auto slot = ZUN::Graphics::ParamSemantic::FromId(GameCockpitGraphicComponent::kMirrorTextureSlot);
    ZUN::TRef<ZUN::CTexture2D> rear(new ZUN::CTexture2D());
    RearViewTargets targets;
    targets.rear = rear.Get();
    const struct {
        bool withTargets;
    } cases[] = {{true}, {false}};
    for (const auto& t : cases) {
        RaceCar c;
        ZUN::TRef<ZUN::Material> glassMaterial(new ZUN::Material());
        // The slot has to exist on the material and the glass has to be in the interior before
        // CreateBehaviourInputs runs, since that call prepares the cockpit and gives its mirrors
        // their texture.
        glassMaterial->AddResourceSlot(slot);
        ZUN::TRef<ZUN::CObject3d> glass(new ZUN::CObject3d());
        glass->AddMesh(ZUN::TRef<ZUN::CMesh>(new ZUN::CMesh(glassMaterial.Get())).Get());
        c.interior.AddObject3d(glass.Get(), "L_GLASS_MIRROR");

        CXR_GraphicsManager graphics;
        if (t.withTargets) graphics.SetRenderTargets(&targets);
        graphics.CreateBehaviourInputs(c.vehicle);
        EXPECT_EQ(c.interior.prepared, 1) << t.withTargets;
        EXPECT_EQ(c.hands.prepared, 1) << t.withTargets;
        EXPECT_EQ(c.driver.prepared, 0) << "the car is prepared by its maker";
        // Both rows prepare the cockpit; only the one with render targets fills the slot, the
        // other leaves it null rather than failing.
        EXPECT_EQ(glassMaterial->GetResource(slot), t.withTargets ? rear.Get() : nullptr);

        graphics.CreateBehaviourInputs(c.vehicle);
        EXPECT_EQ(c.interior.prepared, 1) << "a cockpit that has its input is not prepared again";
    }
}

TEST(GraphicsManager, EqualGaugeEndsKeepTheDefaultRange)
{
    RaceCar c;
    // No gauge range is set up for this id, so its two ends are equal. Such a range is not copied,
    // and the input keeps its own 0 to 1.
    c.vehicle.m_oVehicle = ZUN::CObjectId("GraphicsTestCarUnlisted");
    CXR_GraphicsManager graphics;
    graphics.CreateBehaviourInputs(c.vehicle);
    ASSERT_NE(c.Cockpit(), nullptr);
    EXPECT_FLOAT_EQ(c.Cockpit()->FloorRpm, 0.0f);
    EXPECT_FLOAT_EQ(c.Cockpit()->MaxRpm, 1.0f);
}

// The crew shows with the car, from its cockpit too.
TEST(GraphicsManager, TheCockpitIsDrawnOnlyInCockpitViewTheCarOnlyOutsideItAndTheCrewWithTheCar)
{
    // The expected columns follow four rules: the car hides when not visible or in cockpit view,
    // the crew only when not visible, the cockpit unless visible and in cockpit view, and the
    // cockpit's active flag needs both cockpit view and active. The fourth row shows that last
    // flag does not depend on visibility: hidden, yet active.
    struct Case {
        bool visible, cockpitView, active;
        bool carHidden, crewHidden, cockpitHidden, cockpitActive;
    } cases[] = {
        {true, false, true, false, false, true, false},
        {true, true, true, true, false, false, true},
        {false, false, true, true, true, true, false},
        {false, true, true, true, true, true, true},
        {true, true, false, true, false, false, false},
    };
    for (const Case& k : cases) {
        RaceCar c;
        CXR_GraphicsManager graphics;
        graphics.CreateBehaviourInputs(c.vehicle);
        c.vehicle.Visible = k.visible;
        c.vehicle.CockpitView = k.cockpitView;
        c.vehicle.ActiveFlag = k.active;
        graphics.FillBehaviourInputs(c.vehicle, DrivingFrame());
        // Names the failing row by its three inputs: "110" is visible, in cockpit view and not
        // active.
        const std::string at = std::to_string(k.visible) + std::to_string(k.cockpitView) + std::to_string(k.active);
        EXPECT_EQ(c.Body()->m_bHidden, k.carHidden) << at;
        EXPECT_EQ(c.Driver()->m_bHidden, k.crewHidden) << at;
        EXPECT_EQ(c.Codriver()->m_bHidden, k.crewHidden) << at;
        EXPECT_EQ(c.Cockpit()->m_bHidden, k.cockpitHidden) << at;
        EXPECT_EQ(c.Cockpit()->m_bFlag2, k.cockpitActive) << at;
        EXPECT_EQ(c.Body()->m_bFlag2, k.active) << at;
    }
}

TEST(GraphicsManager, FillsCarryTheDrivingValues)
{
    RaceCar c;
    CXR_GraphicsManager graphics;
    graphics.CreateBehaviourInputs(c.vehicle);
    CXR_GraphicsManager::SVehicleFrame f = DrivingFrame();
    // The frame holds the handbrake as a number while the crew's input holds a yes or no; 0.5
    // reads as pulled, and the 0.0005 further down as released.
    f.m_fHandbrake = 0.5f;
    graphics.FillBehaviourInputs(c.vehicle, f);
    EXPECT_FLOAT_EQ(c.Body()->Speed, 20.0f);
    EXPECT_FLOAT_EQ(c.Body()->m_mWorld.m[3][0], 12.0f);
    EXPECT_EQ(c.Body()->InputFlag, 1u);
    EXPECT_FLOAT_EQ(c.Driver()->m_mWorld.m[3][0], 12.0f) << "the crew sit in the car";
    EXPECT_EQ(c.Driver()->Gear, 3);
    EXPECT_FLOAT_EQ(c.Driver()->EngineRpm, 6100.0f);
    EXPECT_FLOAT_EQ(c.Driver()->LateralVelocity, -1.5f);
    EXPECT_TRUE(c.Driver()->Handbrake);
    EXPECT_FLOAT_EQ(c.Cockpit()->Throttle, 0.6f);
    EXPECT_FLOAT_EQ(c.Cockpit()->ShiftLight, 0.7f);
    EXPECT_FLOAT_EQ(c.Driver()->ShiftLight, 0.0f) << "the shift light is the cockpit's";
    EXPECT_FLOAT_EQ(c.Cockpit()->LateralVelocity, 0.0f) << "not the cockpit's";

    f.m_fHandbrake = 0.0005f;
    graphics.FillBehaviourInputs(c.vehicle, f);
    EXPECT_FALSE(c.Driver()->Handbrake) << "within a thousandth of 0";
}

// Without settings of its own the race's graphics read the race world's environment each
// frame: the car's, its crew's and its cockpit's inputs point at the world's record (its
// multipliers, values and lighting), and at the one the world takes in its place when it loads
// another; settings given to the manager come first; no world, no record.
TEST(GraphicsManager, TheInputsPointAtTheRaceWorldsEnvironmentAsItHoldsIt)
{
    RaceCar c;
    CXR_GraphicsManager graphics;
    graphics.CreateBehaviourInputs(c.vehicle);
    // Filled once before any world is set, so the null pointers checked next are the fill's own
    // result and not left over from a world.
    graphics.FillBehaviourInputs(c.vehicle, DrivingFrame());
    EXPECT_EQ(c.Body()->DynamicParamMultipliers, nullptr) << "no world, no environment";
    EXPECT_EQ(c.Body()->SceneSettings, nullptr);

    auto* world = static_cast<ZUN::CGameWorld*>(
        ZUN::TRegistry<ZUN::CWorld, uint32_t>::GetInstance()->Create(ZUN::CGameWorld::kClassId));
    ASSERT_NE(world, nullptr);
    ZUN::ObjectRef::AddRef(world);
    // The records are made on the heap by their class's instancer because the world disposes of
    // the one it holds when it is given another; a local object must not be handed to it.
    const auto make = [] {
        return static_cast<RenderLib::SceneEnvSettings*>(RenderLib::SceneEnvSettings::GetMetaClass()->GetInstancer()->Create());
    };
    RenderLib::SceneEnvSettings* first = make();
    ASSERT_NE(first, nullptr);
    world->SetSceneEnvSettings(first);
    graphics.SetWorld(world);
    graphics.FillBehaviourInputs(c.vehicle, DrivingFrame());
    EXPECT_EQ(c.Body()->SceneSettings, first);
    EXPECT_EQ(c.Body()->DynamicParamMultipliers, &first->m_sDynamicParamMultipliers);
    EXPECT_EQ(c.Body()->DynamicParamValues, &first->m_sDynamicParamValues);
    EXPECT_EQ(c.Body()->VehicleLighting, &first->m_VehicleLighting);
    EXPECT_EQ(c.Driver()->DynamicParamMultipliers, &first->m_sDynamicParamMultipliers);
    EXPECT_EQ(c.Cockpit()->DynamicParamMultipliers, &first->m_sDynamicParamMultipliers);
    EXPECT_EQ(c.Cockpit()->CockpitLighting, &first->m_CockpitLighting);

    RenderLib::SceneEnvSettings* second = make();
    ASSERT_NE(second, nullptr);
    world->SetSceneEnvSettings(second); // the first goes
    // The inputs hold plain addresses inside the record. After the world changes records those
    // addresses are stale until this fill renews them, so nothing may read the inputs in between.
    graphics.FillBehaviourInputs(c.vehicle, DrivingFrame());
    EXPECT_EQ(c.Body()->DynamicParamMultipliers, &second->m_sDynamicParamMultipliers) << "the record the world holds now";
    EXPECT_EQ(c.Codriver()->DynamicParamValues, &second->m_sDynamicParamValues);

    // A local is fine here, unlike for the world, as the manager only borrows it. It is declared
    // after the manager and so destroyed first, which is why the pointer is taken back below.
    RenderLib::SceneEnvSettings own;
    graphics.SetSceneSettings(&own);
    graphics.FillBehaviourInputs(c.vehicle, DrivingFrame());
    EXPECT_EQ(c.Body()->DynamicParamMultipliers, &own.m_sDynamicParamMultipliers) << "the manager's own settings first";
    graphics.SetSceneSettings(nullptr);

    // Undone in reverse: the manager lets go of the world, the world drops the second record, and
    // only then is the reference taken at the start released.
    graphics.SetWorld(nullptr);
    world->SetSceneEnvSettings(nullptr);
    ZUN::ObjectRef::Release(world);
}

TEST(GraphicsManager, EachCrewMemberWatchesItsWheelAboveATenth)
{
    // The limit lies a little above 0.1: 0.1005 does not raise the flag, 0.102 does. The rows also
    // raise one member's flag without the other's, so a mix-up of the two would fail.
    struct Case {
        float driverWheel, codriverWheel;
        bool driver, codriver;
    } cases[] = {{0.102f, 0.0f, true, false}, {0.1005f, 0.102f, false, true}, {0.5f, 0.1f, true, false}};
    for (const Case& k : cases) {
        RaceCar c;
        CXR_GraphicsManager graphics;
        graphics.CreateBehaviourInputs(c.vehicle);
        CXR_GraphicsManager::SVehicleFrame f = DrivingFrame();
        f.m_afWheelValues[0] = k.driverWheel;
        // The driver reads value 0 and the co-driver value 2. Value 1 is well over the limit in
        // every row, so reading it by mistake would raise a flag that should be down.
        f.m_afWheelValues[1] = 0.9f;
        f.m_afWheelValues[2] = k.codriverWheel;
        graphics.FillBehaviourInputs(c.vehicle, f);
        EXPECT_EQ(c.Driver()->WheelFlag, k.driver) << k.driverWheel;
        EXPECT_EQ(c.Codriver()->WheelFlag, k.codriver) << k.codriverWheel;
        EXPECT_FALSE(c.Cockpit()->WheelFlag);
    }
}

TEST(GraphicsManager, WipersAndAPlacedCarReachTheirInputs)
{
    RaceCar c;
    CXR_GraphicsManager graphics;
    c.vehicle.FixedPlacement = true;
    graphics.CreateBehaviourInputs(c.vehicle);
    // Written after the inputs are made, because the matrix is a field of the body's input and
    // there is none before.
    c.Body()->StoredMatrix.m[3][1] = 7.0f;
    c.cockpit.SetWiperSweep(0, 0.5f, 1.0f);
    c.cockpit.SetWiperSweep(1, 0.8f, 2.0f);
    c.cockpit.StartWipers();
    // The expected angles are the last argument of each sweep times 0.2, with the sign turned: 1.0
    // gives -0.2 and 2.0 gives -0.4. The body and the cockpit must get the same pair.
    c.cockpit.Update(0.0f, 0.2f, nullptr);
    graphics.FillBehaviourInputs(c.vehicle, DrivingFrame());
    EXPECT_FLOAT_EQ(c.Body()->m_mWorld.m[3][1], 7.0f) << "the stored placement, not the physics";
    EXPECT_FLOAT_EQ(c.Body()->WiperAngleLeft, -0.2f);
    EXPECT_FLOAT_EQ(c.Body()->WiperAngleRight, -0.4f);
    EXPECT_FLOAT_EQ(c.Cockpit()->WiperAngleLeft, -0.2f);
    EXPECT_FLOAT_EQ(c.Cockpit()->WiperAngleRight, -0.4f);
}

TEST(GraphicsManager, ACarDrivenElsewhereIsDrawnAtThePlacementStoredForIt)
{
    RaceCar c;
    CXR_GraphicsManager graphics;
    // The matrix is kept in the body's input, so storing one before CreateBehaviourInputs answers
    // false and the placement is lost; a caller has to create the inputs first.
    EXPECT_FALSE(graphics.StoreVehicleMatrix(c.vehicle, ZUN::GMatrix::IDENTITY)) << "no body input yet";
    c.vehicle.Remote = true;
    graphics.CreateBehaviourInputs(c.vehicle);
    ZUN::GMatrix placed = ZUN::GMatrix::IDENTITY;
    // Chosen to differ from the 12 along x that DrivingFrame carries, so the two sources cannot be
    // confused in the checks below.
    placed.m[3][0] = -3.5f;
    placed.m[3][2] = 41.0f;
    ASSERT_TRUE(graphics.StoreVehicleMatrix(c.vehicle, placed));
    EXPECT_FLOAT_EQ(c.Body()->StoredMatrix.m[3][2], 41.0f);
    graphics.FillBehaviourInputs(c.vehicle, DrivingFrame());
    EXPECT_FLOAT_EQ(c.Body()->m_mWorld.m[3][0], -3.5f) << "the stored placement, not the physics";
    EXPECT_FLOAT_EQ(c.Body()->m_mWorld.m[3][2], 41.0f);
}

TEST(GraphicsManager, WithoutPhysicsTheCrewKeepTheirDrivingValues)
{
    RaceCar c;
    CXR_GraphicsManager graphics;
    graphics.CreateBehaviourInputs(c.vehicle);
    // A default frame says it has no physics, so the fill skips the driving values and the inputs
    // keep the -1 they start with.
    graphics.FillBehaviourInputs(c.vehicle, CXR_GraphicsManager::SVehicleFrame{});
    EXPECT_FLOAT_EQ(c.Driver()->Speed, -1.0f);
    EXPECT_EQ(c.Driver()->Gear, -1);
    EXPECT_FLOAT_EQ(c.Cockpit()->EngineRpm, -1.0f);
    CXR_GraphicsManager::SVehicleFrame read;
    // A value left in the frame beforehand shows that ReadVehicleFrame resets it even when the
    // vehicle has no physics; a frame reused from another car would otherwise keep that car's
    // speed.
    read.m_fSpeed = 5.0f;
    CXR_GraphicsManager::ReadVehicleFrame(c.vehicle, &read);
    EXPECT_FALSE(read.m_bHasPhysics);
    EXPECT_FLOAT_EQ(read.m_fSpeed, 0.0f);
}

// The sample's vehicle catalogue, read from its text while one lives: a physics component
// made for one of its keys gets that vehicle's wheels.
struct WheelHubSampleCatalogue {
    // Member initialisers run before the constructor's body, so this saves the options before the
    // parsing option is added to them.
    uint32_t options = GetXmlManager()->GetOptions();
    bool loaded = false;
    WheelHubSampleCatalogue()
    {
        // The root and the parsing option must both be set before the load: the path given to it
        // is relative, and the sample is XML text.
        ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
        GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
        loaded = Physics::LoadVehicleProperties("Data/Physics/VehicleProperties.xml");
    }
    // The catalogue, the XML options and the install root are shared by the whole process, so they
    // are put back for the tests that follow. The root is set to a fixed "/", not to a remembered
    // value.
    ~WheelHubSampleCatalogue()
    {
        Physics::VehiclePropertiesCatalog::GetInstance().Clear();
        GetXmlManager()->SetOptions(options);
        ZUN::SetInstallRoot("/");
    }
};

// The physics places each wheel where its tyre meets the ground; the frame read for the
// graphics puts the wheel's centre at its hub, its radius up along the wheel's own up, so
// that the tyre drawn about it stands on the road instead of sinking half into it: the car's
// four wheels and the bike's two alike.
TEST(GraphicsManager, TheFrameReadPutsEachWheelAtItsHubItsRadiusAboveTheGroundContact)
{
    WheelHubSampleCatalogue catalogue;
    ASSERT_TRUE(catalogue.loaded);
    // Each hub is the contact plus the up vector times the radius. In the third row 0.6 and 0.8
    // times 0.5 add 0.3 and 0.4, so (1, 2, -1.5) becomes (1.3, 2.4, -1.5); in the fourth the lean
    // also moves the hub along z, from -1.5 to -1.65.
    const struct {
        ZUN::GVector3 contact, up;
        float radius;
        ZUN::GVector3 hub;
    } wheels[] = {
        {{1.0f, 0.0f, 2.0f}, {0.0f, 1.0f, 0.0f}, 0.31f, {1.0f, 0.31f, 2.0f}},
        {{-1.0f, 0.5f, 2.0f}, {0.0f, 1.0f, 0.0f}, 0.3f, {-1.0f, 0.8f, 2.0f}},
        // A vehicle leant over or pitched: the wheel's up leans, the hub with it.
        {{1.0f, 2.0f, -1.5f}, {0.6f, 0.8f, 0.0f}, 0.5f, {1.3f, 2.4f, -1.5f}},
        {{-1.0f, -3.0f, -1.5f}, {0.0f, 0.8f, -0.6f}, 0.25f, {-1.0f, -2.8f, -1.65f}},
    };
    // The car uses all four rows and the bike the first two, so the leaning cases are checked on
    // the car alone.
    for (const auto& [key, count] : {std::pair<const char*, int>{"TestCar", 4}, {"TestBike", 2}}) {
        SCOPED_TRACE(key);
        RaceCar c;
        CXR_PhysicsComponent physics{ZUN::CObjectId(key)};
        ASSERT_EQ(physics.GetWheelCount(), count);
        c.vehicle.SetPhysicsComponent(&physics);
        for (int i = 0; i < count; ++i) {
            Physics::Wheel* wheel = physics.GetWheel(i);
            ASSERT_NE(wheel, nullptr);
            // Radius, contact and frame are set by hand on the real physics wheels, so the result
            // does not depend on the catalogue's dimensions; the catalogue only decides how many
            // wheels there are.
            wheel->SetRadius(wheels[i].radius);
            wheel->SetPosition(wheels[i].contact);
            wheel->SetFrame({0.0f, 0.0f, 1.0f}, wheels[i].up, {1.0f, 0.0f, 0.0f});
        }
        CXR_GraphicsManager::SVehicleFrame frame;
        CXR_GraphicsManager::ReadVehicleFrame(c.vehicle, &frame);
        ASSERT_TRUE(frame.m_bHasPhysics);
        ASSERT_EQ(frame.m_iWheelCount, count);
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            const ZUN::GVector3& centre = frame.m_aWheels[i].m_vCentre;
            EXPECT_NEAR(centre.x, wheels[i].hub.x, 1e-5f);
            EXPECT_NEAR(centre.y, wheels[i].hub.y, 1e-5f);
            EXPECT_NEAR(centre.z, wheels[i].hub.z, 1e-5f);
            EXPECT_FLOAT_EQ(frame.m_aWheels[i].m_fRadius, wheels[i].radius);
            // The reports that check the drawn wheels compare with the same place.
            const ZUN::GVector3 hub = CXR_GraphicsManager::WheelHub(*physics.GetWheel(i));
            EXPECT_NEAR(hub.y, wheels[i].hub.y, 1e-5f);
        }
        // The component is declared after the car and so destroyed before it. Unlinking it here
        // keeps the vehicle from holding a dead pointer.
        c.vehicle.SetPhysicsComponent(nullptr);
    }
}

TEST(GraphicsManager, LinkedWheelsFillTheirEntriesAndTheOthersStay)
{
    RaceCar c;
    std::vector<GCLib::GraphicItem*> wheels;
    // The links below name these items, so they are collected from the body first; the order found
    // here is the one the output records are compared in.
    c.body.CollectWheelItems(&wheels);
    ASSERT_EQ(wheels.size(), 4u);
    // Physics wheels 0, 1 and 3 are linked; wheel 2 is not.
    for (uint32_t i : {0u, 1u, 3u}) c.body.AddWheelLink({i, wheels[i], 0.3f});
    CXR_GraphicsManager graphics;
    graphics.CreateBehaviourInputs(c.vehicle);
    CXR_GraphicsManager::SVehicleFrame f = DrivingFrame();
    f.m_iWheelCount = 4;
    for (int i = 0; i < 4; ++i) {
        // The body stands 12 m along x: wheel i, i m across the car's frame.
        f.m_aWheels[i].m_vCentre.Set(12.0f + float(i), 0.3f, 1.0f);
        // Deliberately not the 0.3 of the links: the model's radius and the physics radius travel
        // side by side in the record, and the checks below must find each in its own field.
        f.m_aWheels[i].m_fRadius = 0.33f;
        f.m_aWheels[i].m_fWidth = 0.2f;
        f.m_aWheels[i].m_fSpinSpeed = 10.0f + float(i);
    }
    graphics.FillBehaviourInputs(c.vehicle, f);
    const auto& out = c.Body()->Wheels;
    // The centres come out relative to the body: 12 - 12 = 0 for wheel 0 and 15 - 12 = 3 for wheel
    // 3.
    EXPECT_FLOAT_EQ(out[0].m_vCentre.x, 0.0f);
    EXPECT_FLOAT_EQ(out[3].m_vCentre.x, 3.0f);
    EXPECT_FLOAT_EQ(out[3].m_fModelRadius, 0.3f);
    EXPECT_FLOAT_EQ(out[3].m_fRadius, 0.33f);
    EXPECT_FLOAT_EQ(out[1].m_fSpinSpeed, 11.0f);
    EXPECT_EQ(out[1].m_uiWheelId, wheels[1]->GetNameHash());
    EXPECT_EQ(c.Body()->FindWheelInput(wheels[3]->GetNameHash()), &out[3]);
    // Half the width along the wheel's axis (up x forward, +X here): back for the first two
    // wheels, forward for the others.
    EXPECT_FLOAT_EQ(out[0].m_vPoint.x, 0.0f - 0.1f);
    EXPECT_FLOAT_EQ(out[3].m_vPoint.x, 3.0f + 0.1f);
    // Wheel 2 had values in the frame too, a radius of 0.33 among them. Without a link they are
    // not copied, and the record keeps its default 0.5 and a zero id.
    EXPECT_FLOAT_EQ(out[2].m_fRadius, 0.5f) << "an unlinked wheel keeps its record";
    EXPECT_EQ(out[2].m_uiWheelId, 0u);
}

// A car the race takes from another owner (the menu showroom presents the same car) holds
// that owner's input: the race gives its body and crew inputs of its own and fills them, so
// the wheels turn with their physics wheels; what the other owner holds is left alone.
TEST(GraphicsManager, ACarHoldingAnotherOwnersInputGetsTheRacesOwnAndItsWheelsTurn)
{
    RaceCar c;
    std::vector<GCLib::GraphicItem*> wheels;
    c.body.CollectWheelItems(&wheels);
    ASSERT_EQ(wheels.size(), 4u);
    for (uint32_t i = 0; i < 4; ++i) c.body.AddWheelLink({i, wheels[i], 0.32f});
    // Declared outside the manager's scope, so it outlives the manager and can be checked for
    // having been left alone.
    BehaviourInputVehicle showroom;
    // The car passes its input on to the body and the crew, which puts all three in the state of a
    // car that another owner has been showing.
    c.car.SetInput(&showroom);
    ASSERT_EQ(c.body.GetInput(), &showroom);
    ASSERT_EQ(c.driver.GetInput(), &showroom);
    {
        CXR_GraphicsManager graphics;
        graphics.CreateBehaviourInputs(c.vehicle);
        ASSERT_NE(c.Body(), nullptr);
        EXPECT_NE(c.Body(), &showroom) << "the race's body reads an input of the race's";
        EXPECT_EQ(c.Body()->Wheels.Count(), 4u);
        // Compared through the base pointer and by class id first; the cast in Driver() is only
        // valid once the input is known to be of the cockpit kind.
        ASSERT_NE(c.driver.GetInput(), &showroom);
        EXPECT_EQ(c.driver.GetInput()->GetClassId(), CockpitBehaviourInput::kClassId);
        EXPECT_NE(c.codriver.GetInput(), &showroom);
        CXR_GraphicsManager::SVehicleFrame f = DrivingFrame();
        f.m_iWheelCount = 4;
        // The angles start at 2, away from zero, so a record that was not filled cannot pass for
        // wheel 0.
        for (int i = 0; i < 4; ++i) f.m_aWheels[i].m_fSpinAngle = 2.0f + float(i);
        graphics.FillBehaviourInputs(c.vehicle, f);
        for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(c.Body()->Wheels[i].m_fSpinAngle, 2.0f + float(i)) << i;
        ASSERT_NE(c.Driver(), nullptr);
        EXPECT_FLOAT_EQ(c.Driver()->LateralVelocity, -1.5f) << "the crew's inputs are filled too";
        EXPECT_EQ(showroom.Wheels.Count(), 0u) << "the other owner's input is not written";
    }
    EXPECT_EQ(c.body.GetInput(), nullptr) << "the race's inputs go with it";
}

// The wheel objects hang from the car: each record is in the car's frame, wherever the body
// stands and however it is turned, and turns and heats with its physics wheel.
TEST(GraphicsManager, WheelRecordsAreInTheCarsFrameWithTheirSpinAndBrakeHeat)
{
    RaceCar c;
    std::vector<GCLib::GraphicItem*> wheels;
    c.body.CollectWheelItems(&wheels);
    ASSERT_EQ(wheels.size(), 4u);
    for (uint32_t i = 0; i < 4; ++i) c.body.AddWheelLink({i, wheels[i], 0.32f});
    CXR_GraphicsManager graphics;
    graphics.CreateBehaviourInputs(c.vehicle);
    CXR_GraphicsManager::SVehicleFrame f = DrivingFrame();
    // Heading along +x (turned a quarter about the vertical), standing at (100, 2, 50).
    f.m_mBody = ZUN::GMatrix::IDENTITY;
    // Row 0, the car's x axis, becomes (0, 0, -1) and row 2, its forward axis, (1, 0, 0). Both the
    // turn and the offset have to be undone to get the wheels back into the car's frame.
    f.m_mBody.m[0][0] = 0.0f;
    f.m_mBody.m[0][2] = -1.0f;
    f.m_mBody.m[2][0] = 1.0f;
    f.m_mBody.m[2][2] = 0.0f;
    f.m_mBody.m[3][0] = 100.0f;
    f.m_mBody.m[3][1] = 2.0f;
    f.m_mBody.m[3][2] = 50.0f;
    f.m_iWheelCount = 4;
    // Two wheels on each side, front and rear. The first, at (-0.78, 0.32, 1.25), stands in the
    // world at (101.25, 2.32, 50.78), and the fill has to bring it back to these numbers.
    const ZUN::GVector3 local[4] = {{-0.78f, 0.32f, 1.25f}, {-0.78f, 0.32f, -1.25f}, {0.78f, 0.32f, 1.25f}, {0.78f, 0.32f, -1.25f}};
    for (int i = 0; i < 4; ++i) {
        const ZUN::GVector3& l = local[i];
        // The body's rows are its axes: world = x * row0 + y * row1 + z * row2 + row3.
        f.m_aWheels[i].m_vCentre.Set(100.0f + l.z, 2.0f + l.y, 50.0f - l.x);
        f.m_aWheels[i].m_vDir.Set(1.0f, 0.0f, 0.0f);
        f.m_aWheels[i].m_vUp.Set(0.0f, 1.0f, 0.0f);
        f.m_aWheels[i].m_fSpinAngle = 7.5f + float(i);
        // From 0 for the first wheel to 0.75 for the last, so heat handed to the wrong wheel is
        // noticed.
        f.m_aWheels[i].m_fBrakeHeat = 0.25f * float(i);
    }
    graphics.FillBehaviourInputs(c.vehicle, f);
    const auto& out = c.Body()->Wheels;
    for (size_t i = 0; i < 4; ++i) {
        // Compared with a tolerance because the world positions lie near 100, where neighbouring
        // floats are about 7.6e-6 apart, and the subtraction brings that rounding into the small
        // local value.
        EXPECT_NEAR(out[i].m_vCentre.x, local[i].x, 1e-5f) << i;
        EXPECT_NEAR(out[i].m_vCentre.y, local[i].y, 1e-5f) << i;
        EXPECT_NEAR(out[i].m_vCentre.z, local[i].z, 1e-5f) << i;
        EXPECT_NEAR(out[i].m_vDir.z, 1.0f, 1e-5f) << "forward in the car's frame";
        EXPECT_FLOAT_EQ(out[i].m_fSpinAngle, 7.5f + float(i));
        EXPECT_FLOAT_EQ(out[i].m_fBrakeHeat, 0.25f * float(i));
    }
}

// The body's wheel table from its model: each physics wheel takes the next "WHEEL" item, its
// model radius measured from the item's object; a body that has its table keeps it, and a
// box that is no wheel gives no size.
TEST(GraphicsManager, AWheelsSizeIsMeasuredFromItsModelObjectsBox)
{
    ZUN::CObject3d wheel;
    // The width is the box's extent along x, 0.2, and the radius half its 0.64 across. Height and
    // depth are equal here, so the test does not settle which of them is measured.
    wheel.SetBoundingBox(ZUN::GBox{{-0.1f, -0.32f, -0.32f}, {0.1f, 0.32f, 0.32f}});
    float radius = 0.0f, width = 0.0f;
    ASSERT_TRUE(CXR_GraphicsManager::MeasureWheel(wheel, &radius, &width));
    EXPECT_FLOAT_EQ(radius, 0.32f);
    EXPECT_FLOAT_EQ(width, 0.2f);
    // An empty box, one 6 across, one 4 wide and one with an infinite side. They lie far outside a
    // wheel's size, so the exact limits are not fixed by this test.
    const ZUN::GBox refused[] = {
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{-0.1f, -3.0f, -3.0f}, {0.1f, 3.0f, 3.0f}},
        {{-2.0f, -0.3f, -0.3f}, {2.0f, 0.3f, 0.3f}},
        {{-0.1f, -std::numeric_limits<float>::infinity(), 0.0f}, {0.1f, 0.3f, 0.3f}},
    };
    for (const ZUN::GBox& box : refused) {
        wheel.SetBoundingBox(box);
        // A marker no measurement could give, set again for every box, shows that a refusal leaves
        // the caller's radius as it was; the width is not checked.
        radius = -1.0f;
        EXPECT_FALSE(CXR_GraphicsManager::MeasureWheel(wheel, &radius, &width));
        EXPECT_FLOAT_EQ(radius, -1.0f) << "nothing written";
    }
}
