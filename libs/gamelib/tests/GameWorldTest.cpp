// The race's world on the recording device: nothing before its activation, clean targets
// over its first frames, the cockpit view, the capsule occluder, the device setting its
// world data holds off, its render functions, and the particles' depth order.
#include <gtest/gtest.h>

#include "libs/xmllib/XmlMng.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <set>
#include <cmath>
#include <limits>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "libs/gamelib/LoadingStep.h"
#include "libs/gamelib/RaceData.h"
#include "libs/zunutils/SceneFile.h"
#include <cstring>
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/gamelib/SoundInputBuilder.h"
#include "libs/gamelib/ThreadWorldData.h"
#include "libs/gamelib/WorldRenderFunctions.h"
#include "libs/gamelib/tests/EngineWorldTestSupport.h"
#include "libs/genericlib/Memory.h"
#include "libs/renderlib/scene/DropManager.h"
#include "libs/renderlib/scene/PlanarEnvMapScene.h"
#include "libs/renderlib/scene/PrivateRenderTargetManager.h"
#include "libs/renderlib/scene/WorldScene.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/sections/SpecialRenderSection.h"
#include "libs/renderlib/sections/WaterInteractionRenderSection.h"
#include "libs/renderlib/settings/SceneEnvSettings.h"
#include "platform/engine/Object.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/Hash.h"
#include "platform/render/Effect.h"
#include "platform/render/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"
#include "platform/render/WorldManager.h"

namespace GameWorldTest {

using ZUN::CGameWorld;

// A render-target set whose first target can be lost.
class Targets : public RenderLib::PrivateRenderTargetManager {
public:
    ZUN::ITexture* GetTarget(uint32_t id) const override
    {
        return id == 1 && firstLost ? nullptr : PrivateRenderTargetManager::GetTarget(id);
    }
    // A viewport the test lays out (its width 0: the set's own).
    const ZUN::SViewport& GetViewport() const override
    {
        return laid.Width ? laid : PrivateRenderTargetManager::GetViewport();
    }
    bool firstLost = false;
    ZUN::SViewport laid{};
};

class RaceWorld : public ::testing::Test, protected GameWorldTest::EngineWorld<Targets> {
protected:
    void SetUp() override { ASSERT_TRUE(OpenWorld(true)); }
    void TearDown() override { CloseWorld(); }
    ZUN::CRenderDevice& Device() { return *engine.GetRenderDevice(); }
    // The targets the frame cleared, by serial.
    std::set<uint32_t> Cleared()
    {
        std::set<uint32_t> out;
        for (const ZUN::RenderEvent& e : Device().GetEvents())
            if (e.kind == ZUN::RenderEventKind::kClear)
                for (uint32_t i = 0; i < e.count; ++i) out.insert(e.targets[i]);
        return out;
    }
    uint32_t Serial(uint32_t id) { return targets.GetTarget(id)->GetSerial(); }

};

TEST_F(RaceWorld, TheFirstThreeFramesAfterActivationClearTheSharedTargets)
{
    EXPECT_EQ(world->GetClassId(), 0xF388812Bu);
    world->SetupRaceScenes();
    const std::set<uint32_t> warm = {Serial(19), Serial(20), Serial(1), Serial(2)};
    Frame();
    for (uint32_t s : warm) EXPECT_EQ(Cleared().count(s), 0u) << "nothing before the activation";
    world->ActivateForRace();
    for (int f = 1; f <= 4; ++f) {
        Frame();
        const std::set<uint32_t> cleared = Cleared();
        for (uint32_t s : warm) EXPECT_EQ(cleared.count(s), f <= 3 ? 1u : 0u) << "frame " << f << " target " << s;
    }
    // A new activation starts a new warm-up.
    world->Deactivate();
    Frame();
    EXPECT_TRUE(Cleared().empty());
    world->ActivateForRace();
    Frame();
    EXPECT_EQ(Cleared().count(Serial(19)), 1u);
}

// Each frame starts from the stage's sky colour, red, green and blue as the settings give them,
// opaque, on the target the world starts in.
TEST_F(RaceWorld, EachFrameClearsItsTargetToTheSkysColourChannelForChannel)
{
    // The world owns its settings record.
    auto* env = static_cast<RenderLib::SceneEnvSettings*>(RenderLib::SceneEnvSettings::GetMetaClass()->GetInstancer()->Create());
    ASSERT_NE(env, nullptr);
    env->m_sSky.BackgroundColorViewport = ZUN::GColor::FromARGB(0x1096B0CCu); // red 150, green 176, blue 204
    world->SetSceneEnvSettings(env);
    world->SetupRaceScenes();
    world->ActivateForRace();
    Frame();
    const ZUN::RenderEvent* first = nullptr;
    for (const ZUN::RenderEvent& e : Device().GetEvents())
        if (e.kind == ZUN::RenderEventKind::kClear && !first) first = &e;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->colour.ToARGB(), 0xFF96B0CCu);
    world->SetSceneEnvSettings(nullptr);
}

// Counts the race's world-ready notifications.
class WorldReadyCount : public RaceLifeCycleEventsObserver {
public:
    void OnCountdownStarted() override {}
    void OnRaceBegin() override {}
    void OnRaceStep() override {}
    void OnRaceFrame() override {}
    void OnRaceFinished() override {}
    void OnRaceRestart() override {}
    void OnWorldReady() override { ++ready; }
    int ready = 0;
    SubscriberHelper<RaceLifeCycleEventsObserver> link{this};
};

TEST_F(RaceWorld, ARaceReadiesItsWorldOnceAndItsEndStopsItAndTakesItsSyncsBack)
{
    WorldReadyCount heard;
    {
        CRace race;
        heard.link.SetPublisher(race.GetLifeCycleEventsPublisher());
        race.PrepareWorld();
        EXPECT_EQ(heard.ready, 0) << "a race without a world has nothing to ready";

        race.SetGameWorld(world);
        const size_t running = engine.GetThreadManager()->GetSyncCount();
        race.PrepareWorld();
        EXPECT_TRUE(world->IsActive());
        EXPECT_TRUE(world->m_bWorldReady);
        ASSERT_NE(world->GetThreadWorldData(), nullptr) << "its race scenes are set up first";
        EXPECT_EQ(world->GetPendingThreadSyncCount(), 0u);
        // Its world data runs in the engine, beside the ring of each 3D overprint renderer.
        EXPECT_EQ(engine.GetThreadManager()->GetSyncCount(), running + 2 + Overprint3DContainer::kPageManagerCount)
            << "its world data and its thread camera run in the engine";
        EXPECT_EQ(heard.ready, 1);

        // Once per race: a world already marked ready is left as it is.
        world->Deactivate();
        race.PrepareWorld();
        EXPECT_FALSE(world->IsActive());
        EXPECT_EQ(heard.ready, 1);
        world->ActivateForRace();
        Frame();
    }
    EXPECT_FALSE(world->IsActive()) << "the race's end stops its world";
    EXPECT_EQ(world->GetThreadWorldData(), nullptr) << "and takes its syncs back from the engine";
}

// The thread camera, made with the race's scenes: the world's camera stands on its targets'
// viewport at once and takes it again at each synchronisation point (targets laid out anew
// reach the camera at the next frame); once the world takes its syncs back, the camera keeps
// what it took last.
TEST_F(RaceWorld, TheWorldsCameraTakesItsTargetsViewportAtEachSynchronisation)
{
    targets.laid.Y = 90;
    targets.laid.Width = 1280;
    targets.laid.Height = 540;
    targets.laid.MaxZ = 1.0f;
    world->SetupRaceScenes();
    CThreadCamera* thread = world->GetThreadCamera();
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(thread->IsLinked());
    ZUN::CCamera* seen = world->GetCurrentCamera();
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->GetViewport().Y, 90u) << "at once";
    EXPECT_EQ(seen->GetViewport().Height, 540u);
    world->ActivateForRace();
    targets.laid.Y = 0;
    targets.laid.Height = 720;
    Frame();
    EXPECT_EQ(seen->GetViewport().Y, 0u) << "at the synchronisation";
    EXPECT_EQ(seen->GetViewport().Height, 720u);
    EXPECT_GE(thread->GetTakes(), 2u);
    world->RemoveThreadSyncs();
    EXPECT_EQ(world->GetThreadCamera(), nullptr);
    targets.laid.Height = 360;
    Frame();
    EXPECT_EQ(seen->GetViewport().Height, 720u) << "no longer kept once the world took its syncs back";
}

// The stage's mobile sounds as a sound side holds them: each by the hash of its object's
// name, where it was last placed and whether it is claimed.
class MobileSounds : public RaceConstruction::SoundInputBuilder {
public:
    struct Sound {
        uint64_t object;
        bool claimed = false;
        ZUN::GVector3 at{0.0f, 0.0f, 0.0f};
        int placed = 0;
    };
    std::vector<Sound> sounds;
    ISoundInputProvider* Create(CXR_BaseVehicle*) override { return nullptr; }
    int ClaimObjectSound(uint64_t object) override
    {
        for (size_t i = 0; i < sounds.size(); ++i)
            if (sounds[i].object == object && !sounds[i].claimed) {
                sounds[i].claimed = true;
                return int(i);
            }
        return -1;
    }
    void PlaceObjectSound(int i, const ZUN::GVector3& at) override
    {
        sounds[size_t(i)].at = at;
        ++sounds[size_t(i)].placed;
    }
    void FreeObjectSound(int i) override { sounds[size_t(i)].claimed = false; }
};

TEST_F(RaceWorld, EachAnimatedObjectTakesTheSoundOfItsNameWhichFollowsItsCentre)
{
    MobileSounds side;
    side.sounds = {{ZUN::Hash64("Heli")}, {ZUN::Hash64("Heli")}, {ZUN::Hash64("Crane")}};
    RaceConstruction::SoundInputBuilder* before = RaceConstruction::SoundInputBuilder::GetInstalled();
    RaceConstruction::SoundInputBuilder::Install(&side);
    // Two animators: one moves a helicopter (meshes, a box) and an empty marker (no meshes),
    // the other the same helicopter and a crane (meshes, no box) that no sound is named after.
    auto object = [](const char* name, bool mesh, bool box) {
        auto* o = new ZUN::CObject3d();
        o->SetId(ZUN::Hash64(name));
        if (mesh) o->AddMesh(new ZUN::CMesh());
        if (box) o->SetBoundingBox({{-1.0f, 0.0f, -2.0f}, {1.0f, 2.0f, 2.0f}});
        return o;
    };
    ZUN::CObject3d* heli = object("Heli", true, true);
    ZUN::CObject3d* marker = object("Marker", false, false);
    ZUN::CObject3d* crane = object("Craned", true, false);
    for (ZUN::CObject3d* o : {heli, marker, crane}) world->GetObjectManager().Add(o);
    auto* first = new ZUN::CAnimator();
    first->AddTarget(heli);
    first->AddTarget(marker);
    auto* second = new ZUN::CAnimator();
    second->AddTarget(heli);
    second->AddTarget(crane);
    world->GetAnimatorManager().Add(first);
    world->GetAnimatorManager().Add(second);
    world->SetupRaceScenes();
    world->FindAnimatedObjectSounds();
    std::vector<CGameWorld::SAnimatedObject> records = world->GetAnimatedObjects();
    ASSERT_EQ(records.size(), 2u) << "each target with meshes, once";
    EXPECT_EQ(records[0].object.Get(), heli);
    EXPECT_EQ(records[0].sound, 0);
    EXPECT_EQ(records[1].object.Get(), crane);
    EXPECT_EQ(records[1].sound, -1);
    EXPECT_TRUE(side.sounds[0].claimed);
    EXPECT_FALSE(side.sounds[1].claimed) << "one sound per object";
    // Made again, the claims made before are given back first: the same sound again.
    world->FindAnimatedObjectSounds();
    EXPECT_EQ(world->GetAnimatedObjects()[0].sound, 0);
    EXPECT_FALSE(side.sounds[1].claimed);

    // The sound stands at the centre of the helicopter's box where it is drawn, a frame or two
    // after it got there, and goes with it.
    world->ActivateForRace();
    for (const ZUN::GVector3& place : {ZUN::GVector3{10.0f, 30.0f, 5.0f}, ZUN::GVector3{-40.0f, 25.0f, 90.0f}}) {
        ZUN::GMatrix at;
        D3DXMatrixTranslation(&at, place.x, place.y, place.z);
        heli->SetLocalMatrix(at);
        for (int f = 0; f < 3; ++f) Frame();
        EXPECT_FLOAT_EQ(side.sounds[0].at.x, place.x);
        EXPECT_FLOAT_EQ(side.sounds[0].at.y, place.y + 1.0f) << "the box's centre";
        EXPECT_FLOAT_EQ(side.sounds[0].at.z, place.z);
    }
    EXPECT_GE(side.sounds[0].placed, 4);
    EXPECT_EQ(uint32_t(side.sounds[0].placed), world->GetAnimatedSoundPlacements());
    EXPECT_EQ(side.sounds[1].placed + side.sounds[2].placed, 0);
    // Freed, the records give their sounds back and no longer place them.
    world->ClearAnimatedObjects();
    EXPECT_TRUE(world->GetAnimatedObjects().empty());
    EXPECT_FALSE(side.sounds[0].claimed);
    const int placed = side.sounds[0].placed;
    Frame();
    EXPECT_EQ(side.sounds[0].placed, placed);
    RaceConstruction::SoundInputBuilder::Install(before);
}

// An animated object hanging from another (a rotor on its helicopter's body): the stage's
// world may let the body go before the race gives the records back, and the record still reads
// the rotor's place through the body it hangs from, which the record holds.
TEST_F(RaceWorld, AnAnimatedObjectsRecordHoldsWhatItHangsFrom)
{
    MobileSounds side;
    side.sounds = {{ZUN::Hash64("Rotor")}};
    RaceConstruction::SoundInputBuilder* before = RaceConstruction::SoundInputBuilder::GetInstalled();
    RaceConstruction::SoundInputBuilder::Install(&side);
    auto* body = new ZUN::CObject3d();
    body->SetId(ZUN::Hash64("Body"));
    auto* rotor = new ZUN::CObject3d();
    rotor->SetId(ZUN::Hash64("Rotor"));
    rotor->AddMesh(new ZUN::CMesh());
    rotor->SetBoundingBox({{-1.0f, 0.0f, -1.0f}, {1.0f, 2.0f, 1.0f}});
    body->AddChild(rotor);
    world->GetObjectManager().Add(body);
    world->GetObjectManager().Add(rotor);
    auto* spin = new ZUN::CAnimator();
    spin->AddTarget(rotor);
    world->GetAnimatorManager().Add(spin);
    world->SetupRaceScenes();
    world->FindAnimatedObjectSounds();
    ASSERT_EQ(world->GetAnimatedObjects().size(), 1u);
    world->ActivateForRace();
    // The world lets the body go; the record's hold keeps it, and the rotor goes with it.
    world->GetObjectManager().Remove(body);
    ZUN::GMatrix at;
    D3DXMatrixTranslation(&at, 20.0f, 30.0f, -5.0f);
    body->SetLocalMatrix(at);
    for (int f = 0; f < 3; ++f) Frame();
    EXPECT_FLOAT_EQ(side.sounds[0].at.x, 20.0f);
    EXPECT_FLOAT_EQ(side.sounds[0].at.y, 31.0f) << "the rotor's box centre, under the body";
    EXPECT_FLOAT_EQ(side.sounds[0].at.z, -5.0f);
    world->ClearAnimatedObjects();
    RaceConstruction::SoundInputBuilder::Install(before);
}

TEST_F(RaceWorld, AnEqualCockpitRequestIsIgnored)
{
    world->ActivateForRace();
    world->SetCockpitView(true);
    EXPECT_TRUE(world->IsCockpitPending());
    Frame();
    EXPECT_FALSE(world->IsCockpitPending()) << "applied at the synchronisation";
    EXPECT_EQ(world->GetCockpitApplications(), 1u);
    EXPECT_TRUE(world->IsCockpitLighting());
    world->SetCockpitView(true);
    EXPECT_FALSE(world->IsCockpitPending());
    Frame();
    EXPECT_EQ(world->GetCockpitApplications(), 1u);
    world->SetCockpitView(false);
    Frame();
    EXPECT_EQ(world->GetCockpitApplications(), 2u);
    EXPECT_FALSE(world->IsCockpitLighting());
}

TEST_F(RaceWorld, TheCapsuleHidesTheNearObjectOnlyWithin1Point2OfTheCamera)
{
    auto* bonnet = new ZUN::CObject3d();
    ZUN::ObjectRef::AddRef(bonnet);
    bonnet->SetBoundingBox({{-0.8f, -0.2f, -0.5f}, {0.8f, 0.2f, 0.5f}});
    ZUN::GMatrix at;
    D3DXMatrixTranslation(&at, 0.0f, 1.0f, 2.0f);
    world->SetNearObject(bonnet, at);
    ZUN::ObjectRef::Release(bonnet); // the world holds its own reference
    world->ActivateForRace();
    struct Case {
        float cameraZ;
        bool enabled;
    };
    for (const Case& c : {Case{1.0f, true}, Case{0.81f, true}, Case{0.7f, false}, Case{1.9f, true}}) {
        ZUN::GMatrix eye;
        D3DXMatrixTranslation(&eye, 0.0f, 1.0f, c.cameraZ);
        camera->SetLocalMatrix(eye);
        Frame();
        const ZUN::SOccluderCapsule& capsule = Device().GetOccluderCapsule();
        EXPECT_EQ(capsule.enabled, c.enabled) << "camera at z " << c.cameraZ;
        if (!c.enabled) continue;
        EXPECT_NEAR(capsule.radius, 1.5f * std::sqrt(0.8f * 0.8f + 0.5f * 0.5f), 1e-4f);
        EXPECT_NEAR(capsule.halfHeight, 1.5f * 0.2f, 1e-5f);
        EXPECT_NEAR(capsule.centre.z, 2.0f, 1e-5f);
        EXPECT_NEAR(capsule.axis.y, 1.0f, 1e-5f);
    }
}

TEST_F(RaceWorld, TheFocusVolumeFollowsTheFocusObjectsBoxAndIsClearedWithoutOne)
{
    auto* body = new ZUN::CObject3d();
    ZUN::ObjectRef::AddRef(body);
    ZUN::GMatrix at;
    D3DXMatrixTranslation(&at, 3.0f, 0.5f, -7.0f);
    body->SetLocalMatrix(at);
    world->SetFocusObject(body);
    world->ActivateForRace();
    // Without a box the object gives no volume.
    Frame();
    EXPECT_FALSE(world->GetFocusVolume().set);
    body->SetBoundingBox({{-0.9f, 0.0f, -2.0f}, {0.9f, 1.4f, 2.0f}});
    Frame();
    const CGameWorld::SFocusVolume& volume = world->GetFocusVolume();
    ASSERT_TRUE(volume.set);
    EXPECT_EQ(volume.object, body);
    EXPECT_FLOAT_EQ(volume.box.max.y - volume.box.min.y, 1.4f);
    EXPECT_FLOAT_EQ(volume.box.max.z - volume.box.min.z, 4.0f);
    EXPECT_FLOAT_EQ(volume.matrix(3, 0), 3.0f);
    EXPECT_FLOAT_EQ(volume.matrix(3, 2), -7.0f);
    // The world holds its own reference; taken away, the volume goes at the next frame.
    ZUN::ObjectRef::Release(body);
    world->SetFocusObject(nullptr);
    Frame();
    EXPECT_FALSE(world->GetFocusVolume().set);
}

// Before each update the stage's water takes the four wheels of the car in the slot of its
// section, the world's special section (where the race graphics put the followed car): the
// bottom corners of the car's box an eighth in, where the car stands; nothing while the slot
// is empty.
TEST_F(RaceWorld, TheWaterTakesTheWheelsOfTheCarInTheSlotOfItsSpecialSection)
{
    auto* water = MemNew<RenderLib::WaterInteractionRenderSection>();
    water->SetName("InteractiveWaterSection");
    ASSERT_TRUE(world->AttachRenderSection("Water", water));
    Frame();
    ASSERT_EQ(world->GetSpecialRenderSection(0), static_cast<RenderLib::SpecialRenderSection*>(water));
    auto carAt = [](float x) {
        auto* car = new ZUN::CObject3d();
        ZUN::ObjectRef::AddRef(car);
        car->SetBoundingBox({{-0.8f, 0.0f, -2.0f}, {0.8f, 1.3f, 2.0f}});
        ZUN::GMatrix at;
        D3DXMatrixTranslation(&at, x, 0.5f, 0.0f);
        car->SetLocalMatrix(at);
        return car;
    };
    ZUN::CObject3d* first = carAt(10.0f);
    ZUN::CObject3d* second = carAt(-20.0f);
    world->ActivateForRace();
    Frame();
    EXPECT_EQ(world->GetWaterWheelHandOvers(), 0u) << "an empty slot hands nothing";
    const struct {
        ZUN::CObject3d* car;
        float x;
        uint32_t handOvers;
    } cases[] = {{first, 10.0f, 1}, {first, 10.0f, 2}, {second, -20.0f, 3}, {nullptr, -20.0f, 3}};
    for (const auto& c : cases) {
        ASSERT_TRUE(world->PlaceInSpecialRenderSection(c.car));
        Frame();
        EXPECT_EQ(world->GetWaterWheelHandOvers(), c.handOvers);
        const auto& wheels = world->GetWaterWheels();
        ASSERT_EQ(wheels.Count(), 4u);
        float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
        for (size_t i = 0; i < wheels.Count(); ++i) {
            EXPECT_FLOAT_EQ(wheels[i].y, 0.5f) << "the box's bottom where the car stands";
            minX = std::min(minX, wheels[i].x), maxX = std::max(maxX, wheels[i].x);
            minZ = std::min(minZ, wheels[i].z), maxZ = std::max(maxZ, wheels[i].z);
        }
        EXPECT_FLOAT_EQ(minX, c.x - 0.6f);
        EXPECT_FLOAT_EQ(maxX, c.x + 0.6f);
        EXPECT_FLOAT_EQ(maxZ - minZ, 3.0f);
    }
    ZUN::ObjectRef::Release(first);
    ZUN::ObjectRef::Release(second);
}

// Every other car the race draws presses the water too: in the same hand-over as the slot
// car's four wheels come each other car's four, where that car's own placement puts its box's
// bottom corners an eighth in; a car placed at no number gives none, and with the slot empty
// the other cars' wheels are still handed over. The cars are copied: the world keeps them
// until the next hand.
TEST_F(RaceWorld, TheWaterTakesTheWheelsOfEveryOtherCarTheRaceDrawsBesideTheSlotCars)
{
    auto* water = MemNew<RenderLib::WaterInteractionRenderSection>();
    water->SetName("InteractiveWaterSection");
    ASSERT_TRUE(world->AttachRenderSection("Water", water));
    Frame();
    auto* slotCar = new ZUN::CObject3d();
    ZUN::ObjectRef::AddRef(slotCar);
    slotCar->SetBoundingBox({{-0.8f, 0.0f, -2.0f}, {0.8f, 1.3f, 2.0f}});
    ZUN::GMatrix at;
    D3DXMatrixTranslation(&at, 10.0f, 0.5f, 0.0f);
    slotCar->SetLocalMatrix(at);
    world->ActivateForRace();
    const auto placed = [](float x, float y, float z) {
        CGameWorld::SWaterCar car;
        car.box = {{-1.0f, -0.2f, -2.4f}, {1.0f, 1.2f, 2.4f}};
        D3DXMatrixTranslation(&car.place, x, y, z);
        return car;
    };
    CGameWorld::SWaterCar noNumber = placed(0.0f, 0.0f, 0.0f);
    noNumber.place(3, 0) = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        ZUN::CObject3d* slot;
        std::vector<CGameWorld::SWaterCar> others;
        size_t wheels;
        uint32_t handOvers;
    };
    const Case cases[] = {
        {"the slot car alone", slotCar, {}, 4, 1},
        {"and a second car in the ford", slotCar, {placed(-20.0f, 0.3f, 30.0f)}, 8, 2},
        {"and one at no number", slotCar, {placed(-20.0f, 0.3f, 30.0f), noNumber}, 8, 3},
        {"the slot empty", nullptr, {placed(-20.0f, 0.3f, 30.0f)}, 4, 4},
        {"nothing at all", nullptr, {}, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(world->PlaceInSpecialRenderSection(c.slot));
        world->SetWaterCars(c.others.data(), c.others.size());
        EXPECT_EQ(world->GetWaterCarCount(), c.others.size());
        Frame();
        EXPECT_EQ(world->GetWaterWheelHandOvers(), c.handOvers);
        const auto& wheels = world->GetWaterWheels();
        ASSERT_EQ(wheels.Count(), c.wheels);
        if (c.handOvers == 4 && c.others.empty()) continue; // the last hand-over's wheels kept
        size_t first = 0;
        if (c.slot) {
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_FLOAT_EQ(wheels[i].y, 0.5f);
                EXPECT_NEAR(std::fabs(wheels[i].x - 10.0f), 0.6f, 1e-5f);
            }
            first = 4;
        }
        // The second car's: its box's bottom (0.3 - 0.2) under it, 0.75 m across and 1.8 m
        // along from its middle.
        float minZ = 1e9f, maxZ = -1e9f;
        for (size_t i = first; i < wheels.Count(); ++i) {
            EXPECT_FLOAT_EQ(wheels[i].y, 0.1f);
            EXPECT_NEAR(std::fabs(wheels[i].x + 20.0f), 0.75f, 1e-5f);
            minZ = std::min(minZ, wheels[i].z), maxZ = std::max(maxZ, wheels[i].z);
        }
        if (wheels.Count() > first) {
            EXPECT_FLOAT_EQ(minZ, 28.2f);
            EXPECT_FLOAT_EQ(maxZ, 31.8f);
        }
    }
    ZUN::ObjectRef::Release(slotCar);
}

TEST_F(RaceWorld, TheDeviceSettingIsSavedOnceAndRestoredOnlyWhenSaved)
{
    Device().SetFrameQueueSetting(3);
    {
        // Never synchronised: nothing saved, nothing restored.
        CThreadWorldData idle;
        idle.SetDevice(&Device());
        Device().SetFrameQueueSetting(4);
    }
    EXPECT_EQ(Device().GetFrameQueueSetting(), 4u);
    world->SetupRaceScenes();
    world->ActivateForRace();
    Frame();
    ASSERT_NE(world->GetThreadWorldData(), nullptr);
    EXPECT_TRUE(world->GetThreadWorldData()->HasSavedDeviceSetting());
    EXPECT_EQ(Device().GetFrameQueueSetting(), 0u) << "held off while the race runs";
    Device().SetFrameQueueSetting(9);
    Frame();
    EXPECT_EQ(Device().GetFrameQueueSetting(), 9u) << "saved once only";
    world->RemoveThreadSyncs(); // the engine frees it: the first value comes back
    EXPECT_EQ(world->GetThreadWorldData(), nullptr);
    EXPECT_EQ(Device().GetFrameQueueSetting(), 4u);
}

TEST_F(RaceWorld, ThePreWholePassClearsTheSecondTargetEvenWithoutTheFirst)
{
    for (bool lost : {false, true}) {
        targets.firstLost = lost;
        world->SetupRaceScenes();
        RenderLib::IRenderFunction* pass = RenderLib::CreateRenderFunction(Class_PreWholeRender::kClassId, world);
        ASSERT_NE(pass, nullptr);
        ZUN::ObjectRef::AddRef(pass);
        Device().BeginFrame();
        pass->Render(&Device(), camera, 0.0f, 0.0f);
        ZUN::ObjectRef::Release(pass);
        const std::set<uint32_t> cleared = Cleared();
        EXPECT_EQ(cleared.count(Serial(2)), 1u) << (lost ? "first target lost" : "both targets");
        EXPECT_EQ(cleared.count(targets.PrivateRenderTargetManager::GetTarget(1)->GetSerial()), lost ? 0u : 1u);
        EXPECT_EQ(cleared.count(Serial(4)), 1u) << "the fourth, to white";
        EXPECT_EQ(Device().GetBoundCount(), 0u) << "the targets given back";
    }
}

TEST(RaceRenderFunctions, EachIsMadeByTheHashOfItsName)
{
    const std::pair<const char*, uint32_t> rows[] = {
        {"PreStaticRender", Class_PreStaticRender::kClassId},   {"PostStaticRender", Class_PostStaticRender::kClassId},
        {"PreWholeRender", Class_PreWholeRender::kClassId},     {"PostWholeRender", Class_PostWholeRender::kClassId},
        {"FillAlphaMask", Class_FillAlphaMask::kClassId},
    };
    for (const auto& r : rows) {
        RenderLib::IRenderFunction* f = RenderLib::CreateRenderFunction(ZUN::Hash32(r.first));
        ASSERT_NE(f, nullptr) << r.first;
        EXPECT_EQ(f->GetClassId(), ZUN::Hash32(r.first));
        EXPECT_EQ(f->GetClassId(), r.second);
        ZUN::ObjectRef::AddRef(f);
        ZUN::ObjectRef::Release(f);
    }
    EXPECT_EQ(RenderLib::CreateRenderFunction(ZUN::Hash32("NoSuchRender")), nullptr);
}

TEST(ParticleDepthSort, FarToNearWithTheirDataAndNoRecursionWhateverTheCount)
{
    // Already in the wrong order and with runs of equal depths: the inputs that drive a
    // partition sort deepest.
    for (size_t n : {size_t(0), size_t(1), size_t(2), size_t(7), size_t(1) << 20}) {
        std::vector<float> depth(n), sizes(n);
        std::vector<ZUN::GVector3> positions(n);
        std::vector<uint32_t> colours(n);
        for (size_t i = 0; i < n; ++i) {
            depth[i] = float(i / 3);
            if (i % 5 == 0) depth[i] = CGameWorld::kHiddenDepth;
            sizes[i] = depth[i] * 2.0f;
            positions[i] = {depth[i], 0.0f, 0.0f};
            colours[i] = uint32_t(int64_t(depth[i]));
        }
        CGameWorld::SortParticlesByDepth(depth.data(), positions.data(), sizes.data(), colours.data(), n);
        EXPECT_TRUE(std::is_sorted(depth.rbegin(), depth.rend())) << n;
        for (size_t i = 0; i < n; ++i) {
            ASSERT_EQ(sizes[i], depth[i] * 2.0f) << i;
            ASSERT_EQ(positions[i].x, depth[i]) << i;
            ASSERT_EQ(colours[i], uint32_t(int64_t(depth[i]))) << i;
        }
        if (n > 5) EXPECT_EQ(depth.back(), CGameWorld::kHiddenDepth) << "hidden particles last";
    }
}

// A system's particles sorted by the world: far to near along the camera's forward axis
// from its eye, the dead ones last, every array of a particle moving with it.
TEST(ParticleDepthSort, ASystemsLiveParticlesGoFarToNearWithAllTheirArraysAndTheDeadLast)
{
    ZUN::CParticleSystem system;
    system.Initialize(0, 6, 0, "GenericParticle.fx", nullptr, 0, 0, 1.0f, 0.0f);
    ZUN::CParticleUpdateArray a = system.GetParticleArrays();
    ASSERT_EQ(a.count, 6u);
    // Depths along +z from z = 1: 2, dead, -1, 9, dead, 5 (a particle behind the eye too).
    const float z[] = {3.0f, 0.0f, 0.0f, 10.0f, 0.0f, 6.0f};
    const bool live[] = {true, false, true, true, false, true};
    for (uint32_t k = 0; k < 6; ++k) {
        a.position[k] = {float(k), 0.0f, z[k], 0.0f};
        a.velocity[k] = {float(k) * 10.0f, 0.0f, 0.0f, 0.0f};
        a.scaleRotation[k] = live[k] ? ZUN::SParticleVec4{1.0f, 1.0f, float(k), 0.0f} : ZUN::SParticleVec4{};
        a.colour[k] = {float(k), 0.0f, 0.0f, 1.0f};
        a.age[k] = float(k) + 0.5f;
    }
    EXPECT_EQ(CGameWorld::SortParticles(system, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}), 4u);
    a = system.GetParticleArrays();
    const uint32_t expected[] = {3, 5, 0, 2};
    for (uint32_t k = 0; k < 4; ++k) {
        const uint32_t from = expected[k];
        SCOPED_TRACE(k);
        EXPECT_EQ(a.position[k].x, float(from));
        EXPECT_EQ(a.velocity[k].x, float(from) * 10.0f);
        EXPECT_EQ(a.scaleRotation[k].z, float(from));
        EXPECT_EQ(a.colour[k].x, float(from));
        EXPECT_EQ(a.age[k], float(from) + 0.5f);
    }
    for (uint32_t k = 4; k < 6; ++k) EXPECT_EQ(a.scaleRotation[k].x, 0.0f) << "dead last: " << k;
    ZUN::CParticleSystem empty;
    empty.Initialize(0, 4, 0, "GenericParticle.fx", nullptr, 0, 0, 1.0f, 0.0f);
    EXPECT_EQ(CGameWorld::SortParticles(empty, {}, {0.0f, 0.0f, 1.0f}), 0u) << "nothing to sort";
}

} // namespace GameWorldTest

namespace GameWorldTest {

// A material of the effect class whose effect declares the parameters named.
ZUN::Material* EffectMaterial(std::initializer_list<const char*> parameters)
{
    auto* effect = new ZUN::CEffect("Track");
    for (const char* p : parameters) effect->AddParameterName(p);
    auto* material = new ZUN::Material();
    material->SetEffect(effect);
    return material;
}

TEST_F(RaceWorld, TheLiveTrackAndSkidMaterialsAreCollectedOnceFromTheTransferredObjects)
{
    ZUN::Material* live = EffectMaterial({"g_Diffuse", "g_LiveTrackNormalizedTime"});
    ZUN::Material* plain = EffectMaterial({"g_Diffuse"});
    ZUN::Material* skid = EffectMaterial({});
    ZUN::Material* other = new ZUN::Material(0x12345678u); // not an effect material
    other->SetEffect(new ZUN::CEffect("Other"));
    other->GetEffect()->AddParameterName("g_LiveTrackNormalizedTime");
    auto* road = new ZUN::CObject3d();
    for (ZUN::Material* m : {live, plain, live, other}) road->AddMesh(new ZUN::CMesh(m));
    auto* verge = new ZUN::CObject3d();
    verge->AddMesh(new ZUN::CMesh(live));
    auto* trail = new ZUN::CObject3d();
    trail->SetProperty("Skid", ZUN::GVariant());
    trail->AddMesh(new ZUN::CMesh(skid));
    trail->AddMesh(new ZUN::CMesh(skid));
    ZUN::TManager<ZUN::CObject3d> objects;
    for (ZUN::CObject3d* o : {road, verge, trail}) objects.Add(o);

    RenderLib::WorldResources none;
    world->TransferResources(none);
    EXPECT_EQ(world->GetLiveTrackMaterials().GetSize(), 0u) << "no objects: only the base transfer";

    RenderLib::WorldResources resources;
    resources.objects = &objects;
    world->TransferResources(resources);
    ASSERT_EQ(world->GetLiveTrackMaterials().GetSize(), 1u);
    EXPECT_EQ(world->GetLiveTrackMaterials().GetAt(0), live);
    ASSERT_EQ(world->GetSkidMaterials().GetSize(), 1u);
    EXPECT_EQ(world->GetSkidMaterials().GetAt(0), skid);
    ASSERT_EQ(world->GetSkidColours().Count(), 1u);
    EXPECT_EQ(world->GetSkidColours()[0], 0xFFFFFFFFu);
    // Handed over again: still once each.
    world->TransferResources(resources);
    EXPECT_EQ(world->GetLiveTrackMaterials().GetSize(), 1u);
    EXPECT_EQ(world->GetSkidColours().Count(), 1u);
}

TEST_F(RaceWorld, LoadingTakesTheNamedFilesAndNamesTheOneItRefuses)
{
    const std::string root = QelTest::TempFolder() + "world/";
    std::filesystem::create_directories(root + "Stage");
    for (const char* name : {"Stage/Stage.rpl", "Stage/Broken.env", "Stage/Broken_seq.xml"}) {
        std::ofstream out(root + name);
        out << "not an environment";
    }
    std::ofstream(root + "Stage/Stage_seq.xml") << "<SEQ/>";
    // The race's pipeline: one section and one scene drawing it, lit by an environment.
    std::ofstream(root + "Stage/Stage_world.xml")
        << "<WorldXmlConfig WorldName=\"Stage\"><WorldRenderSection ClassId=\"Default\" WRSectionName=\"Static\" "
           "ObjectFlag=\"Static\"/><Scene Type=\"Race\" AddNoFlagRenderSection=\"true\"><RenderSectionName "
           "Name=\"Static\"/></Scene></WorldXmlConfig>";
    std::ofstream(root + "Stage/Stage_env.xml") << "<RenderLib::SceneEnvSettings/>";
    // The scene script is read from its text.
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
    ZUN::SetInstallRoot(root.c_str());
    std::string reason;
    EXPECT_TRUE(world->Load("", "", "", "", &reason)) << "nothing named, nothing to refuse";
    EXPECT_TRUE(world->Load(nullptr, "Stage\\Stage_env.xml", "Stage\\Stage_seq.xml", "STAGE\\stage_world.xml", &reason))
        << reason;
    EXPECT_EQ(world->GetSequenceFile(), "Stage\\Stage_seq.xml");
    EXPECT_EQ(world->GetRenderPipeFile(), "STAGE\\stage_world.xml");
    // The pipeline's scene is built at the next synchronisation, seen through the camera the
    // configuration made, drawing its section and the one for objects of no section.
    ZUN::CCamera* seenThrough = world->GetCurrentCamera();
    ASSERT_NE(seenThrough, nullptr);
    EXPECT_NE(seenThrough, camera) << "the pipeline makes the camera its scenes are seen through";
    Frame();
    ASSERT_EQ(world->GetSceneListCount(), 1u);
    EXPECT_EQ(world->GetSceneAt(0)->GetName(), "Race");
    EXPECT_EQ(world->GetSceneAt(0)->GetSourceCamera(), seenThrough);
    EXPECT_NE(world->FindRenderSection(ZUN::Hash64("Static")), nullptr);
    EXPECT_NE(world->FindRenderSection(RenderLib::Base3dWorld::kNoFlagSectionId), nullptr);
    struct Case {
        const char* settings;
        const char* environment;
        const char* sequence;
        const char* pipe;
        const char* key;
    } cases[] = {
        {"", "", "", "Stage\\Missing.rpl", "RenderPipeFile \"Stage\\Missing.rpl\""},
        {"", "", "", "Stage\\Stage_world.xml", "RenderPipeFile \"Stage\\Stage_world.xml\": the stage names no EnvFile"},
        {"", "Stage\\Stage_env.xml", "", "Stage\\Missing.xml", "RenderPipeFile \"Stage\\Missing.xml\""},
        {"", "Stage\\Broken.env", "", "Stage\\Stage_world.xml", "EnvFile \"Stage\\Broken.env\""},
        {"", "Stage\\Missing.env", "", "", "EnvFile \"Stage\\Missing.env\""},
        {"", "Stage\\Broken.env", "", "", "EnvFile \"Stage\\Broken.env\""},
        {"", "", "Stage\\Missing.xml", "", "SeqFile \"Stage\\Missing.xml\""},
        {"", "", "Stage\\Broken_seq.xml", "", "SeqFile \"Stage\\Broken_seq.xml\""},
        {"Stage\\Settings.xml", "", "", "", "WorldSettings \"Stage\\Settings.xml\""},
    };
    for (const Case& c : cases) {
        reason.clear();
        EXPECT_FALSE(world->Load(c.settings, c.environment, c.sequence, c.pipe, &reason)) << c.key;
        EXPECT_EQ(reason.rfind(c.key, 0), 0u) << reason;
    }
    EXPECT_FALSE(world->IsActive());
    // An installation ships the scene script as its binary image only.
    std::ofstream(root + "Stage/Shipped_seq.xml") << "<SEQ/>";
    std::string error;
    ASSERT_TRUE(GetXmlManager()->WriteImage((root + "Stage/Shipped_seq.xml").c_str(),
                                            (root + "Stage/Shipped_seq.bml").c_str(), false, &error))
        << error;
    std::filesystem::remove(root + "Stage/Shipped_seq.xml");
    GetXmlManager()->SetOptions(options & ~CXR_XmlMng::kOptionParseXml);
    EXPECT_TRUE(world->Load(nullptr, nullptr, "Stage\\Shipped_seq.xml", nullptr, &reason)) << reason;
    EXPECT_EQ(world->GetSequenceFile(), "Stage\\Shipped_seq.xml");
    GetXmlManager()->SetOptions(options);
    ZUN::SetInstallRoot("/");
}

// The lens wipers the race graphics hand the world are copied: at the world's next
// synchronisation its own two records, the right wiper then the left, reach the race scene's
// drops, which lay their blades by them; a change to the cockpit's record after the hand-over
// waits for the next one, and handed none the drops' blades go inactive.
TEST_F(RaceWorld, TheLensWipersReachTheRaceScenesDropsAtTheNextSynchronisation)
{
    const std::string root = QelTest::TempFolder() + "wipersworld/";
    std::filesystem::create_directories(root + "Stage");
    std::ofstream(root + "Stage/Stage_world.xml")
        << "<WorldXmlConfig WorldName=\"Stage\"><WorldRenderSection ClassId=\"AfxWaterDrops\" "
           "WRSectionName=\"LensDrops\"/><Scene Type=\"Race\"><RenderSectionName Name=\"LensDrops\" "
           "VisibilityCheckType=\"SkipVisibility\" OutputRenderTarget=\"COLOR_DEFAULT\" "
           "OutputDepthTarget=\"NULL\"/></Scene></WorldXmlConfig>";
    std::ofstream(root + "Stage/Stage_env.xml") << "<RenderLib::SceneEnvSettings/>";
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
    ZUN::SetInstallRoot(root.c_str());
    std::string reason;
    const bool loaded = world->Load(nullptr, "Stage\\Stage_env.xml", "", "Stage\\Stage_world.xml", &reason);
    GetXmlManager()->SetOptions(options);
    ZUN::SetInstallRoot("/");
    ASSERT_TRUE(loaded) << reason;
    Frame();
    RenderLib::CWorldScene* scene = world->FindScene(CGameWorld::kRaceSceneId);
    ASSERT_NE(scene, nullptr);
    RenderLib::CXR_DropManager* drops = scene->GetDropManager();
    ASSERT_NE(drops, nullptr);
    RenderLib::CXR_DropManager::WaterParamGroup water;
    water.DoRender = true;
    drops->SetParams(water, {});

    RenderLib::CXR_Wiper right, left;
    right.m_bActive = left.m_bActive = true;
    right.m_vPivotPos.Set(0.5f, 0.9f);
    right.m_vEndPos.Set(-1.0f, 0.0f);
    right.m_fAngle = 1.5707964f;
    left.m_vPivotPos.Set(-0.5f, 0.9f);
    left.m_vEndPos.Set(-1.0f, 0.0f);
    world->SetLensDropWipers(&right, &left);
    // Changed after the hand-over: the world keeps what it was given.
    right.m_vPivotPos.Set(0.0f, 0.0f);
    EXPECT_EQ(world->GetLensDropWiper(0), nullptr) << "not before the synchronisation";
    Frame();
    ASSERT_NE(world->GetLensDropWiper(0), nullptr);
    ASSERT_NE(world->GetLensDropWiper(1), nullptr);
    EXPECT_FLOAT_EQ(world->GetLensDropWiper(0)->m_vPivotPos.x, 0.5f);
    const RenderLib::CXR_DropManager::WiperBlade& first = drops->GetBlade(0);
    const RenderLib::CXR_DropManager::WiperBlade& second = drops->GetBlade(1);
    ASSERT_TRUE(first.active);
    ASSERT_TRUE(second.active);
    // The right blade turned a quarter up from pointing left: its end straight above the pivot.
    EXPECT_NEAR(first.b.x, 0.5f, 1e-5f);
    EXPECT_NEAR(first.b.y, -0.1f, 1e-5f);
    EXPECT_NEAR(second.b.x, -1.5f, 1e-5f);
    EXPECT_NEAR(second.b.y, 0.9f, 1e-5f);

    world->SetLensDropWipers(nullptr, &left);
    Frame();
    EXPECT_EQ(world->GetLensDropWiper(0), nullptr);
    EXPECT_FALSE(drops->GetBlade(0).active);
    EXPECT_TRUE(drops->GetBlade(1).active);
    world->SetLensDropWipers(nullptr, nullptr);
    Frame();
    EXPECT_FALSE(drops->GetBlade(1).active);
}

// A race scene drawing into the world's scene buffer has its finished picture copied into the
// target the world started in (the display), whole and at its own shape, after the scene's own
// draws: a picture of the display's shape fills it, a wider one leaves bands above and below, a
// narrower one bands at the sides; a scene drawing straight into the display has nothing copied.
// The lights the pipeline names are made by the world when no content brings them, each lit
// by the environment's record at once: the world's reset, which copies its lights back into
// the environment first, keeps the environment's values. A pipeline naming no light makes none.
TEST_F(RaceWorld, LoadingMakesTheLightsThePipelineNamesLitByTheEnvironment)
{
    const std::string root = QelTest::TempFolder() + "lights/";
    std::filesystem::create_directories(root + "Stage");
    const char* const sections =
        "<WorldRenderSection ClassId=\"Default\" WRSectionName=\"Static\" ObjectFlag=\"Static\" "
        "DefaultDirLight=\"Sun\" EnableAutoSetDirLight=\"true\"/><Scene Type=\"Race\"><RenderSectionName "
        "Name=\"Static\"/></Scene></WorldXmlConfig>";
    std::ofstream(root + "Stage/Lit_world.xml") << "<WorldXmlConfig WorldName=\"Stage\" LightForStatics=\"Sun\" "
                                                    "LightForDynamics=\"CarSun\" AmbientLight=\"SkyLight\">"
                                                 << sections;
    std::ofstream(root + "Stage/Unlit_world.xml") << "<WorldXmlConfig WorldName=\"Stage\">" << sections;
    std::ofstream(root + "Stage/Stage_env.xml")
        << "<RenderLib::SceneEnvSettings><LightForStatics Direction=\"0,-3,4\" Intensity=\"0.5\" "
           "Color=\"200,100,50,255\"/><LightForDynamics Direction=\"1,0,0\" Intensity=\"2\" "
           "Color=\"10,20,30,255\"/><GlobalAmbient GlobalAmbient=\"40,50,60,255\"/></RenderLib::SceneEnvSettings>";
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
    ZUN::SetInstallRoot(root.c_str());
    std::string reason;
    ASSERT_TRUE(world->Load(nullptr, "Stage\\Stage_env.xml", nullptr, "Stage\\Lit_world.xml", &reason)) << reason;
    world->Reset();
    auto* sun = dynamic_cast<ZUN::CLight*>(world->FindDirectionalLight("Sun"));
    auto* carSun = dynamic_cast<ZUN::CLight*>(world->FindDirectionalLight("CarSun"));
    auto* sky = dynamic_cast<ZUN::CLight*>(world->FindAmbientLight("SkyLight"));
    ASSERT_NE(sun, nullptr);
    ASSERT_NE(carSun, nullptr);
    ASSERT_NE(sky, nullptr);
    EXPECT_NE(sun, carSun);
    EXPECT_EQ(sun->GetClassId(), ZUN::kClassDirectionalLight);
    EXPECT_EQ(sky->GetClassId(), ZUN::kClassAmbientLight);
    EXPECT_EQ(world->GetLightManager().GetSize(), 3u);
    const struct {
        ZUN::CLight* light;
        ZUN::GColor colour;
        float intensity;
        ZUN::GVector3 direction;
    } cases[] = {{sun, ZUN::GColor::FromARGB(0xFFC86432u), 0.5f, {0.0f, -0.6f, 0.8f}},
                 {carSun, ZUN::GColor::FromARGB(0xFF0A141Eu), 2.0f, {1.0f, 0.0f, 0.0f}}};
    for (const auto& c : cases) {
        EXPECT_TRUE(c.light->GetColor() == c.colour);
        EXPECT_FLOAT_EQ(c.light->GetIntensity(), c.intensity);
        const ZUN::GVector3 d = c.light->GetDirection();
        EXPECT_NEAR(d.x, c.direction.x, 1e-5f);
        EXPECT_NEAR(d.y, c.direction.y, 1e-5f);
        EXPECT_NEAR(d.z, c.direction.z, 1e-5f);
    }
    EXPECT_TRUE(sky->GetColor() == ZUN::GColor::FromARGB(0xFF28323Cu));
    // The environment's colours are written red, green, blue, alpha; the ambient light's
    // colour reaches the device's global ambient.
    EXPECT_NEAR(Device().GetGlobalAmbient().y, 50.0f / 255.0f, 1e-5f);

    auto* unlit = static_cast<CGameWorld*>(ZUN::TRegistry<ZUN::CWorld, uint32_t>::GetInstance()->Create(CGameWorld::kClassId));
    ASSERT_NE(unlit, nullptr);
    ZUN::ObjectRef::AddRef(unlit);
    ASSERT_TRUE(unlit->Load(nullptr, "Stage\\Stage_env.xml", nullptr, "Stage\\Unlit_world.xml", &reason)) << reason;
    EXPECT_EQ(unlit->GetLightManager().GetSize(), 0u);
    EXPECT_EQ(unlit->FindDirectionalLight("Sun"), nullptr);
    ZUN::ObjectRef::Release(unlit);
    GetXmlManager()->SetOptions(options);
}

// The race's loading step gives the world the player's effect switches from the race's
// request before the pipeline makes its sections: the motion blur switched off in the view
// settings (byte 7 of the request) makes the motion-blur section switched off by the settings,
// the rest stay on; a request of no words at all (the tools' races) leaves every effect on.
TEST_F(RaceWorld, TheLoadingStepSwitchesOffTheSectionsOfTheEffectsTheRequestSwitchesOff)
{
    const std::string root = QelTest::TempFolder() + "switches/";
    std::filesystem::create_directories(root + "Stage");
    std::ofstream(root + "Stage/Stage_world.xml")
        << "<WorldXmlConfig WorldName=\"Stage\"><WorldRenderSection ClassId=\"Default\" WRSectionName=\"Static\" "
           "ObjectFlag=\"Static\"/><WorldRenderSection ClassId=\"AfxMotionBlur\" WRSectionName=\"Blur\"/>"
           "<WorldRenderSection ClassId=\"AfxFog\" WRSectionName=\"Haze\"/><Scene Type=\"Race\">"
           "<RenderSectionName Name=\"Static\"/><RenderSectionName Name=\"Blur\"/><RenderSectionName "
           "Name=\"Haze\"/></Scene></WorldXmlConfig>";
    std::ofstream(root + "Stage/Stage_env.xml") << "<RenderLib::SceneEnvSettings/>";
    std::ofstream(root + "Stage/Stage.scn")
        << "[SceneDatabase]\nRenderPipeFile = Stage_world.xml\nEnvFile = Stage_env.xml\n";
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
    ZUN::SetInstallRoot(root.c_str());
    // Bytes 0 to 8: fog and the eight effects (motion blur the seventh), then the aspect ratio.
    auto request = [](bool motionBlur) {
        uint8_t bytes[24] = {1, 1, 1, 1, 1, 1, 1, uint8_t(motionBlur ? 1 : 0), 1};
        const float aspect = 16.0f / 9.0f;
        std::memcpy(bytes + 12, &aspect, 4);
        RaceConstruction::RaceRequest r;
        for (int w = 0; w < 3; ++w)
            for (int b = 7; b >= 0; --b) r.aWords[w] = (r.aWords[w] << 8) | bytes[w * 8 + b];
        return r;
    };
    const struct {
        const char* name;
        RaceConstruction::RaceRequest request;
        bool blurOff;
    } cases[] = {{"motion blur off", request(false), true}, {"every switch on", request(true), false},
                 {"no request words", RaceConstruction::RaceRequest(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* raceWorld =
            static_cast<CGameWorld*>(ZUN::TRegistry<ZUN::CWorld, uint32_t>::GetInstance()->Create(CGameWorld::kClassId));
        ASSERT_NE(raceWorld, nullptr);
        ZUN::ObjectRef::AddRef(raceWorld);
        ASSERT_TRUE(raceWorld->AttachToEngine(&engine, &targets));
        engine.GetWorldManager()->AddWorld(raceWorld);
        RaceConstruction::RaceRequest request = c.request;
        SceneFile scene;
        QEL_LoadingStep::DeclareTrackKeys(scene);
        ASSERT_TRUE(scene.Load("Stage\\Stage.scn")) << scene.GetLastError();
        RaceConstruction::RaceData data;
        data.m_pWorld = raceWorld;
        data.m_pSceneFile = &scene;
        data.m_pRequest = &request;
        EXPECT_TRUE(QEL_LoadingStep::LoadWorld(data)) << data.m_report;
        Frame();
        EXPECT_EQ(raceWorld->GetEffectSwitches().motionBlur, c.blurOff ? 0 : 1);
        EXPECT_EQ(raceWorld->GetEffectSwitches().fog, 1);
        const RenderLib::CWorldRenderSection* blur = raceWorld->FindRenderSection(ZUN::Hash64("Blur", 4));
        const RenderLib::CWorldRenderSection* haze = raceWorld->FindRenderSection(ZUN::Hash64("Haze", 4));
        ASSERT_NE(blur, nullptr);
        ASSERT_NE(haze, nullptr);
        EXPECT_EQ(blur->IsDisabledBySettings(), c.blurOff);
        EXPECT_FALSE(haze->IsDisabledBySettings());
        data.m_pWorld = nullptr;
        data.m_pSceneFile = nullptr;
        data.m_pRequest = nullptr;
        raceWorld->Shutdown();
        Frame();
        engine.GetWorldManager()->RemoveWorld(raceWorld);
        ZUN::ObjectRef::Release(raceWorld);
    }
    GetXmlManager()->SetOptions(options);
}

TEST_F(RaceWorld, TheSceneBuffersFinishedPictureIsCopiedIntoTheDisplay)
{
    const std::string root = QelTest::TempFolder() + "finished/";
    std::filesystem::create_directories(root + "Stage");
    std::ofstream(root + "Stage/Stage_env.xml") << "<RenderLib::SceneEnvSettings/>";
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
    ZUN::SetInstallRoot(root.c_str());
    const char* const buffered = " OutputRenderTarget=\"COLOR_DEFAULT\" OutputDepthTarget=\"DEPTH_DEFAULT\"";
    struct Case {
        const char* name;
        const char* targets; // the section's output, as the pipeline names it
        uint32_t width, height; // the scene buffer's, on the display of 1024 x 576
        bool copied;
        float right, top; // the copy's corner in the display's clip space
    } cases[] = {
        {"Buffered", buffered, 1024, 576, true, 1.0f, 1.0f},
        {"Wider", buffered, 1024, 400, true, 1.0f, 400.0f / 576.0f},
        {"Narrower", buffered, 768, 576, true, 0.75f, 1.0f},
        {"Straight", "", 1024, 576, false, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pipeline in a world of its own.
        CloseWorld();
        // Targets made anew at the case's size.
        targets.ReleaseAll();
        settings.width = c.width;
        settings.height = c.height;
        ASSERT_TRUE(OpenWorld(true));
        const std::string pipe = std::string("Stage/") + c.name + "_world.xml";
        std::ofstream(root + pipe) << "<WorldXmlConfig WorldName=\"Stage\"><WorldRenderSection ClassId=\"Default\" "
                                      "WRSectionName=\"Static\" ObjectFlag=\"Static\"/><Scene Type=\"Race\">"
                                      "<RenderSectionName Name=\"Static\""
                                   << c.targets << "/></Scene></WorldXmlConfig>";
        std::string reason;
        ASSERT_TRUE(world->Load(nullptr, "Stage\\Stage_env.xml", nullptr, pipe.c_str(), &reason)) << reason;
        Frame();
        world->SetEnabledAll(ZUN::kWorldAll);
        world->SetupRaceScenes();
        world->ActivateForRace();
        // Past the warm-up, whose clears of the scene buffers come after the picture.
        for (int f = 0; f < 5; ++f) Frame();
        ASSERT_EQ(world->GetSceneListCount(), 1u);
        const RenderLib::CWorldScene* scene = world->GetSceneAt(0);
        ZUN::ITexture* picture = targets.GetTarget(RenderLib::kTargetSceneColor0);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(scene->GetFinishedPicture() == picture, c.copied);
        const ZUN::ITexture* display = Device().GetDisplayBuffer(0, 0, 0);
        const auto& events = Device().GetEvents();
        int64_t copy = -1, lastIntoPicture = -1;
        size_t copies = 0;
        for (size_t i = 0; i < events.size(); ++i) {
            const ZUN::RenderEvent& e = events[i];
            if (e.kind != ZUN::RenderEventKind::kDraw && e.kind != ZUN::RenderEventKind::kClear) continue;
            if (e.count && e.targets[0] == picture->GetSerial()) lastIntoPicture = int64_t(i);
            const bool intoDisplay = e.count == 0 || e.targets[0] == display->GetSerial();
            if (e.kind == ZUN::RenderEventKind::kDraw && e.HasQuad() && intoDisplay && e.source == picture->GetSerial()) {
                copy = int64_t(i);
                ++copies;
            }
        }
        EXPECT_EQ(copies, c.copied ? 1u : 0u);
        if (!c.copied || copy < 0) continue;
        EXPECT_GT(lastIntoPicture, -1) << "the scene drew into its buffer";
        EXPECT_GT(copy, lastIntoPicture) << "copied once the scene is done with it";
        // The whole picture, fitted into the display at its shape, centred.
        ASSERT_EQ(display->GetWidth(), 1024u);
        ASSERT_EQ(display->GetHeight(), 576u);
        ASSERT_EQ(picture->GetWidth(), c.width);
        ASSERT_EQ(picture->GetHeight(), c.height);
        const ZUN::SUserQuad& q = events[size_t(copy)].GetQuad();
        EXPECT_FLOAT_EQ(q.x[0], -c.right);
        EXPECT_FLOAT_EQ(q.x[1], c.right);
        EXPECT_FLOAT_EQ(q.y[0], c.top);
        EXPECT_FLOAT_EQ(q.y[2], -c.top);
        EXPECT_FLOAT_EQ(q.s[0], 0.0f);
        EXPECT_FLOAT_EQ(q.s[1], 1.0f);
        EXPECT_FLOAT_EQ(q.t[0], 0.0f);
        EXPECT_FLOAT_EQ(q.t[2], 1.0f);
    }
    GetXmlManager()->SetOptions(options);
    ZUN::SetInstallRoot("/");
}

TEST_F(RaceWorld, TheWorldRunsItsSceneScriptFromActivationOnEveryFrame)
{
    const std::string root = QelTest::TempFolder() + "world_seq/";
    std::filesystem::create_directories(root + "Stage");
    std::ofstream(root + "Stage/Stage_seq.xml")
        << R"(<SEQ><RESOURCE id="Lamp" type="Obj3d" name="Lamp"/>
                   <ACTION id="Blink" type="Visibility" cmd="Invert" actor="Lamp"/>
                   <TRIGGER id="Each" type="IsLoaded" btw="Lamp" actionExecutedAlways="1" act="Blink"/></SEQ>)";
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
    ZUN::SetInstallRoot(root.c_str());
    auto* lamp = new ZUN::CObject3d();
    lamp->SetId(ZUN::CObjectId("Lamp").Get64());
    world->GetObjectManager().Add(lamp);
    std::string reason;
    ASSERT_TRUE(world->Load(nullptr, nullptr, "Stage\\Stage_seq.xml", nullptr, &reason)) << reason;
    EXPECT_EQ(world->GetSeqMng().GetTriggerCount(), 1u);
    Frame();
    EXPECT_FALSE(lamp->IsHidden()) << "nothing runs before the world is activated";
    world->ActivateForRace(); // bound and reset: the reset frame blinks once
    EXPECT_EQ(world->GetSeqMng().FindResource(ZUN::CObjectId("Lamp"))->m_bound.size(), 1u);
    EXPECT_TRUE(lamp->IsHidden());
    Frame();
    EXPECT_FALSE(lamp->IsHidden());
    Frame();
    EXPECT_TRUE(lamp->IsHidden());
    GetXmlManager()->SetOptions(options);
    ZUN::SetInstallRoot("/");
}

} // namespace GameWorldTest

namespace GameWorldTest {

// The planar environment map: of the object's effect materials those whose effect has the
// planar technique, each once, with their main technique ("MainTechnique", else the one they
// were given); while the race's camera asks for the map they read it from the planar scene
// (which draws it about the plane through the middle of the object's box) and take their
// planar technique, otherwise their main one, and so with the camera under the water.
TEST_F(RaceWorld, TheWatersMaterialsReadThePlanarMapWhileTheCameraAsksAndStandsOverIt)
{
    auto effectWith = [](std::initializer_list<const char*> techniques) {
        auto* effect = new ZUN::CEffect("Water");
        for (const char* t : techniques) effect->AddTechnique(t);
        return effect;
    };
    auto materialOf = [](ZUN::CEffect* effect, const char* technique) {
        auto* material = new ZUN::Material();
        material->SetEffect(effect);
        EXPECT_TRUE(material->SetTechniqueByName(technique));
        return material;
    };
    auto handle = [](const ZUN::Material* m, const char* name) -> const void* {
        for (size_t i = 0; i < m->GetEffect()->GetTechniqueCount(); ++i)
            if (m->GetEffect()->GetTechnique(i).name == name) return m->GetEffect()->GetTechnique(i).handle;
        return nullptr;
    };
    ZUN::Material* water = materialOf(effectWith({"Water", CGameWorld::kPlanarTechnique}), "Water");
    ZUN::Material* named = materialOf(effectWith({"Other", CGameWorld::kMainTechnique, CGameWorld::kPlanarTechnique}), "Other");
    ZUN::Material* plain = materialOf(effectWith({"Water"}), "Water");
    auto* other = new ZUN::Material(0x12345678u); // not an effect material
    other->SetEffect(effectWith({CGameWorld::kPlanarTechnique}));
    auto* ford = new ZUN::CObject3d();
    ZUN::ObjectRef::AddRef(ford);
    for (ZUN::Material* m : {water, plain, water, named, other}) ford->AddMesh(new ZUN::CMesh(m));
    ford->SetBoundingBox(ZUN::GBox{{-30.0f, 0.5f, 18.0f}, {30.0f, 1.0f, 42.0f}});
    ZUN::GMatrix placed = ZUN::GMatrix::IDENTITY;
    placed.m[3][1] = 2.0f;
    ford->SetLocalMatrix(placed);

    ASSERT_EQ(world->SetEnvironmentMaterials(ford), 2u);
    const auto& records = world->GetEnvironmentMaterials();
    EXPECT_EQ(records[0].material, water);
    EXPECT_EQ(records[0].mainTechnique, handle(water, "Water")) << "its own technique when none is the main one";
    EXPECT_EQ(records[0].planarTechnique, handle(water, CGameWorld::kPlanarTechnique));
    EXPECT_EQ(records[1].material, named);
    EXPECT_EQ(records[1].mainTechnique, handle(named, CGameWorld::kMainTechnique));
    EXPECT_FLOAT_EQ(world->GetPlanarPlaneHeight(), 2.75f);

    auto* scene = MemNew<RenderLib::CPlanarEnvMapScene>();
    ZUN::ObjectRef::AddRef(scene);
    ASSERT_TRUE(world->AddScene(scene, {}, camera));
    world->SetupRaceScenes();
    world->ActivateForRace();
    ZUN::GMatrix eye = ZUN::GMatrix::IDENTITY;
    eye.m[3][1] = 4.0f;
    camera->SetLocalMatrix(eye);
    ASSERT_NE(scene->GetTexture(), nullptr);
    const struct {
        bool asks;
        float height;  // of the camera
        bool planar;
    } cases[] = {{false, 4.0f, false}, {true, 4.0f, true}, {true, 1.0f, false}, {false, 4.0f, false}, {true, 4.0f, true}};
    uint32_t drawn = 0;
    for (const auto& c : cases) {
        const size_t n = &c - cases;
        world->SetPlanarEnvMap(c.asks);
        eye.m[3][1] = c.height;
        camera->SetLocalMatrix(eye);
        Frame();
        drawn += c.planar ? 1 : 0;
        for (ZUN::Material* m : {water, named}) {
            EXPECT_EQ(m->GetTechnique(), handle(m, c.planar ? CGameWorld::kPlanarTechnique
                                                            : (m == named ? CGameWorld::kMainTechnique : "Water")))
                << "case " << n;
            if (c.planar) EXPECT_EQ(m->GetUnknownResource(CGameWorld::kPlanarTextureParam), scene->GetTexture());
        }
        EXPECT_EQ(plain->GetTechnique(), handle(plain, "Water")) << "case " << n << ": no planar technique, left alone";
        EXPECT_EQ(scene->GetDrawnFrames(), drawn) << "case " << n << ": the map drawn only when read";
        if (c.asks) EXPECT_FLOAT_EQ(scene->GetPlaneHeight(), 2.75f) << "case " << n;
        // The headless device's record of the map drawn: its target cleared in the frame.
        bool cleared = false;
        for (const ZUN::RenderEvent& e : Device().GetEvents())
            cleared = cleared || (e.kind == ZUN::RenderEventKind::kClear && e.targets[0] == scene->GetTexture()->GetSerial());
        EXPECT_EQ(cleared, c.planar) << "case " << n;
    }
    EXPECT_EQ(world->GetPlanarFrames(), 2u);
    ASSERT_EQ(world->SetEnvironmentMaterials(nullptr), 0u);
    EXPECT_TRUE(world->GetEnvironmentMaterials().empty());
    EXPECT_EQ(water->GetTechnique(), handle(water, "Water")) << "let go on its main technique";
    ZUN::ObjectRef::Release(scene);
    ZUN::ObjectRef::Release(ford);
}

} // namespace GameWorldTest
