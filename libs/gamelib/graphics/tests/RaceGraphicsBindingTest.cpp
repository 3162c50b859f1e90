// The race graphics bound to the race's cars and let go again: the surface mode a car's
// graphics are set up for, a car's whole graphics tree bound in one pass (the co-driver
// hearing the car's crashes), the car the race's cameras follow, and the reset that leaves
// the cars' graphics (resources that outlive the race) without a pointer into the race.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game3d/graphic_component/cockpit/GameGraphicVehicle.h"
#include "game3d/graphic_component/cockpit/LeverBehaviour.h"
#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "game3d/graphic_component/vehicle/BlurWheelBikeBehaviour.h"
#include "game3d/graphic_component/vehicle/WheelBehaviour.h"
#include "game3d/graphic_component/vehicle/CameraBasedLodBehaviour.h"
#include "game3d/graphic_component/vehicle/CrewCodriverBehaviour.h"
#include "game3d/graphic_component/vehicle/GraphicComponentVehicle.h"
#include "game3d/graphic_component/vehicle/ParticlesBehaviour.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/targets/BaseTarget.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/Object3d.h"
#include "platform/render/PointEmitter.h"

namespace {

// A component with the behaviours and children a test gives it.
class Tree : public GCLib::GraphicComponentInterface {
public:
    size_t GetBehaviourCount() const override { return behaviours.size(); }
    GCLib::GraphicBehaviourInterface* GetBehaviourAt(size_t i) const override { return behaviours[i]; }
    size_t GetChildCount() const override { return children.size(); }
    GCLib::GraphicComponentInterface* GetChildAt(size_t i) const override { return children[i]; }
    // Both lists hold plain pointers to objects the test owns, so those must outlive the tree's
    // use.
    std::vector<GCLib::GraphicBehaviourInterface*> behaviours;
    std::vector<GCLib::GraphicComponentInterface*> children;
};

// A car standing still with four wheels: enough for its particle set.
void Standing(const CXR_BaseVehicle&, VehicleParticleSet::Frame* frame)
{
    *frame = VehicleParticleSet::Frame{};
    // The frame is cleared first, so speeds and contacts keep their defaults and the wheel count
    // is the one thing set.
    frame->wheelCount = 4;
}

// Each car's body placed at the x of its `GraphicsIndex`.
void PlacedAtIndex(const CXR_BaseVehicle& vehicle, CXR_GraphicsManager::SVehicleFrame* frame)
{
    *frame = CXR_GraphicsManager::SVehicleFrame{};
    frame->m_bHasPhysics = true;
    // Row 3 of the matrix holds the translation. A car with index 7 therefore stands at x = 7,
    // which lets a test tell from a position which car was written.
    frame->m_mBody.m[3][0] = float(vehicle.GraphicsIndex);
}

// The race's cameras, aimed at whichever target the test says.
class AimedCameras : public cameralib::CXR_CameraMng {
public:
    // The target can be changed between two updates, so the test steers what the graphics see
    // without running real cameras.
    cameralib::CXR_BaseTarget* GetCurrentTarget() override { return aimedAt; }
    cameralib::CXR_BaseTarget* aimedAt = nullptr;
};

} // namespace

TEST(RaceGraphicsSetUp, TheSurfaceModeFollowsTheTracksKindAndTheCarsTarmacWheels)
{
    // On the two asphalt kinds a car without tarmac wheels falls to mode 0, wet or dry alike in
    // the table. For "GRAV" the wheels make no difference. Whatever is not matched in full, such
    // as "ASPH", an empty kind or none, ends in mode 4, the same as "SNOW".
    const struct {
        const char* kind;
        bool tarmacWheels;
        int mode;
    } cases[] = {
        {"ASPHD", true, 1}, {"ASPHD", false, 0}, {"ASPHW", true, 2}, {"ASPHW", false, 0},
        {"GRAV", true, 3},  {"GRAV", false, 3},  {"SNOW", true, 4},  {"ASPH", false, 4},
        {"", true, 4},      {nullptr, false, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CXR_GraphicsManager::SurfaceModeOf(c.kind, c.tarmacWheels), c.mode)
            << (c.kind ? c.kind : "(none)") << " " << c.tarmacWheels;
}

TEST(RaceGraphicsBinding, ACarsWholeGraphicsAreBoundInOnePassAndTheCodriverHearsItsCrashes)
{
    CXR_PhysicsComponent physics(ZUN::CObjectId("TestCar"));
    cameralib::CXR_CameraMng cameras;
    GCLib::CameraBasedLodBehaviour bodyLod, crewLod;
    GCLib::CrewCodriverBehaviour codriver;
    GCLib::LeverBehaviour lever;
    Tree codriverPart, cockpit, car;
    // A second LOD behaviour sits in a child, so that a binding which stopped at the top component
    // would leave it without cameras.
    codriverPart.behaviours = {&crewLod, &codriver};
    cockpit.behaviours = {&lever};
    car.behaviours = {&bodyLod};
    car.children = {&codriverPart, &cockpit};
    CXR_BaseVehicle vehicle{"NoComponentsForGraphicsTests.xml"};
    // The car has its physics before the binding, since the co-driver's collision listening is set
    // up during it.
    vehicle.SetPhysicsComponent(&physics);
    CXR_GraphicsManager::SVehicleBinding binding;
    binding.m_pCameras = &cameras;

    CXR_GraphicsManager graphics;
    graphics.BindVehicleItems(&car, &vehicle, binding);
    EXPECT_EQ(bodyLod.GetCameraManager(), &cameras);
    EXPECT_EQ(crewLod.GetCameraManager(), &cameras) << "the children are bound with their parent";
    EXPECT_TRUE(codriver.IsListeningToCollisions()) << "the co-driver reacts to the car's crashes";
    EXPECT_EQ(graphics.GetAttachablePartsCount(), 1u) << "one list of parts for the whole car";

    // Unbinding takes just the tree, not the car or the manager, and has to reach the same
    // children the binding reached.
    CXR_GraphicsManager::UnbindVehicleItems(&car);
    EXPECT_EQ(bodyLod.GetCameraManager(), nullptr);
    EXPECT_EQ(crewLod.GetCameraManager(), nullptr);
    EXPECT_FALSE(codriver.IsListeningToCollisions());
    CXR_GraphicsManager::UnbindVehicleItems(nullptr); // nothing
    // The physics component is a local declared before the vehicle. The vehicle lets go of it here
    // so that it is not destroyed still holding the pointer.
    vehicle.SetPhysicsComponent(nullptr);
}

TEST(RaceGraphicsBinding, ResettingTheGraphicsLetsTheCarsGoAndTakesTheirMarksOutOfTheWorld)
{
    // The registry returns the base type. The cast down is valid because the class id asked for is
    // that of CGameWorld.
    ZUN::CGameWorld* world = static_cast<ZUN::CGameWorld*>(
        ZUN::TRegistry<ZUN::CWorld, uint32_t>::GetInstance()->Create(ZUN::CGameWorld::kClassId));
    ASSERT_NE(world, nullptr);
    // The test holds its own reference for the whole run. The inner block ends before the release,
    // so everything that points into the world is gone by then.
    ZUN::ObjectRef::AddRef(world);
    {
        CXR_PhysicsComponent physics(ZUN::CObjectId("TestCar"));
        cameralib::CXR_CameraMng cameras;
        GCLib::CameraBasedLodBehaviour lod;
        GCLib::CrewCodriverBehaviour codriver;
        GCLib::ParticlesBehaviour particles;
        // The standing frame replaces what would be read from the car, so the particle set can be
        // made with four wheels and no simulation.
        particles.SetFrameReader(&Standing);
        Tree codriverPart, car;
        codriverPart.behaviours = {&codriver};
        car.behaviours = {&lod, &particles};
        car.children = {&codriverPart};
        CXR_BaseVehicle vehicle{"NoComponentsForGraphicsTests.xml"};
        vehicle.SetPhysicsComponent(&physics);
        // The car must know its graphics: ResetGraphics is later called without arguments and
        // reaches the tree through the vehicles it has taken.
        vehicle.SetGraphicComponent(&car);
        CXR_GraphicsManager::SVehicleBinding binding;
        binding.m_pCameras = &cameras;

        CXR_GraphicsManager graphics;
        // The world is set before the skid manager is installed, as the hand-over of the skid
        // marks is placed in it.
        graphics.SetWorld(world);
        graphics.InstallSkidManager();
        ASSERT_NE(graphics.GetSkidManager(), nullptr);
        CXR_BaseVehicle* vehicles[] = {&vehicle};
        graphics.TakeVehicles(vehicles, 1);
        graphics.BindVehicleItems(&car, &vehicle, binding);
        // Fatal checks before the reset: without them the null and false results afterwards could
        // pass for a car that was never bound.
        ASSERT_NE(particles.GetParticleSet(), nullptr) << "the car's effects borrow the race's emitters";
        ASSERT_TRUE(codriver.IsListeningToCollisions());

        graphics.ResetGraphics();
        EXPECT_EQ(particles.GetParticleSet(), nullptr) << "the race's emitters go with its graphics";
        EXPECT_FALSE(codriver.IsListeningToCollisions()) << "the car's physics go with the race";
        EXPECT_EQ(lod.GetCameraManager(), nullptr) << "the race's cameras go with the race";
        EXPECT_EQ(graphics.GetAttachablePartsCount(), 0u);
        EXPECT_EQ(graphics.GetSkidManager(), nullptr) << "the skid hand-over leaves the world";
        graphics.Update(0.02f, 0.02f); // nothing of the car is touched any more
        // Let go in turn: the manager of the world, then the vehicle of the tree and the physics,
        // which are all locals here or, like the world, released further down.
        graphics.SetWorld(nullptr);
        vehicle.SetGraphicComponent(nullptr);
        vehicle.SetPhysicsComponent(nullptr);
    }
    ZUN::ObjectRef::Release(world);
}

TEST(RaceGraphics, TheFrameFollowsTheCarTheRaceCamerasAimAtAndWritesItsTargetRecord)
{
    ZUN::CGameWorld* world = static_cast<ZUN::CGameWorld*>(
        ZUN::TRegistry<ZUN::CWorld, uint32_t>::GetInstance()->Create(ZUN::CGameWorld::kClassId));
    ASSERT_NE(world, nullptr);
    ZUN::ObjectRef::AddRef(world);
    {
        // The members are initialised in the order they are declared, so the three bodies exist
        // before the car graphics take their addresses, and the root object exists before the
        // constructor body adds it.
        struct Car {
            GCLib::GraphicComponentVehicle body;
            GCLib::GraphicComponentVehicle driver, codriver;
            GameGraphicVehicle car{&body, &driver, &codriver};
            CXR_BaseVehicle vehicle{"NoComponentsForGraphicsTests.xml"};
            ZUN::CObject3d* root = new ZUN::CObject3d();
            explicit Car(int x)
            {
                body.AddObject3d(root, "Root");
                vehicle.SetGraphicComponent(&car);
                vehicle.SetCameraTarget(MemNew<cameralib::CXR_BaseTarget>());
                vehicle.GraphicsIndex = x;
            }
            // This body runs before any member is destroyed, so the vehicle no longer points at
            // the car graphics when its own destructor runs.
            ~Car() { vehicle.SetGraphicComponent(nullptr); }
        } a(7), b(-3);
        AimedCameras cameras;
        CXR_GraphicsManager graphics;
        graphics.SetWorld(world);
        CXR_BaseVehicle* vehicles[] = {&a.vehicle, &b.vehicle};
        graphics.TakeVehicles(vehicles, 2);
        // Set before the first update, so that every frame below reads its body positions from the
        // index: 7 for the first car and -3 for the second.
        graphics.SetFrameReader(&PlacedAtIndex);
        graphics.SetUp();
        graphics.SetCameraManager(&cameras);
        graphics.Update(0.02f, 0.02f);
        EXPECT_EQ(world->GetNearObject(), nullptr) << "the cameras aim at nothing: no car followed";
        // A frame without a followed car leaves the record alone. That is why the next one brings
        // the counter to 1 and not to 2.
        EXPECT_EQ(world->GetTargetRecord()->Current().m_uiCounter, 0u);

        // The car is found by comparing the cameras' target with the target each vehicle holds, so
        // the same pointer has to be used on both sides.
        cameras.aimedAt = a.vehicle.GetCameraTarget();
        graphics.Update(0.02f, 0.02f);
        EXPECT_EQ(graphics.GetCameraTarget(), &a.vehicle);
        EXPECT_EQ(world->GetNearObject(), a.root);
        EXPECT_EQ(world->GetTargetRecord()->Current().m_uiCounter, 1u) << "written once each frame";
        EXPECT_FLOAT_EQ(world->GetTargetRecord()->Current().m_vPosition.x, 7.0f);

        cameras.aimedAt = b.vehicle.GetCameraTarget();
        graphics.Update(0.02f, 0.02f);
        EXPECT_EQ(graphics.GetCameraTarget(), &b.vehicle);
        EXPECT_EQ(world->GetNearObject(), b.root);
        EXPECT_FLOAT_EQ(world->GetTargetRecord()->Current().m_vPosition.x, -3.0f);

        // A target that is no car of the race (a free camera's) keeps the car followed.
        cameralib::CXR_BaseTarget elsewhere;
        // This target belongs to no vehicle taken by the manager. The look-up finds nothing and
        // the second car stays followed.
        cameras.aimedAt = &elsewhere;
        graphics.Update(0.02f, 0.02f);
        EXPECT_EQ(graphics.GetCameraTarget(), &b.vehicle);
        world->SetNearObject(nullptr, ZUN::GMatrix::IDENTITY); // the cars' objects go before the world
        graphics.Reset();
        graphics.SetWorld(nullptr);
    }
    ZUN::ObjectRef::Release(world);
}

TEST(RaceGraphics, WithoutACameraOfItsOwnTheFrameTakesTheWorldsCurrentOne)
{
    ZUN::CGameWorld* world = static_cast<ZUN::CGameWorld*>(
        ZUN::TRegistry<ZUN::CWorld, uint32_t>::GetInstance()->Create(ZUN::CGameWorld::kClassId));
    ASSERT_NE(world, nullptr);
    ZUN::ObjectRef::AddRef(world);
    {
        // The world's camera five metres along x, looking down +z.
        ZUN::TRef<ZUN::CCamera> camera(new ZUN::CCamera());
        camera->SetProjection(1.2f, 1.0f, 0.1f, 1000.0f);
        ZUN::GMatrix at = ZUN::GMatrix::IDENTITY;
        at.SetTranslation(ZUN::GVector3{5.0f, 0.0f, 0.0f});
        camera->SetLocalMatrix(at);
        world->SetCurrentCamera(camera.Get());
        // Both emitters are 20 units from the world's camera, well inside 50, so the direction
        // alone can tell them apart. The entries are given the address of this range, so it has to
        // live as long as they are updated.
        const float range = 50.0f;
        ZUN::CPointEmitter ahead, behind;
        // Switched on by hand so that the later change to off is the work of the camera test and
        // not the state it began in.
        behind.SwitchOn();
        CXR_GraphicsManager graphics;
        graphics.AddEmitterEntry(&ahead, ZUN::GVector3{5.0f, 0.0f, 20.0f}, &range);
        graphics.AddEmitterEntry(&behind, ZUN::GVector3{5.0f, 0.0f, -20.0f}, &range);
        graphics.Update(0.02f, 0.02f);
        EXPECT_TRUE(behind.IsSwitchedOn()) << "no camera at all: only the range counts";

        // No camera is given to the graphics at any point; setting the world is enough for the
        // next update to use its current one.
        graphics.SetWorld(world);
        graphics.Update(0.02f, 0.02f);
        EXPECT_FLOAT_EQ(graphics.GetCameraMatrix().m[3][0], 5.0f) << "the world's camera is copied";
        EXPECT_TRUE(ahead.IsSwitchedOn());
        EXPECT_FALSE(behind.IsSwitchedOn()) << "behind the world's camera";
        graphics.SetWorld(nullptr);
        // The camera is released at the end of this block, so the world drops it first.
        world->SetCurrentCamera(nullptr);
    }
    ZUN::ObjectRef::Release(world);
}

TEST(RaceGraphicsBinding, TheWheelsTakeTheVariantOfTheSurfaceModeAndABikesDiscsAndChainScroll)
{
    // These references keep the objects alive for the whole test, as the items are given plain
    // pointers.
    std::vector<ZUN::TRef<ZUN::CObject3d>> objects;
    auto item = [&](const char* name, std::vector<const char*> tags) {
        auto made = std::make_unique<GCLib::GraphicItem>();
        made->SetName(name);
        for (const char* tag : tags) {
            objects.emplace_back(new ZUN::CObject3d());
            // The id is the object's place in the list plus one, counted across all items. The
            // three wheels get 1 to 3, and the bike wheel's disc, chain and rim get 4, 5 and 6.
            objects.back()->SetId(objects.size());
            made->AddObject(objects.back().Get(), tag);
        }
        return made;
    };
    // Two of the five wheel sets, and a bike wheel with a disc, a chain and a plain rim.
    auto asphalt = item("WheelAsph", {"WHEEL", "WHEEL"});
    auto gravel = item("WheelGrav", {"WHEEL"});
    auto bikeWheel = item("RearWheel", {"BRAKE", "CHAIN", "RIM"});
    GCLib::WheelBehaviour wheels;
    // The behaviours take plain pointers. The items stay owned by the pointers declared above,
    // which are destroyed after the behaviours.
    wheels.AddItem(asphalt.get());
    wheels.AddItem(gravel.get());
    GCLib::BlurWheelBikeBehaviour bike;
    bike.AddItem(bikeWheel.get());
    Tree car;
    car.behaviours = {&wheels, &bike};
    CXR_BaseVehicle vehicle{"NoComponentsForGraphicsTests.xml"};
    CXR_GraphicsManager graphics;

    // The rows depend on their order, as the chosen set outlives the unbinding. Mode 3 picks
    // gravel with one object and 6 leaves it at one; mode 0 picks asphalt with two and 1 leaves it
    // at two. Sorting the rows would change what they prove.
    const struct {
        int mode;
        size_t objects;
    } cases[] = {{3, 1}, {6, 1}, {0, 2}, {1, 2}}; // the cockpit's 6 and a set the car lacks change nothing
    for (const auto& c : cases) {
        CXR_GraphicsManager::SVehicleBinding binding;
        binding.m_iSurfaceMode = c.mode;
        graphics.BindVehicleItems(&car, &vehicle, binding);
        EXPECT_EQ(wheels.GetVariantObjects().size(), c.objects) << c.mode;
        CXR_GraphicsManager::UnbindVehicleItems(&car);
    }

    graphics.BindVehicleItems(&car, &vehicle, CXR_GraphicsManager::SVehicleBinding{});
    // The plain rim adds no scroll. Four bindings have gone before this one, so a count of 2 also
    // shows that each unbinding cleared its own; without that there would be ten.
    ASSERT_EQ(bike.GetUvScrollCount(), 2u) << "the disc and the chain";
    const GCLib::BlurWheelBikeBehaviour::UvScroll& disc = bike.GetUvScroll(0);
    const GCLib::BlurWheelBikeBehaviour::UvScroll& chain = bike.GetUvScroll(1);
    // Objects 0 to 2 are the wheels of the two sets, so 3 is the disc and 4 the chain, in the
    // order their tags were listed.
    EXPECT_EQ(disc.objectId.Get64(), objects[3]->GetId());
    EXPECT_EQ(chain.objectId.Get64(), objects[4]->GetId());
    const float discValues[] = {disc.speedU, disc.speedV, disc.shiftU, disc.shiftV, disc.threshold};
    const float chainValues[] = {chain.speedU, chain.speedV, chain.shiftU, chain.shiftV, chain.threshold};
    // The values are speed U, speed V, shift U, shift V and threshold. The disc has no speed and
    // shifts by -0.25 in V; the chain runs at 0.55 in U and shifts by 0.5 in V. Both share the
    // threshold of 20.
    const float discWanted[] = {0.0f, 0.0f, 0.0f, -0.25f, 20.0f};
    const float chainWanted[] = {0.55f, 0.0f, 0.0f, 0.5f, 20.0f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(discValues[i], discWanted[i]) << i;
        EXPECT_FLOAT_EQ(chainValues[i], chainWanted[i]) << i;
    }
    // The references to the two scrolls are not used past this point, because unbinding empties
    // the list they refer to.
    CXR_GraphicsManager::UnbindVehicleItems(&car);
    EXPECT_EQ(bike.GetUvScrollCount(), 0u) << "the next race adds its own";
}
