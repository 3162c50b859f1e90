// The car on the menus' turntable: its fade out and in as the menus pick another car, the
// frame's cap, the tyre surface it stands on, the vehicle choices handed to a race, the
// "Game" set the menu world comes with, what the resource notices change and the menu
// states around a race.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/flow/director/InitPhaseMacroController.h"
#include "game/flow/modules/Resources3dModule.h"
#include "game3d/graphic_component/cockpit/BoxCameraMng.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/WheelBehaviour.h"
#include "platform/render/Object3d.h"
#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/CameraSet.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"
#include "game3d/resources/ResourceNames.h"
#include "game3d/resources/SetManager.h"
#include "libs/renderlib/world/WorldViewSettings.h"
#include "platform/engine/ThreadManager.h"

namespace resources3d_car_test {

using ZUN::CObjectId;

ZUN::CGrowableArray<CObjectId> Ids(std::initializer_list<const char*> names)
{
    ZUN::CGrowableArray<CObjectId> ids;
    for (const char* name : names) ids.PushBack(CObjectId(name));
    return ids;
}

// The menus pick the first car of the lists.
void Pick(Resources3dModule& module, const char* driver, const char* vehicle)
{
    module.SetMenuCars(0, Ids({driver}), Ids({vehicle}), Ids({""}));
}

// Frames of `step` seconds, each an update and a synchronisation point, until the fade
// reaches the state or `limit` frames went by; answers the frames it took.
int RunUntil(Resources3dModule& module, int32_t state, float step, int limit = 100)
{
    for (int frame = 1; frame <= limit; ++frame) {
        module.UpdateFrame(step);
        module.SyncPoint();
        if (module.GetFadeState() == state) return frame;
    }
    return -1;
}

TEST(Resources3dCar, ANewCarFadesTheShownOneOutSwapsWhileHiddenAndFadesIn)
{
    Resources3dModule module;
    Pick(module, "P_ONE", "V_ONE");
    const CObjectId first = module.GetRequestedCar();
    ASSERT_FALSE(first.IsEmpty());
    EXPECT_EQ(module.GetSelectedCar(), first);

    // The first synchronisation point finds the turntable; the next one takes the car on.
    module.SyncPoint();
    EXPECT_TRUE(module.GetDisplayedCar().IsEmpty());
    module.SyncPoint();
    EXPECT_EQ(module.GetDisplayedCar(), first);
    EXPECT_EQ(module.GetFadeState(), 1);
    EXPECT_EQ(module.GetCarConfiguration(), CObjectId("Menu"));
    // Half way in: the weight eases in along the curve.
    module.UpdateFrame(0.15f);
    EXPECT_FLOAT_EQ(module.GetFadeProgress(), 0.5f);
    EXPECT_NEAR(module.GetFadeWeight(), 0.6225f, 0.0001f);
    // The rest of the 0.3 s in steps of 0.05 s (the last step may land a hair short).
    const int in = RunUntil(module, 3, 0.05f);
    EXPECT_GE(in, 3);
    EXPECT_LE(in, 4);
    EXPECT_EQ(module.GetFadeWeight(), 1.0f);

    // Another car: the shown one fades out over 0.3 s, the swap happens hidden, then the
    // new one fades in.
    Pick(module, "P_TWO", "V_TWO");
    const CObjectId second = module.GetRequestedCar();
    ASSERT_FALSE(second == first);
    module.SyncPoint();
    EXPECT_EQ(module.GetFadeState(), 2);
    EXPECT_EQ(module.GetDisplayedCar(), first) << "still the old car while it fades";
    module.UpdateFrame(0.15f);
    EXPECT_NEAR(module.GetFadeWeight(), (std::exp(0.5f) - 1.0f) / 1.7182819f, 0.0001f);
    // Out over the remaining 0.15 s, hidden at the next point, swapped in at the one after.
    const int out = RunUntil(module, 1, 0.05f);
    EXPECT_GE(out, 4);
    EXPECT_LE(out, 5);
    EXPECT_EQ(module.GetDisplayedCar(), second);
    EXPECT_EQ(module.GetCarAttachCount(), 2);
    const int again = RunUntil(module, 3, 0.05f);
    EXPECT_GE(again, 6);
    EXPECT_LE(again, 7);

    // Picking the car shown asks for nothing new.
    Pick(module, "P_TWO", "V_TWO");
    module.SyncPoint();
    EXPECT_EQ(module.GetFadeState(), 3);
}

TEST(Resources3dCar, ALongFrameMovesTheFadeAndTheTurntableByTheCapOnly)
{
    Resources3dModule module;
    module.StartRotation();
    Pick(module, "P_ONE", "V_ONE");
    module.SyncPoint();
    module.SyncPoint();
    ASSERT_EQ(module.GetFadeState(), 1);
    module.UpdateFrame(2.0f);
    EXPECT_FLOAT_EQ(module.GetTurntableAngle(), Resources3dModule::kRotationSpeed * 0.16f);
    EXPECT_FLOAT_EQ(module.GetFadeProgress(), 0.16f / 0.3f);
    // A scene switched off moves nothing.
    module.DisableMenuScene();
    module.UpdateFrame(0.1f);
    EXPECT_FLOAT_EQ(module.GetTurntableAngle(), Resources3dModule::kRotationSpeed * 0.16f);
}

TEST(Resources3dCar, ASlotWithoutACarAndAMenuWorldNotThereChangeNothing)
{
    Resources3dModule module;
    Pick(module, "P_ONE", Resources3dModule::kInvalidVehicle);
    EXPECT_TRUE(module.GetRequestedCar().IsEmpty());
    EXPECT_TRUE(module.GetSelectedCar().IsEmpty());
    EXPECT_EQ(module.GetMenuCars().size(), 1u) << "the slot is still listed";

    module.SetMenuSceneReady(false);
    Pick(module, "P_ONE", "V_ONE");
    for (int i = 0; i < 3; ++i) module.SyncPoint();
    EXPECT_TRUE(module.GetDisplayedCar().IsEmpty()) << "no world to show it in";
    module.OnResourceAvailable(CObjectId("MenuWorld"), CObjectId("WORLD"));
    EXPECT_TRUE(module.HasMenuWorld());
    module.SyncPoint();
    module.SyncPoint();
    EXPECT_EQ(module.GetDisplayedCar(), module.GetRequestedCar());
}

// A car of one wheel behaviour holding every surface's wheels, with or without the
// dry-tarmac wheel object.
class WheelCar : public GCLib::GraphicComponentInterface {
public:
    explicit WheelCar(bool tarmacWheels) : m_tarmac(tarmacWheels)
    {
        for (const char* name : GCLib::WheelBehaviour::kVariantNames) {
            m_items.push_back(std::make_unique<GCLib::GraphicItem>());
            m_items.back()->SetName(name);
            ZUN::TRef<ZUN::CObject3d> object(new ZUN::CObject3d());
            object->SetId(ZUN::CObjectId(name).Get64());
            m_items.back()->AddObject(object.Get(), "");
            m_objects.push_back(object);
            m_wheels.AddItem(m_items.back().get());
        }
        m_tarmacWheel->SetId(ZUN::CObjectId("WHEEL_P_ASPHD_FL").Get64());
    }
    size_t GetBehaviourCount() const override { return 1; }
    GCLib::GraphicBehaviourInterface* GetBehaviourAt(size_t index) const override
    {
        return index == 0 ? &m_wheels : nullptr;
    }
    ZUN::CObject3d* FindObject3d(const ZUN::CObjectId& id) const override
    {
        return m_tarmac && id == ZUN::CObjectId("WHEEL_P_ASPHD_FL") ? m_tarmacWheel.Get() : nullptr;
    }
    // The variant the wheels show (empty: none chosen).
    std::string Shown() const
    {
        const auto& shown = m_wheels.GetVariantObjects();
        for (const char* name : GCLib::WheelBehaviour::kVariantNames)
            if (shown.size() == 1 && shown[0]->GetId() == ZUN::CObjectId(name).Get64()) return name;
        return "";
    }

private:
    bool m_tarmac;
    mutable GCLib::WheelBehaviour m_wheels;
    std::vector<std::unique_ptr<GCLib::GraphicItem>> m_items;
    std::vector<ZUN::TRef<ZUN::CObject3d>> m_objects;
    ZUN::TRef<ZUN::CObject3d> m_tarmacWheel{new ZUN::CObject3d()};
};

TEST(Resources3dCar, TheShownCarsWheelsShowTheSurfaceByName)
{
    ZUN::CThreadManager threads;
    GCLib::BufferControllersManager::Instance().Start(&threads, 1024);
    {
        const struct {
            int32_t mode;
            bool tarmacWheels;
            const char* shown;
        } cases[] = {
            {Resources3dModule::kSurfaceWetTarmac, true, "WheelAsphW"},
            {Resources3dModule::kSurfaceDryTarmac, true, "WheelAsphD"},
            {Resources3dModule::kSurfaceDefault, true, "WheelAsphW"},
            {Resources3dModule::kSurfaceWetTarmac, false, "WheelAsph"},
            {Resources3dModule::kSurfaceDryTarmac, false, "WheelAsph"},
            {Resources3dModule::kSurfaceGravel, false, "WheelGrav"},
            {Resources3dModule::kSurfaceSnow, true, "WheelSnow"},
        };
        for (const auto& c : cases) {
            WheelCar car(c.tarmacWheels);
            Resources3dModule::ApplyWheelSurface(&car, c.mode);
            EXPECT_EQ(car.Shown(), c.shown) << c.mode << (c.tarmacWheels ? " with" : " without") << " tarmac wheels";
        }
        Resources3dModule::ApplyWheelSurface(nullptr, Resources3dModule::kSurfaceSnow); // no car: nothing
    }
    GCLib::BufferControllersManager::Instance().Stop();
}

TEST(Resources3dCar, TheTrackSurfaceSetsTheWheelsAndACarWithoutTarmacWheelsShowsItsOwn)
{
    Resources3dModule module;
    EXPECT_EQ(module.GetTyreSurfaceMode(), Resources3dModule::kSurfaceGravel) << "gravel at first";
    const struct {
        const char* surface;
        int32_t mode, withTarmacWheels, withoutTarmacWheels;
    } cases[] = {
        {"GRAV", 3, 3, 3}, {"SNOW", 4, 4, 4}, {"ASPHW", 1, 1, 0}, {"ASPHD", 2, 2, 0}, {"MUD", 0, 1, 0}, {"", 0, 1, 0},
    };
    for (const auto& c : cases) {
        module.SetTrackSurface(c.surface);
        EXPECT_EQ(module.GetTyreSurfaceMode(), c.mode) << c.surface;
        EXPECT_EQ(Resources3dModule::ResolveWheelSurface(c.mode, true), c.withTarmacWheels) << c.surface;
        EXPECT_EQ(Resources3dModule::ResolveWheelSurface(c.mode, false), c.withoutTarmacWheels) << c.surface;
    }
    // A track without graphics leaves gravel.
    module.SetTrackSurface("SNOW");
    module.SetShowRoomSurface("TRACK_NOBODY_KNOWS");
    EXPECT_EQ(module.GetTyreSurfaceMode(), Resources3dModule::kSurfaceGravel);
}

TEST(Resources3dCar, TheCommitMakesTheCommittedVehicleChoicesEqualTheRequestedOnes)
{
    Resources3dModule module;
    const ParticipantId a(CObjectId("A")), b(CObjectId("B")), c(CObjectId("C"));
    const Resources3dModule::VehicleOverride red{CObjectId("V_RED"), CObjectId("L_RED")};
    const Resources3dModule::VehicleOverride blue{CObjectId("V_BLUE"), CObjectId("L_BLUE")};
    module.SetVehicleOverride(b, red);
    module.SetVehicleOverride(a, red);
    module.SetVehicleOverride(a, blue);
    EXPECT_EQ(module.GetRequestedOverrideCount(), 2u) << "a second choice overwrites";
    EXPECT_EQ(module.GetCommittedOverrideCount(), 0u) << "nothing reaches the race before the commit";
    EXPECT_EQ(module.CommitVehicleOverrides(), 2u);
    EXPECT_EQ(module.CommitVehicleOverrides(), 0u) << "equal tables commit nothing";
    ASSERT_NE(module.FindCommittedOverride(a), nullptr);
    EXPECT_EQ(module.FindCommittedOverride(a)->vehicle, CObjectId("V_BLUE"));

    // One updated in place, one gone, one new.
    module.SetVehicleOverride(a, red);
    module.RemoveVehicleOverride(b);
    module.SetVehicleOverride(c, blue);
    module.RemoveVehicleOverride(ParticipantId(CObjectId("NOBODY")));
    EXPECT_EQ(module.CommitVehicleOverrides(), 3u);
    EXPECT_EQ(module.GetCommittedOverrideCount(), 2u);
    EXPECT_EQ(module.FindCommittedOverride(a)->livery, CObjectId("L_RED"));
    EXPECT_EQ(module.FindCommittedOverride(b), nullptr);
    ASSERT_NE(module.FindCommittedOverride(c), nullptr);
    module.ClearVehicleOverrides();
    EXPECT_EQ(module.CommitVehicleOverrides(), 2u);
    EXPECT_EQ(module.GetCommittedOverrideCount(), 0u);
}

TEST(Resources3dCar, TheGameSetBringsTheWorldTheNamesTheWheelThreadsAndTheParticleFilesInOrder)
{
    WorldViewSettings setting;
    setting.m_iMode = 7;
    ResourceManagement::SetParameterList list;
    Resources3dModule::BuildMenuWorldRequests(setting, list);
    ASSERT_EQ(list.size(), 1u + 1u + 3u + 43u + 43u);
    EXPECT_EQ(list[0].typeId, CObjectId("MenuWorld"));
    EXPECT_NE(list[0].params.GetCustomParam(), nullptr) << "the world's settings ride along";
    EXPECT_EQ(list[1].typeId, CObjectId("DriverNameTexturePool"));
    ASSERT_EQ(list[1].params.GetSubRequestCount(), 15u);
    EXPECT_EQ(list[1].params.GetSubRequestAt(14).typeId, CObjectId("DriverName"));
    const char* brands[] = {"P", "D", "M"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list[2 + i].typeId, CObjectId("WheelThread"));
        EXPECT_STREQ(list[2 + i].params.GetParam(CObjectId("Brand")).c_str(), brands[i]);
    }
    for (size_t i = 0; i < 43; ++i) {
        EXPECT_EQ(list[5 + i].typeId, CObjectId("ParticleType")) << i;
        EXPECT_EQ(list[48 + i].typeId, CObjectId("ParticleSystem")) << i;
    }
    EXPECT_STREQ(list[5].params.GetParam(CObjectId("ParticleTypePath")).c_str(), "Gfx\\CarEffects\\SmokeTypeCfg.xml");
    EXPECT_STREQ(list[47].params.GetParam(CObjectId("ParticleTypePath")).c_str(), "gfx\\careffects\\WetTypeCfg.xml");
    EXPECT_STREQ(list[48].params.GetParam(CObjectId("ParticleSystemPath")).c_str(), "Gfx\\CarEffects\\SmokeSystemCfg.xml");
    EXPECT_STREQ(list[90].params.GetParam(CObjectId("ParticleSystemPath")).c_str(), "gfx\\careffects\\WetSystemCfg.xml");
    // The two lists differ: no cones system, no light dust type.
    for (size_t i = 0; i < 43; ++i) {
        EXPECT_EQ(std::string(Resources3dModule::kParticleSystemPaths[i]).find("C_Cones"), std::string::npos);
        EXPECT_EQ(std::string(Resources3dModule::kParticleTypePaths[i]).find("Dust_Light"), std::string::npos);
    }

    // Without resource sets, or sets that do not know "Game", the request is refused. The
    // sets outlive the module that observes them.
    ResourceManagement::SetManager sets;
    Resources3dModule module;
    EXPECT_FALSE(module.RequestMenuWorld(setting));
    module.SetResourceSetManager(&sets);
    EXPECT_EQ(module.GetResourceSetManager(), &sets);
    EXPECT_FALSE(module.RequestMenuWorld(setting));
}

TEST(Resources3dCar, TheResourceNoticesBringTheSelectedCarAndAWithdrawnShownCarGoesAtTheNextPoint)
{
    ResourceManagement::SetManager sets;
    Resources3dModule module;
    module.SetResourceSetManager(&sets);
    Pick(module, "P_ONE", "V_ONE");
    const CObjectId car = module.GetSelectedCar();
    module.SyncPoint();
    module.SyncPoint();
    ASSERT_EQ(module.GetDisplayedCar(), car);

    // Withdrawn through the tracker the module observes: the car is forgotten as the
    // wanted one at once, and taken off the turntable at the next point only.
    ResourceManagement::SetManager::TrackerHelper::GroupItem item;
    item.id.id = car;
    ASSERT_TRUE(sets.GetTracker().AddItem(ResourceManagement::Names::kCar, item));
    EXPECT_EQ(module.GetRequestedCar(), car) << "a car arriving as a race car changes nothing";
    ASSERT_TRUE(sets.GetTracker().RemoveItem(ResourceManagement::Names::kCar, car));
    EXPECT_TRUE(module.GetRequestedCar().IsEmpty());
    EXPECT_TRUE(module.IsUnloadDeferred());
    EXPECT_EQ(module.GetDisplayedCar(), car);
    module.SyncPoint();
    EXPECT_TRUE(module.GetDisplayedCar().IsEmpty());
    EXPECT_FALSE(module.IsUnloadDeferred());
    EXPECT_EQ(module.GetFadeState(), 0);

    // The selected car arriving as a menu car is wanted again; another one is not.
    module.OnResourceAvailable(CObjectId("MenuCar"), CObjectId("SOMEONE_ELSE"));
    EXPECT_TRUE(module.GetRequestedCar().IsEmpty());
    ASSERT_TRUE(sets.GetTracker().AddItem(CObjectId("MenuCar"), item));
    EXPECT_EQ(module.GetRequestedCar(), car);
    // The names wait for the render side.
    EXPECT_FALSE(module.AreDetailTextsPending());
    module.OnResourceAvailable(CObjectId("DetailData"), CObjectId("D"));
    module.OnResourceAvailable(CObjectId("GlassData"), CObjectId("G"));
    EXPECT_TRUE(module.AreDetailTextsPending());
    EXPECT_TRUE(module.AreWindowTextsPending());
}

TEST(Resources3dCar, AroundARaceTheRaceMenuFadesTheCarInAndTheReturnBringsThePlayersCarBack)
{
    Resources3dModule module;
    module.OnMenuState("Start");
    Pick(module, "P_ONE", "V_ONE");
    RunUntil(module, 3, 0.1f);
    module.OnMenuState("EnterRaceLoadingOpen");
    EXPECT_FALSE(module.IsSceneActive());
    module.OnMenuState("EnterRaceLoadingClose");
    EXPECT_TRUE(module.IsSceneActive());
    EXPECT_TRUE(module.IsCarVisible());
    // The loading page's open left the car to go at the next point; the car wanted (the
    // race's) is taken on again at once and fades in.
    const int attached = module.GetCarAttachCount();
    module.SyncPoint();
    EXPECT_FALSE(module.IsUnloadDeferred());
    EXPECT_EQ(module.GetCarAttachCount(), attached + 1);
    EXPECT_EQ(module.GetFadeState(), 1);
    module.UpdateFrame(0.2f);

    // The race menu shows the race's car straight away, fading in on its race look.
    module.OnMenuState("RaceMenu");
    EXPECT_FALSE(module.GetDisplayedCar().IsEmpty());
    EXPECT_EQ(module.GetFadeState(), 1);
    EXPECT_EQ(module.GetFadeProgress(), 0.0f);
    EXPECT_EQ(module.GetCarConfiguration(), CObjectId("MenuPrerace"));
    module.OnMenuState("LeaveRace");
    EXPECT_EQ(module.GetCarConfiguration(), CObjectId("Menu"));

    // Back from the race: nothing shown, the track's surface (unknown: gravel), the
    // player's car remembered until the loading page closes, then picked again.
    module.SetTrackSurface("SNOW");
    module.ReturnFromRace(CObjectId("P_TWO"), CObjectId("V_TWO"), "TRACK_NOBODY_KNOWS");
    EXPECT_TRUE(module.GetDisplayedCar().IsEmpty());
    EXPECT_TRUE(module.GetRequestedCar().IsEmpty());
    EXPECT_EQ(module.GetTyreSurfaceMode(), Resources3dModule::kSurfaceGravel);
    EXPECT_EQ(module.GetRememberedVehicle(), CObjectId("V_TWO"));
    module.OnMenuState("ExitRaceLoadingClose");
    EXPECT_EQ(module.GetRequestedCar(), module.MakeMenuCarId(CObjectId("P_TWO"), CObjectId("V_TWO")));
    EXPECT_TRUE(module.GetRememberedVehicle().IsEmpty());
    EXPECT_TRUE(module.GetRememberedPilot().IsEmpty());

    // The career's menus have their own set.
    module.OnMenuState("CareerMainMenu");
    EXPECT_EQ(module.GetMenuSet(), CObjectId("CustomizationMenu"));
    module.OnMenuState("ExitRaceLoadingClose");
    EXPECT_EQ(module.GetRequestedCar(), module.MakeMenuCarId(CObjectId("P_TWO"), CObjectId("V_TWO")));
}

} // namespace resources3d_car_test

namespace resources3d_car_test {

// The menus of the sample installation: the scene's cameras and their states read from the
// shipped files, a menu state looking through its camera, and the car picked on the start
// page shown on the turntable.
TEST(Resources3dSampleMenu, TheSampleMenuWorldLoadsItsCamerasAndShowsTheSelectedCar)
{
    const uint32_t options = GetXmlManager()->GetOptions();
    ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES));
    ZUN::IFileSystem::MountDefaultFileSystem();
    GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
    {
        CInitPhaseMacroController startUp;
        Resources3dModule& module = startUp.GetResources3d();
        module.OnMenuState("Start");
        EXPECT_TRUE(module.IsSceneActive());
        ASSERT_TRUE(module.HasStateCameras()) << module.GetStateCameraError();
        cameralib::CXR_CameraSet* playlists = module.GetBoxCameraMng().FindPlaylistSet();
        ASSERT_NE(playlists, nullptr) << "the showroom's playlists are the manager's camera set";
        ASSERT_GT(playlists->GetEntryCount(), 0u);
        playlists->RequestIndex(-1);
        module.OnMenuState("Main");
        EXPECT_EQ(playlists->GetRequestedIndex(), 0) << "the main menu looks through the showroom";

        module.SetMenuCars(0, Ids({"P_Lind"}), Ids({"V_Kestrel"}), Ids({""}));
        const CObjectId selected = module.GetSelectedCar();
        ASSERT_FALSE(selected.IsEmpty());
        EXPECT_GT(RunUntil(module, 3, 1.0f / 60.0f), 0);
        EXPECT_EQ(module.GetDisplayedCar(), selected);
        EXPECT_TRUE(module.IsCarVisible());
        EXPECT_EQ(module.GetFadeWeight(), 1.0f);
    }
    GetXmlManager()->SetOptions(options);
    ZUN::SetInstallRoot("/");
}

} // namespace resources3d_car_test

namespace resources3d_car_test {

// The tracker holds a ghost car of that number, with its request.
void TrackGhost(ResourceManagement::SetManager& sets, const char* id, const char* number)
{
    ResourceManagement::SetManager::TrackerHelper::GroupItem item;
    item.id.id = CObjectId(id);
    item.request.AddParam(ResourceManagement::Names::kParticipantId, number);
    item.request.AddParam(ResourceManagement::Names::kCarId, id);
    ASSERT_TRUE(sets.GetTracker().AddItem(ResourceManagement::Names::kPhantomCar, item));
}

TEST(Resources3dCar, ASecondGhostRequestDropsTheFirstNumber100AndKeepsTheOtherGhosts)
{
    ResourceManagement::SetManager sets;
    TrackGhost(sets, "GHOST_OLD", "100");
    TrackGhost(sets, "GHOST_THREE", "3");
    TrackGhost(sets, "GHOST_ONE", "1");
    ResourceManagement::ResourceParams ghost;
    ghost.AddParam(ResourceManagement::Names::kParticipantId, "100");
    ghost.AddParam(ResourceManagement::Names::kCarId, "GHOST_NEW");
    ResourceManagement::SetParameterList list;
    Resources3dModule::BuildPhantomCarRequests(ghost, sets, list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_STREQ(list[0].params.GetParam(ResourceManagement::Names::kCarId).c_str(), "GHOST_NEW");
    std::set<std::string> kept;
    for (size_t i = 1; i < list.size(); ++i) {
        EXPECT_EQ(list[i].typeId, ResourceManagement::Names::kPhantomCar);
        kept.insert(list[i].params.GetParam(ResourceManagement::Names::kCarId).c_str());
    }
    EXPECT_EQ(kept, (std::set<std::string>{"GHOST_ONE", "GHOST_THREE"}));

    // The module keeps what it asked for; the car is ready once the sets track it.
    Resources3dModule module;
    module.SetResourceSetManager(&sets);
    module.SetRaceResourceSet(CObjectId("SingleStage"));
    const ParticipantId player(CObjectId("PLAYER"));
    EXPECT_FALSE(module.RequestPhantomCar(CObjectId("V_ONE"), CObjectId("P_ONE"), CObjectId("L_ONE"), player))
        << "sets that do not know the race's set refuse it";
    ASSERT_EQ(module.GetPendingPhantomCars().size(), 1u);
    const Resources3dModule::PhantomCarRequest& pending = module.GetPendingPhantomCars()[0];
    EXPECT_EQ(pending.pilot, CObjectId("P_ONE"));
    EXPECT_EQ(pending.livery, CObjectId("L_ONE"));
    EXPECT_FALSE(module.IsPhantomCarReady(player));
    ResourceManagement::SetManager::TrackerHelper::GroupItem built;
    built.id.id = pending.resource;
    ASSERT_TRUE(sets.GetTracker().AddItem(ResourceManagement::Names::kPhantomCar, built));
    EXPECT_TRUE(module.IsPhantomCarReady(player));
    EXPECT_FALSE(module.IsPhantomCarReady(ParticipantId(CObjectId("SOMEONE"))));
}

} // namespace resources3d_car_test

namespace resources3d_car_test {

// The module's part of the engine's frame, and its end whichever of the two goes first.
TEST(Resources3dCar, TheEnginesHooksRunTheModulesFrameUntilTheModuleGoes)
{
    ZUN::CThreadManager threads;
    {
        Resources3dModule module;
        EXPECT_FALSE(module.RequestMenuWorld(WorldViewSettings()));
        EXPECT_FALSE(module.HasSynchronisation()) << "no manager given";
        module.SetThreadManager(&threads);
        module.RequestMenuWorld(WorldViewSettings());
        ASSERT_TRUE(module.HasSynchronisation());
        module.RequestMenuWorld(WorldViewSettings());
        EXPECT_EQ(threads.GetSyncCount(), 1u) << "made once";
        Pick(module, "P_ONE", "V_ONE");
        module.StartRotation();
        for (int i = 0; i < 3; ++i) threads.RunFrame();
        EXPECT_EQ(module.GetDisplayedCar(), module.GetSelectedCar()) << "the synchronisation points ran";
        EXPECT_EQ(module.GetFadeState(), 1);
    }
    threads.RunFrame();
    EXPECT_EQ(threads.GetSyncCount(), 0u) << "the command ends after its module";

    // The engine going first takes the command with it; the module then leaves it alone.
    Resources3dModule module;
    {
        ZUN::CThreadManager engine;
        module.SetThreadManager(&engine);
        module.RequestMenuWorld(WorldViewSettings());
        ASSERT_TRUE(module.HasSynchronisation());
    }
    EXPECT_FALSE(module.HasSynchronisation());
}

} // namespace resources3d_car_test

namespace resources3d_car_test {

TEST(Resources3dCar, TheLookAtViewTiltsAboutTheCameraAcrossAxisAndStopsWhenSwitchedOff)
{
    Resources3dModule module;
    cameralib::CameraContext& view = module.GetBoxCameraMng().GetContext();
    view.position = {0.0f, 2.0f, -10.0f};
    view.interest = {0.0f, 2.0f, 0.0f};
    module.EnableCameraLookAt(true);
    EXPECT_TRUE(module.GetBoxCameraMng().HasLookAtOverride());
    // Untilted: 0.9 of the way from the turntable's centre to the camera.
    EXPECT_NEAR(module.GetCameraEye().y, 1.8f, 1e-5f);
    EXPECT_NEAR(module.GetCameraEye().z, -9.0f, 1e-5f);
    // A quarter turn up about the axis across the camera's direction, at the next point.
    module.SetViewAngles(0.0f, 0.0f, 90.0f);
    module.SyncPoint();
    EXPECT_NEAR(module.GetCameraEye().x, 0.0f, 1e-4f);
    EXPECT_NEAR(module.GetCameraEye().y, 9.0f, 1e-4f);
    EXPECT_NEAR(module.GetCameraEye().z, 1.8f, 1e-4f);
    EXPECT_NEAR(module.GetCameraTarget().y, 0.0f, 1e-6f);
    module.EnableCameraLookAt(false);
    EXPECT_FALSE(module.GetBoxCameraMng().HasLookAtOverride());
    module.SetViewAngles(0.0f, 0.0f, 0.0f);
    module.SyncPoint();
    EXPECT_NEAR(module.GetCameraEye().y, 9.0f, 1e-4f) << "switched off, the view is no longer kept";
}

} // namespace resources3d_car_test
