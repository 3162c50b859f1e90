// Level-of-detail places by distance: the nearest cars in view take the finer levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/modules/LodSelectionModule.h"
#include "game3d/graphic_component/modules/PhotoModeLodModule.h"
#include "game3d/graphic_component/modules/RaceModuleBinding.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "game3d/graphic_component/modules/tests/ModulesTestSupport.h"
#include "platform/render/LODModel3d.h"

using GraphicModule::LodSelectionModule;

namespace {

// Cars on the camera's axis, each with a four-level model, an input and an active owner.
struct Cars {
    explicit Cars(LodSelectionModule& module) : module(module) {}
    ~Cars()
    {
        // Gives back the reference Add took for each model.
        for (ZUN::CLODModel3d* m : models) ZUN::ObjectRef::Release(m);
    }
    // Returns the car's component; `levels` 0 gives an item without objects.
    moduletest::Component* Add(float z, int computedLevel = 0, bool active = true, int levels = 4)
    {
        auto& car = cars.emplace_back();
        car.active = active;
        car.body.position = ZUN::GVector3{0.0f, 0.0f, z};
        car.component.SetInput(&car.input);
        if (levels > 0) {
            auto* model = new ZUN::CLODModel3d();
            // A reference of the fixture's own, besides whatever the item holds, so that the
            // pointer kept in models stays valid until the destructor.
            ZUN::ObjectRef::AddRef(model);
            // Adding the number of cars so far gives each model a different id.
            model->SetId(ZUN::Hash64("CHASSIS") + uint64_t(cars.size()));
            for (int i = 0; i < levels; ++i) model->AddLODMesh(uint32_t(i), new ZUN::CMesh(nullptr));
            model->SetDistanceLOD(computedLevel);
            car.item.AddObject(model, "LOD");
            models.push_back(model);
        }
        // The module is handed addresses inside the Car, so the Car must not move afterwards.
        module.AddEntry(&car.active, &car.body, &car.component, &car.item);
        return &car.component;
    }
    struct Car {
        bool active = true;
        LodSelectionModule::Body body;
        GCLib::BehaviourInput input;
        moduletest::Component component;
        GCLib::GraphicItem item;
    };
    LodSelectionModule& module;
    // A deque keeps its elements in place when another is added at the end; a vector could move
    // them and leave the module with dangling pointers.
    std::deque<Car> cars;
    std::vector<ZUN::CLODModel3d*> models;
};

// The level is read from the behaviour input, where the module writes it; -1 means that nothing
// was written.
int LevelOf(const moduletest::Component* c) { return c->GetInput()->m_iLodLevel; }

} // namespace

// Thirty cars against ten places at level 1 and fourteen at level 2 fill both groups and leave six
// over, so both borders are tested: between cars 9 and 10, and between cars 23 and 24.
TEST(LodSelectionModule, TheTenNearestInViewGetLevelOneTheNextFourteenTwoTheRestThree)
{
    moduletest::CameraWorld scene;
    LodSelectionModule module;
    EXPECT_FALSE(module.IsReady());
    module.SetWorld(scene.world);
    EXPECT_TRUE(module.IsReady());
    Cars cars(module);
    std::vector<moduletest::Component*> byDistance(30);
    // Added far to near, so the order comes from the sort.
    for (int i = 29; i >= 0; --i) byDistance[size_t(i)] = cars.Add(10.0f + float(i));
    module.Update(0.0f, 0.04f);
    for (int i = 0; i < 30; ++i) {
        const int expected = i < 10 ? 1 : i < 24 ? 2 : 3;
        EXPECT_EQ(LevelOf(byDistance[size_t(i)]), expected) << "car " << i;
    }
    // The pool is rebuilt each frame: the same answer again.
    module.Update(0.0f, 0.04f);
    EXPECT_EQ(LevelOf(byDistance[0]), 1);
    EXPECT_EQ(LevelOf(byDistance[29]), 3);
}

// Covers the entries that get no ordinary place and those whose model has already computed a
// coarser level. The last two cars are both near enough for a level 1 place, so the coarser of
// place and computed level shows: 1 against 3 gives 3, and 1 against 2 gives 2.
TEST(LodSelectionModule, OutOfViewInactiveAndModelLessEntries)
{
    moduletest::CameraWorld scene;
    LodSelectionModule module;
    module.SetWorld(scene.world);
    Cars cars(module);
    moduletest::Component* behind = cars.Add(-20.0f);
    moduletest::Component* inactive = cars.Add(15.0f, 0, false);
    moduletest::Component* noModel = cars.Add(12.0f, 0, true, 0);
    moduletest::Component* coarse = cars.Add(30.0f, 3);
    moduletest::Component* fine = cars.Add(40.0f, 2);
    module.Update(0.0f, 0.04f);
    EXPECT_EQ(LevelOf(behind), 4) << "out of view: the model's level count";
    EXPECT_EQ(LevelOf(inactive), 4);
    // Without a level-of-detail model there is no level to choose, so the input keeps its starting
    // value.
    EXPECT_EQ(LevelOf(noModel), -1);
    EXPECT_EQ(LevelOf(coarse), 3) << "a computed level of 3 stands";
    EXPECT_EQ(LevelOf(fine), 2) << "a level-1 place does not make a computed 2 finer";
}

// The world is never set, so the update must leave the car's input at its starting value. The
// default places, ten at level 1 and fourteen at level 2, can be read even then.
TEST(LodSelectionModule, AnUnboundModuleChangesNothing)
{
    LodSelectionModule module;
    Cars cars(module);
    moduletest::Component* car = cars.Add(10.0f);
    module.Update(0.0f, 0.04f);
    EXPECT_EQ(LevelOf(car), -1);
    EXPECT_EQ(module.GetConfig().lod1Slot, 10);
    EXPECT_EQ(module.GetSlotPool().GetCapacity(2), 14);
}

TEST(LodSelectionModule, TheModelsSwitchDistancesFollowTheZoom)
{
    ZUN::CLODModel3d model;
    for (uint32_t i = 0; i < 3; ++i) model.AddLODMesh(i, new ZUN::CMesh(nullptr));
    // Two switch distances separate three meshes: below 20 is level 0, from there to 50 level 1,
    // and beyond that level 2.
    model.SetLODDistances({20.0f, 50.0f});
    EXPECT_EQ(model.GetLODLevelBySquareDistance(19.0f * 19.0f, 1.0f), 0);
    EXPECT_EQ(model.GetLODLevelBySquareDistance(30.0f * 30.0f, 1.0f), 1);
    // With a zoom of 2 a car at 30 counts as if it were at 15, inside the first distance, so the
    // finest mesh is used. Without zoom the same distance gave level 1.
    EXPECT_EQ(model.GetLODLevelBySquareDistance(30.0f * 30.0f, 2.0f), 0);
    EXPECT_EQ(model.GetLODLevelBySquareDistance(500.0f * 500.0f, 1.0f), 2);
}

// Calls the camera callback directly, without a camera manager. The order matters: the unnamed
// camera comes while full detail is forced, which shows that it does not restore automatic detail,
// and only then does another named camera do so.
TEST(PhotoModeLodModule, ThePhotoModeCameraForcesFullDetailOtherNamedCamerasRestoreIt)
{
    moduletest::CameraWorld scene;
    GraphicModule::PhotoModeLodModule module;
    EXPECT_FALSE(module.IsReady());
    module.SetWorld(scene.world);
    EXPECT_TRUE(module.IsReady());
    EXPECT_TRUE(scene.world->IsAutomaticDetail());
    module.OnCameraNamed(ZUN::CObjectId("PhotoModeCamera"));
    EXPECT_FALSE(scene.world->IsAutomaticDetail());
    module.OnCameraNamed(ZUN::CObjectId()); // unnamed: nothing changes
    EXPECT_FALSE(scene.world->IsAutomaticDetail());
    module.OnCameraNamed(ZUN::CObjectId("Bumper"));
    EXPECT_TRUE(scene.world->IsAutomaticDetail());
}

namespace {

// A race car: its chassis in front of the camera, its graphic component with a plain item
// first and its four-level body model in the second item.
struct RaceCar {
    explicit RaceCar(float z)
    {
        // The module takes a race car's place from this physics reference, so the tests move a car
        // by writing here.
        physics.m_oReference.m_vPos = ZUN::GVector3{0.0f, 0.0f, z};
        vehicle.SetPhysicsComponent(&physics);
        component.SetInput(&input);
        model = new ZUN::CLODModel3d();
        ZUN::ObjectRef::AddRef(model);
        for (int i = 0; i < 4; ++i) model->AddLODMesh(uint32_t(i), new ZUN::CMesh(nullptr));
        model->SetDistanceLOD(0);
        body.AddObject(model, "LOD");
        // The plain item comes first, so a binding that simply took the first item would miss the
        // model.
        component.items = {&plain, &body};
        vehicle.SetGraphicComponent(&component);
    }
    ~RaceCar()
    {
        // The vehicle points at members of this struct, so it is detached before any of them is
        // destroyed.
        vehicle.SetGraphicComponent(nullptr);
        vehicle.SetPhysicsComponent(nullptr);
        ZUN::ObjectRef::Release(model);
    }
    CXR_PhysicsComponent physics;
    GCLib::BehaviourInput input;
    GCLib::GraphicItem plain, body;
    moduletest::Component component;
    ZUN::CLODModel3d* model = nullptr;
    CXR_BaseVehicle vehicle{nullptr};
};

} // namespace

// Goes through the same binding call as the race set-up, not through AddEntry, and then follows
// one set of cars through overtaking, a retirement and a new race.
TEST(LodSelectionModule, TheRaceBindsEveryCarWithAGraphicComponentAndFollowsTheirChassis)
{
    moduletest::CameraWorld scene;
    CXR_GraphicsManager graphics;
    auto* module = MemNew<LodSelectionModule>();
    graphics.GetModules().Append(module); // the graphics delete it
    // The cars outlive the graphics' binding of them.
    std::deque<RaceCar> cars;
    // The cars stand at 10 to 21 in order, so the first ten take the level 1 places and the last
    // two fall to level 2.
    for (int i = 0; i < 12; ++i) cars.emplace_back(10.0f + float(i));
    CXR_BaseVehicle bare(nullptr); // no graphic component: not an entry
    std::vector<CXR_BaseVehicle*> race;
    for (RaceCar& car : cars) race.push_back(&car.vehicle);
    race.push_back(&bare);
    GraphicModule::BindLodSelection(graphics, scene.world, race);
    EXPECT_TRUE(module->IsReady());
    ASSERT_EQ(module->GetEntries().size(), 12u);
    EXPECT_EQ(module->GetEntries()[0].item, &cars[0].body) << "the item holding the level-of-detail model";
    // The refused second entry matters for the places: a car entered twice would use up two of
    // them.
    EXPECT_FALSE(module->AddVehicle(&cars[0].vehicle)) << "a car joins once";

    module->Update(0.0f, 0.04f);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(cars[size_t(i)].input.m_iLodLevel, i < 10 ? 1 : 2) << "car " << i;
    // The far cars overtake the near ones: the levels follow the chassis.
    for (int i = 0; i < 12; ++i) cars[size_t(i)].physics.m_oReference.m_vPos.z = 30.0f - float(i);
    module->Update(0.0f, 0.04f);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(cars[size_t(i)].input.m_iLodLevel, i < 2 ? 2 : 1) << "car " << i;
    // A car out of the race takes no place.
    cars[11].vehicle.ActiveFlag = false;
    module->Update(0.0f, 0.04f);
    EXPECT_EQ(cars[11].input.m_iLodLevel, 4) << "inactive: the model's level count";
    EXPECT_EQ(cars[1].input.m_iLodLevel, 1) << "its place goes to the next nearest";

    // Bound again for the next race: the last race's cars leave.
    GraphicModule::BindLodSelection(graphics, scene.world, {&cars[0].vehicle});
    EXPECT_EQ(module->GetEntries().size(), 1u);
}
