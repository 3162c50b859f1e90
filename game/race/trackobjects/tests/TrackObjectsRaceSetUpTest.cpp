// The race making its track objects as the construction's set-up step does: the sample car on
// the sample stage's ground, grid and racing line, the stage's placed objects in the race's
// world (cones across the road and two tape poles on either side of it), the game data's cloth
// kinds loaded. The set-up step hands the world's collidable objects to the collidable-object
// manager of the race's physics, whose cloth hangs the tape across the road; the player's car
// drives up the stage, knocks a cone and runs through the tape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TrackObjectsTestSupport.h"
#include "game/input/InputPeripheral.h"
#include "game/race/animators/ClothManager.h"
#include "game/race/animators/ClothProperties.h"
#include "game/race/animators/GrassManager.h"
#include "game/race/trackobjects/CollidableObjectsProcessor.h"
#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/SampledSplineBuilder.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayManager.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/RaceData.h"
#include "libs/gamelib/SetupStep.h"
#include "libs/gamelib/UpdateScheduler.h"
#include "libs/gamelib/VehiclePredictor.h"
#include "libs/gamelib/tests/DrivingWorldSetup.h"
#include "libs/gamelib/tests/RaceTestSupport.h"
#include "libs/gamelib/tests/SampleInstallation.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Registry.h"
#include "libs/network/base/BitStream.h"
#include "libs/zunutils/SceneFile.h"
#include "platform/engine/Hash.h"
#include "platform/engine/InputManager.h"
#include "platform/render/Archive.h"
#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"
#include "platform/render/World.h"

namespace {

using PhysicsAnimators::ClothInstance;
using PhysicsAnimators::ClothManager;
using RaceTest::ReadStageSource;

constexpr int kCones = 5;
constexpr const char* kConeIds[kCones] = {"TrafficCone1", "TrafficCone2", "TrafficCone3", "TrafficCone4",
                                          "TrafficCone5"};

// The stage climbs 2 m per 100 m along +z.
float StageHeightAt(float z) { return 0.02f * z; }

class TrackObjectsRaceSetUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_files.Open());
        std::string error;
        ASSERT_TRUE(PhysicsAnimators::LoadClothDictionary("Data/Physics/ClothSettings.xml", &error)) << error;
        RaceTest::SetUpDrivingWorld(ReadStageSource("TestStage.adj.mesh"), ground);
        if (HasFatalFailure()) return;
        ZUN::TString lineError;
        CollisionLib::SampledSplineBuilder line;
        ASSERT_TRUE(line.ParseCsv(ReadStageSource("TestStage.buf.csv"), lineError)) << lineError;

        // What the loading step makes: the race of the stage's scene file with its surface,
        // markers and racing line, and the race's world.
        ASSERT_TRUE(scene.Load("Data\\Tracks\\TestStage\\TestStage.scn")) << scene.GetLastError();
        RaceTest::FillSettings(settings, 1);
        CVehicleCfg* p = settings.Partecipant[0];
        p->Vehicle = ZUN::CObjectId("TestCar");
        p->RealismSettings.bAutoTransmission = true;
        p->RealismSettings.eTractionControl = Physics::EXR_TRACTION_CTRL_FULL;
        race.SetComponentsFile(nullptr);
        ASSERT_TRUE(race.Init(&settings));
        race.SetTrackSurface(&ground);
        race.SetSceneFile(&scene);
        ASSERT_TRUE(race.LoadMarkers()) << race.GetLoadReport();
        ASSERT_TRUE(line.Build(race.GetVehicleManager()->GetPlayManager()->EditTrackSpline(0), false, &ground,
                               lineError))
            << lineError;
        world = static_cast<ZUN::CGameWorld*>(
            ZUN::TRegistry<ZUN::CWorld, uint32_t>::GetInstance()->Create(ZUN::CGameWorld::kClassId));
        ASSERT_NE(world, nullptr);
        race.SetGameWorld(world);

        PlaceObjects();
        if (HasFatalFailure()) return;

        data.m_pRace = &race;
        data.m_pWorld = world;
        data.m_pSceneFile = &scene;
        ASSERT_TRUE(step.Run(&data));
        data.m_pRace = nullptr;
        data.m_pWorld = nullptr;
        data.m_pSceneFile = nullptr;
        ASSERT_FALSE(data.IsFailed()) << data.m_report;

        car = race.GetVehicleManager()->GetVehicle(0)->GetPhysicsComponent();
        ASSERT_NE(car, nullptr);
        ASSERT_TRUE(input.LoadActionMaps("map GameActionMap pad 0\nMODE0_ACCELERATE axis RT +\n"));
        input.SetPadConnected(0, true);
        pad.SetControlMode(0);
        pad.SetActionMapIndex(input.FindActionMap("GameActionMap", 0));
        pad.DestroyFilter();
        race.SetInputPeripheral(0, &pad);
        race.BeginRace();
        simulation = race.GetVehicleManager()->GetPhysicsSimulation();
    }
    // The stage's placed objects, as its geometry brings them into the race's world.
    // Wherever the car starts across the road, it meets one of the cones.
    virtual void PlaceObjects()
    {
        for (int i = 0; i < kCones; ++i)
            Place(kConeIds[i], {-3.0f + 1.5f * float(i), 0.0f, 40.0f}, {0.4f, 1.0f, 0.4f}).Number("PhyMass", 5.0f);
        Place("TapePoleLeft", {-4.5f, 0.0f, 50.0f}, {0.2f, 1.0f, 0.2f}).Text("PhyClothType", "Strip1").Number("PhyMass", 20.0f);
        Place("TapePoleRight", {3.5f, 0.0f, 50.0f}, {0.2f, 1.0f, 0.2f}).Text("PhyClothType", "Strip1").Number("PhyMass", 20.0f);
        // An object the stage does not mark collidable stays graphics only.
        Place("Bush", {8.0f, 0.0f, 30.0f}, {1.0f, 1.0f, 1.0f}, false);
    }
    void TearDown() override
    {
        race.Release();
        PhysicsAnimators::SetClothDictionary(nullptr);
        m_files.Close();
    }

    // An engine object of the stage: a box mesh of the size given standing on the ground at
    // `at`, marked collidable unless told otherwise.
    struct Keys {
        ZUN::CObject3d* object;
        Keys& Text(const char* name, const char* value)
        {
            object->SetProperty(name, ZUN::GVariant::FromText(value));
            return *this;
        }
        Keys& Number(const char* name, float value)
        {
            object->SetProperty(name, ZUN::GVariant::FromFloat(value));
            return *this;
        }
    };
    Keys Place(const char* id, const ZUN::GVector3& at, const ZUN::GVector3& size, bool collidable = true)
    {
        auto* object = new ZUN::CObject3d();
        object->SetId(ZUN::CObjectId(id).Get64());
        object->SetUniqueId(uint32_t(world->GetObjectManager().GetSize() + 1));
        // Its collision shape: a child of its own whose mesh gives the box.
        auto* shape = new ZUN::CObject3d();
        shape->SetId(ZUN::Hash64("COLLISIONSHAPE"));
        auto* mesh = new ZUN::CMesh();
        mesh->SetLocalBoundingBoxSingleInstance({size * -0.5f, size * 0.5f});
        shape->AddMesh(mesh);
        object->AddChild(shape);
        ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
        m.SetTranslation({at.x, StageHeightAt(at.z) + 0.5f * size.y, at.z});
        object->SetLocalMatrix(m);
        if (collidable) object->SetProperty("CollidableObject", ZUN::GVariant::FromBool(true));
        world->GetObjectManager().Add(object);
        return Keys{object};
    }
    // One race step, then the frame's hand-over of the moved objects to their scene copies.
    void Step()
    {
        race.FixedStep();
        race.StepVehiclesPhysics(GetRaceCycleLength());
        race.StepRaceClock();
        simulation->GetCollidableObjectManager()->SyncGraphics();
    }
    std::vector<ClothInstance*> Cloths() const
    {
        std::vector<ClothInstance*> out;
        auto* cloth = static_cast<ClothManager*>(simulation->GetClothAnimator());
        for (size_t i = 0; i < cloth->GetInstanceCount(); ++i)
            if (cloth->GetInstance(i).active) out.push_back(&cloth->GetInstance(i));
        return out;
    }
    const PoolSlot* SlotOf(const char* id) const
    {
        CollidableObjectManager* objects = simulation->GetCollidableObjectManager();
        for (size_t p = 0; p < objects->GetProcessorCount(); ++p) {
            CollidableObjectsProcessor* processor = objects->GetProcessor(p);
            for (size_t i = 0; i < processor->GetPoolSlotCount(); ++i) {
                const PoolSlot& slot = processor->GetPoolSlot(i);
                if (slot.object.Get() && slot.object->GetObjectIdHash() == ZUN::CObjectId(id).Get64()) return &slot;
            }
        }
        return nullptr;
    }
    ZUN::GVector3 Position(const char* id) const
    {
        const PoolSlot* slot = SlotOf(id);
        const ZUN::GMatrix& m = slot->object->GetMatrix();
        return {m.m[3][0], m.m[3][1], m.m[3][2]};
    }

    CXR_AdjMap ground;
    SceneFile scene;
    CAbsRaceSettings settings;
    CRace& race = *MemNew<CRace>();
    ZUN::CGameWorld* world = nullptr; // the race holds it
    RaceConstruction::RaceData data;
    QEL_SetupStep step;
    CXR_PhysicsComponent* car = nullptr;
    ZUN::CInputManager input;
    InputPeripheral pad;
    PhysicsSimulation* simulation = nullptr;

private:
    RaceTest::SampleInstallation m_files;
};

TEST_F(TrackObjectsRaceSetUp, TheSetUpStepMakesTheStagesObjectsAndTheirClothAroundThePlayersCar)
{
    CollidableObjectManager* objects = simulation->GetCollidableObjectManager();
    ASSERT_NE(objects, nullptr);
    EXPECT_STREQ(objects->GetConfigurationError(), "");
    EXPECT_EQ(objects->GetFollowedVehicle(), car) << "the player's car is followed";
    EXPECT_EQ(objects->GetFollower().GetSpline(), race.GetVehicleManager()->GetPlayManager()->GetTrackSpline(0))
        << "along the race's racing line";
    // The collidable objects got entries and bodies near the grid; the bush none.
    EXPECT_EQ(world->GetCollidableObjects().GetCount(), size_t(kCones + 2));
    std::vector<const char*> ids(kConeIds, kConeIds + kCones);
    ids.push_back("TapePoleLeft");
    ids.push_back("TapePoleRight");
    for (const char* id : ids) {
        EXPECT_NE(objects->GetPropertyMap().Find(ZUN::CObjectId(id).Get64()), nullptr) << id;
        const PoolSlot* slot = SlotOf(id);
        ASSERT_NE(slot, nullptr) << id;
        EXPECT_NE(slot->body, nullptr) << id;
    }
    EXPECT_EQ(objects->GetPropertyMap().Find(ZUN::CObjectId("Bush").Get64()), nullptr);
    // The car bends the stage's bushes: its grass manager hears its body from the start.
    const PhysicsAnimators::GrassManager* grass = race.GetVehicleManager()->GetVehicle(0)->GetGrassManager();
    ASSERT_NE(grass, nullptr);
    EXPECT_TRUE(grass->IsSubscribed());

    // The cloth heard the two poles: one tape between them, settled and waiting.
    const std::vector<ClothInstance*> cloths = Cloths();
    ASSERT_EQ(cloths.size(), 1u);
    EXPECT_EQ(cloths[0]->kind, PhysicsAnimators::ClothDictionary::kTape);
    EXPECT_TRUE((cloths[0]->poleA == SlotOf("TapePoleLeft") && cloths[0]->poleB == SlotOf("TapePoleRight")) ||
                (cloths[0]->poleA == SlotOf("TapePoleRight") && cloths[0]->poleB == SlotOf("TapePoleLeft")));
    EXPECT_FALSE(cloths[0]->simulating);
    // Replay frames carry every cloth instance of the race.
    NET::BitStream frame;
    simulation->WriteClothInstances(frame);
    EXPECT_EQ(frame.GetBitLength(), 16u + uint32_t(ClothManager::kInstanceCount));

    // A second scene is refused: the race made its objects once.
    EXPECT_FALSE(race.LoadCollidableObjects());
    EXPECT_EQ(simulation->GetCollidableObjectManager(), objects);
}

TEST_F(TrackObjectsRaceSetUp, ThePlayersCarKnocksAConeAndRunsThroughTheTapeWhichMoves)
{
    const std::vector<ClothInstance*> cloths = Cloths();
    ASSERT_EQ(cloths.size(), 1u);
    ClothInstance& tape = *cloths[0];
    ZUN::GVector3 cones[kCones];
    for (int i = 0; i < kCones; ++i) cones[i] = Position(kConeIds[i]);
    const ZUN::GVector3 middle = tape.Position(0, tape.columns / 2);

    input.SetAxis(0, "RT", 1.0f);
    bool touched = false;
    for (int s = 0; s < 400 && !(touched && car->m_oReference.m_vPos.z > 60.0f); ++s) {
        Step();
        touched = touched || tape.simulating;
    }
    EXPECT_GT(car->m_oReference.m_vPos.z, 50.0f) << "the car drove past the tape";
    int flown = 0;
    for (int i = 0; i < kCones; ++i) flown += (Position(kConeIds[i]) - cones[i]).Length() > 1.0f ? 1 : 0;
    EXPECT_GE(flown, 1) << "a cone flew";
    EXPECT_TRUE(touched) << "the car came within reach of the tape";
    EXPECT_TRUE(tape.IsTorn() || (tape.Position(0, tape.columns / 2) - middle).Length() > 0.05f)
        << "the tape was pushed or torn";
}

// The same race with its placed objects from the stage's archive as the loading step hands
// it over: the archive's world becomes the race world's source, whose objects the race
// world takes in. The cones name their meshes, their collision shapes are child objects
// with a box mesh, their masses are numbers.
class TrackObjectsFromArchive : public TrackObjectsRaceSetUp {
protected:
    static constexpr int kArchiveCones = 3;
    void PlaceObjects() override
    {
        ZUN::Archive::Contents stage;
        stage.materials.push_back({"Road", -1});
        stage.meshes.push_back({"Cone", 0, true, ZUN::GBox{{-0.2f, -0.5f, -0.2f}, {0.2f, 0.5f, 0.2f}}});
        for (int i = 0; i < kArchiveCones; ++i) {
            ZUN::Archive::ObjectRecord cone;
            cone.name = kConeIds[i];
            cone.matrix = ZUN::GMatrix::IDENTITY;
            // Across the car's path up the middle of the road, a metre apart.
            const float x = -1.0f + float(i), z = 40.0f;
            cone.matrix.SetTranslation({x, StageHeightAt(z) + 0.5f, z});
            cone.meshes = {0};
            cone.properties.push_back({"CollidableObject", "A"});
            cone.properties.push_back({"PhyMass", "", ZUN::Archive::kValueNumber, 5.0f});
            ZUN::Archive::ObjectRecord shape;
            shape.name = "COLLISIONSHAPE";
            shape.parent = int32_t(stage.objects.size());
            shape.matrix = ZUN::GMatrix::IDENTITY;
            shape.meshes = {0};
            stage.objects.push_back(cone);
            stage.objects.push_back(shape);
        }
        const std::vector<uint8_t> bytes = ZUN::Archive::Write(stage);
        ZUN::Archive::Contents read;
        std::string error;
        ASSERT_TRUE(ZUN::Archive::Parse(bytes.data(), bytes.size(), read, &error)) << error;
        ZUN::CWorld* track = ZUN::Archive::BuildWorld(read, ZUN::Archive::kFileWorldClassId);
        ASSERT_NE(track, nullptr);
        world->SetSourceWorld(track);
        ZUN::ObjectRef::Release(track);
    }
};

TEST_F(TrackObjectsFromArchive, TheArchivedConesBecomeMovableTrackObjectsTheCarKnocks)
{
    CollidableObjectManager* objects = simulation->GetCollidableObjectManager();
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(world->GetCollidableObjects().GetCount(), size_t(kArchiveCones)) << "the shapes are not objects";
    ZUN::GVector3 cones[kArchiveCones];
    for (int i = 0; i < kArchiveCones; ++i) {
        const Physics::ObjectProperties* p = objects->GetPropertyMap().Find(ZUN::CObjectId(kConeIds[i]).Get64());
        ASSERT_NE(p, nullptr) << kConeIds[i];
        EXPECT_EQ(p->mass, 5.0f) << "the archive's number is the mass";
        EXPECT_NE(p->collisionBehaviourType & CollidableObjectManager::kBehaviourDynamic, 0) << kConeIds[i];
        const PoolSlot* slot = SlotOf(kConeIds[i]);
        ASSERT_NE(slot, nullptr) << kConeIds[i];
        ASSERT_NE(slot->body, nullptr) << kConeIds[i];
        cones[i] = Position(kConeIds[i]);
        EXPECT_NEAR(cones[i].z, 40.0f, 0.01f);
    }
    // The collision shape's box mesh gave the body its size: the cone's box, not the mesh-less
    // point a plain object would have.
    ZUN::GBox box;
    ASSERT_TRUE(SlotOf(kConeIds[1])->object->GetBoundingBox(&box));
    EXPECT_NEAR(box.max.x - box.min.x, 0.4f, 1e-4f);
    EXPECT_NEAR(box.max.y - box.min.y, 1.0f, 1e-4f);

    input.SetAxis(0, "RT", 1.0f);
    for (int s = 0; s < 400 && car->m_oReference.m_vPos.z < 60.0f; ++s) Step();
    EXPECT_GT(car->m_oReference.m_vPos.z, 60.0f) << "the car drove past the cones";
    int flown = 0;
    for (int i = 0; i < kArchiveCones; ++i) flown += (Position(kConeIds[i]) - cones[i]).Length() > 1.0f ? 1 : 0;
    EXPECT_GE(flown, 1) << "the car knocked a cone";
}

} // namespace

namespace {

const PoolSlot* SlotIn(const CollidableObjectManager& objects, const char* id)
{
    for (size_t p = 0; p < objects.GetProcessorCount(); ++p) {
        CollidableObjectsProcessor* processor = objects.GetProcessor(p);
        for (size_t i = 0; i < processor->GetPoolSlotCount(); ++i) {
            const PoolSlot& slot = processor->GetPoolSlot(i);
            if (slot.object.Get() && slot.object->GetObjectIdHash() == ZUN::CObjectId(id).Get64()) return &slot;
        }
    }
    return nullptr;
}

// The stage with a wall beside the road as well: an object without mass.
class TrackObjectsWithWall : public TrackObjectsRaceSetUp {
protected:
    void PlaceObjects() override
    {
        TrackObjectsRaceSetUp::PlaceObjects();
        Place("RoadWall", {-6.0f, 0.0f, 45.0f}, {0.5f, 1.5f, 6.0f}).Number("PhyMass", 0.0f);
    }
};

} // namespace

TEST_F(TrackObjectsWithWall, ThePredictionsCarMeetsTheStagesStaticObjectsInItsOwnWorldOnly)
{
    std::vector<CDeformableCollidableObj3d*> placed;
    race.CollectCollidableScene(placed);
    ASSERT_EQ(placed.size(), size_t(kCones + 3));
    CollidableObjectScene scene;
    scene.objects = placed.data();
    scene.objectCount = placed.size();
    const CXR_SampledSpline* spline = race.GetVehicleManager()->GetPlayManager()->GetTrackSpline(0);

    VehiclePredictor predictor;
    EXPECT_FALSE(predictor.LoadCollidableObjects(spline, scene)) << "no private car yet";
    std::string why;
    ASSERT_TRUE(predictor.Create(*car, 0.04f, &why)) << why;
    ASSERT_TRUE(predictor.LoadCollidableObjects(spline, scene));
    EXPECT_FALSE(predictor.LoadCollidableObjects(spline, scene)) << "once per private car";

    CollidableObjectManager* raceObjects = simulation->GetCollidableObjectManager();
    const CollidableObjectManager* own = predictor.GetSimulation()->GetCollidableObjectManager();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own, raceObjects);
    EXPECT_EQ(own->GetFollowedVehicle(), predictor.GetCar()) << "the copy is followed, not the real car";
    std::vector<const char*> ids(kConeIds, kConeIds + kCones);
    ids.push_back("TapePoleLeft");
    ids.push_back("TapePoleRight");
    ids.push_back("RoadWall");
    int statics = 0;
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        const Physics::ObjectProperties* entry = raceObjects->GetPropertyMap().Find(ZUN::CObjectId(id).Get64());
        ASSERT_NE(entry, nullptr);
        const bool isStatic = entry->mass == 0.0f;
        statics += isStatic;
        const PoolSlot* slot = SlotIn(*own, id);
        EXPECT_EQ(slot != nullptr && slot->body != nullptr, isStatic) << "only the massless objects";
        // The race's own objects keep their bodies in the race's world.
        const PoolSlot* raceSlot = SlotOf(id);
        ASSERT_NE(raceSlot, nullptr);
        EXPECT_NE(raceSlot->body, nullptr);
        if (slot && slot->body) EXPECT_NE(slot->body, raceSlot->body);
    }
    EXPECT_GT(statics, 0) << "the stage has static objects to meet";
    EXPECT_LT(statics, int(ids.size())) << "and movable ones the copy ignores";
}
