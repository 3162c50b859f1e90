// The menus' 3D world of the built sample installation: the "Game" set the 3D resources
// module asks for at start-up is one of the sample's sets, and its menu world is built from
// the showroom's scene and reaches the module.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/flow/modules/Resources3dModule.h"
#include "game3d/graphic_component/dressing/LiveryDefinitions.h"
#include "game3d/graphic_component/dressing/NationalityFlagDefinitions.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "game3d/resources/GraphicComponentResource.h"
#include "libs/db/QelPilotXmlParser.h"
#include "libs/db/QelVehicleXmlParser.h"
#include "libs/renderlib/settings/MaterialResourceSetter.h"
#include "libs/renderlib/settings/MaterialSettings.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "game3d/resources/ResourceNames.h"
#include "game3d/resources/SetManager.h"
#include "game3d/resources/WorkingThread.h"
#include "libs/gamelib/RaceResourceManagers.h"
#include "libs/iolib/FileLayer.h"
#include "libs/renderlib/world/MenuWorld.h"
#include "libs/renderlib/world/WorldViewSettings.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/Engine.h"
#include "platform/engine/Threads.h"
#include "platform/render/Object3d.h"
#include "platform/render/ParamSemantic.h"

namespace resources3d_menu_world_test {

ZUN::CGrowableArray<ZUN::CObjectId> MakeIds(std::initializer_list<const char*> names)
{
    ZUN::CGrowableArray<ZUN::CObjectId> ids;
    for (const char* name : names) ids.PushBack(ZUN::CObjectId(name));
    return ids;
}

ZUN::SEngineParams SmallDisplay()
{
    ZUN::SEngineParams params;
    params.m_uiDisplayWidth = 640;
    params.m_uiDisplayHeight = 360;
    return params;
}

// The built sample installation mounted as the program mounts it, for one test. Whatever the
// test's end, its archives go and the file source and root come back; the drivers' and cars'
// descriptions are left as found: a started program's graphic manager keeps the ones it read
// for the process, and a later start-up trusts them.
class MountedSample {
public:
    bool Mount()
    {
        return ZUN::SetInstallRoot(QEL_SAMPLE_ROOT) &&
               MountInstallationArchives("mixfiles.lst");
    }
    ~MountedSample()
    {
        if (!m_bPilotsRead) QelPilotXmlParser::GetInstance()->Clear();
        if (!m_bCarsRead) QelVehicleXmlParser::GetInstance()->Clear();
        UnmountInstallationArchives();
        SetGlobalFileSource(m_iSource);
        ZUN::SetInstallRoot(m_root.c_str());
    }

private:
    const int m_iSource = GetGlobalFileSource();
    const std::string m_root = ZUN::GetInstallRoot();
    const bool m_bPilotsRead = QelPilotXmlParser::GetInstance()->GetCount() != 0;
    const bool m_bCarsRead = QelVehicleXmlParser::GetInstance()->GetCount() != 0;
};

// The program's configuration on the built sample: the graphics build on the engine, the
// sets' works run on the worker, and the 3D resources module is bound to both.
class SampleMenu {
public:
    SampleMenu() : engine(SmallDisplay()), sets(&worker) {}
    ~SampleMenu()
    {
        // The sets give back what they asked for, as the program's menus do when they go: the
        // module takes the cars out of its world, and the engine's next points delete them.
        std::vector<std::pair<ZUN::CObjectId, ResourceManagement::ResourceId>> tracked;
        for (const auto& group : sets.GetTracker().GetGroups())
            for (const auto& item : group.items) tracked.emplace_back(group.key, item.id);
        for (const auto& [type, id] : tracked) sets.ReleaseTracked(type, id, true);
        for (int i = 0; i < 4; ++i) engine.RunFrame(0.0f, 0.02f);
        module.reset();
        for (int i = 0; i < 4; ++i) engine.RunFrame(0.0f, 0.02f);
        worker.Stop();
    }

    // False with the reason when the worker, the graphics or the sets do not start.
    bool Start(std::string* why)
    {
        if (!worker.Start(engine.GetThreadManager())) return *why = "the worker did not start", false;
        if (!graphics.Initialize(RaceConstruction::RaceResourceManagers::kTypesFile, &engine))
            return *why = graphics.GetInitializeError(), false;
        if (!sets.Initialize(RaceConstruction::RaceResourceManagers::kSetsFile, &graphics, nullptr))
            return *why = sets.GetInitializeError(), false;
        return true;
    }
    Resources3dModule& MakeModule()
    {
        module = std::make_unique<Resources3dModule>();
        module->GetRaceFactory().SetResourceManagers(&graphics, &sets);
        module->SetResourceSetManager(&sets);
        module->SetThreadManager(engine.GetThreadManager());
        module->SetWorldManager(engine.GetWorldManager());
        module->SetMenuSceneReady(false);
        return *module;
    }
    // Runs the engine's frames until `done` answers true (at most 3000 of them).
    template <typename Done>
    bool RunUntil(Done done)
    {
        for (int i = 0; i < 3000 && !done(); ++i) {
            ZUN::Sleep(i > 20 ? 1 : 0);
            engine.RunFrame(0.0f, 0.02f);
        }
        return done();
    }

    ZUN::CEngine engine;
    WorkingThread worker;
    ResourceManagement::QEL_GraphicResourceManager graphics;
    ResourceManagement::SetManager sets;
    std::unique_ptr<Resources3dModule> module;
};

TEST(Resources3dSampleMenuWorld, TheSampleSetsBuildTheMenuWorldTheModuleAsksFor)
{
    MountedSample sample;
    ASSERT_TRUE(sample.Mount());
    {
        SampleMenu menu;
        std::string failed;
        ASSERT_TRUE(menu.Start(&failed)) << failed;
        ZUN::CEngine& engine = menu.engine;
        ResourceManagement::QEL_GraphicResourceManager& graphics = menu.graphics;
        ResourceManagement::SetManager& sets = menu.sets;
        ASSERT_NE(sets.FindSet(ZUN::CObjectId("Game")), nullptr) << "the set the module asks for";
        {
            Resources3dModule& module = menu.MakeModule();
            WorldViewSettings view;
            view.m_bFeatures[2] = false;
            ASSERT_TRUE(module.RequestMenuWorld(view));
            for (int i = 0; i < 3000 && !module.HasMenuWorld(); ++i) {
                ZUN::Sleep(i > 20 ? 1 : 0);
                engine.RunFrame(0.0f, 0.02f);
            }
            EXPECT_TRUE(module.HasMenuWorld()) << "the module heard of the menu world";

            std::vector<ResourceManagement::ResourceId> worlds;
            ASSERT_EQ(sets.GetTrackedResources(ResourceManagement::Names::kMenuWorld, worlds), 1u);
            ResourceManagement::Resource* found = graphics.FindResource(worlds[0]);
            ASSERT_NE(found, nullptr);
            ASSERT_EQ(found->GetClassId(), ResourceManagement::Names::kWorldResource);
            auto* world = dynamic_cast<RenderLib::MenuWorld*>(
                static_cast<ResourceManagement::WorldResource*>(found)->GetObject());
            ASSERT_NE(world, nullptr);
            EXPECT_EQ(world->GetEffectSwitches().bloom, 0) << "the player's view settings reached the world";
            EXPECT_GT(world->GetObjectManager().GetSize(), 0u) << "the showroom's scene is in it";

            // The engine draws it from the synchronisation point after it arrived, first.
            EXPECT_EQ(module.GetMenuWorld(), world);
            engine.RunFrame(0.0f, 0.02f);
            ZUN::CWorldManager& live = *engine.GetWorldManager();
            ASSERT_GE(live.GetWorldCount(), 1u);
            EXPECT_EQ(live.GetWorldAt(0), world);
            const size_t drawn = live.GetWorldCount();
            // The menu states switch the world's scenes off and on again.
            module.OnMenuState("AttractVideoMode");
            engine.RunFrame(0.0f, 0.02f);
            EXPECT_EQ(world->GetEnabled(), uint32_t(ZUN::kWorldDisabled));
            module.OnMenuState("Start");
            engine.RunFrame(0.0f, 0.02f);
            EXPECT_EQ(world->GetEnabled(), uint32_t(ZUN::kWorldAll));
            // Withdrawn, it leaves the engine's worlds at the next synchronisation point.
            sets.ReleaseTracked(ResourceManagement::Names::kMenuWorld, worlds[0], true);
            EXPECT_EQ(module.GetMenuWorld(), nullptr);
            EXPECT_FALSE(module.HasMenuWorld());
            engine.RunFrame(0.0f, 0.02f);
            EXPECT_EQ(live.GetWorldCount(), drawn - 1);
            for (size_t i = 0; i < live.GetWorldCount(); ++i) EXPECT_NE(live.GetWorldAt(i), world);
        }
    }
}

// The menus' car on the sample's showroom: the start page's car is asked for in the menus'
// set, built over the race's car with its crew's chassis and the tyres, put into the menu
// world and turned on the showroom's car-selection node, the world's cars reflecting the
// showroom's cube map; withdrawn, the module lets go of it at once.
TEST(Resources3dSampleMenuCar, TheShownCarIsBuiltJoinsTheMenuWorldAndTurnsOnTheShowroomsNode)
{
    using ResourceManagement::Names::kMenuCar;
    MountedSample sample;
    ASSERT_TRUE(sample.Mount());
    std::string why;
    ASSERT_TRUE(QelPilotXmlParser::GetInstance()->Load("Data\\Cars\\Pilots.xml", &why)) << why;
    ASSERT_TRUE(QelVehicleXmlParser::GetInstance()->Load("Data\\Cars\\Vehicles.xml", &why)) << why;
    {
        SampleMenu menu;
        std::string failed;
        ASSERT_TRUE(menu.Start(&failed)) << failed;
        ZUN::CEngine& engine = menu.engine;
        ResourceManagement::QEL_GraphicResourceManager& graphics = menu.graphics;
        ResourceManagement::SetManager& sets = menu.sets;
        auto runUntil = [&menu](auto done) { return menu.RunUntil(done); };
        {
            Resources3dModule& module = menu.MakeModule();
            module.OnMenuState("Start");
            ASSERT_TRUE(module.RequestMenuWorld(WorldViewSettings()));
            ASSERT_TRUE(runUntil([&] { return module.GetMenuWorld() != nullptr; }));
            RenderLib::Base3dWorld* world = module.GetMenuWorld();
            engine.RunFrame(0.0f, 0.02f);
            const size_t showroomObjects = world->GetObjectManager().GetSize();

            // The start page's car (the second slot holds none): nothing is wanted before it
            // is built.
            module.SetMenuCars(0, MakeIds({"AI_Driver_1", "AI_Driver_2"}),
                               MakeIds({"CAR_ARDENA_A1", Resources3dModule::kInvalidVehicle}), MakeIds({"", ""}));
            const ZUN::CObjectId selected = module.GetSelectedCar();
            EXPECT_TRUE(module.GetRequestedCar().IsEmpty()) << "not built yet";
            ASSERT_TRUE(runUntil([&] { return module.GetDisplayedCarObject() != nullptr; }))
                << graphics.GetLastBuildError();
            EXPECT_EQ(module.GetMenuWorld(), world) << "the menus' set keeps the menu world";
            std::vector<ResourceManagement::ResourceId> menuCars;
            ASSERT_EQ(sets.GetTrackedResources(kMenuCar, menuCars), 1u) << "one car asked for";
            ResourceManagement::Resource* menuCar = graphics.FindResource(menuCars[0]);
            ASSERT_NE(menuCar, nullptr);
            EXPECT_EQ(Resources3dModule::MenuCarOf(menuCar), selected) << "the menu car is built over the car selected";
            ResourceManagement::Resource* built = graphics.FindResource({selected, -1});
            ASSERT_NE(built, nullptr);
            ASSERT_EQ(built->GetClassId(), ResourceManagement::Names::kGraphicComponentResource);
            GCLib::GraphicComponentInterface* car =
                static_cast<ResourceManagement::GraphicComponentResource*>(built)->GetObject();
            EXPECT_EQ(module.GetDisplayedCarObject(), car);
            EXPECT_EQ(module.GetDisplayedCar(), selected);
            EXPECT_EQ(car->GetInput(), &module.GetCarInput()) << "the car reads the module's input";
            // With its crew's chassis texture; its content is in the menu world.
            bool chassis = false;
            for (size_t i = 0; i < menuCar->GetChildCount(); ++i)
                if (ZUN::CWorld* file = menuCar->GetChild(i)->GetFileWorldByLabel(ZUN::CObjectId("CarChassisDiffTexture")))
                    chassis = file->GetTextureManager().GetSize() == 1;
            EXPECT_TRUE(chassis);
            EXPECT_TRUE(runUntil([&] { return world->GetObjectManager().GetSize() > showroomObjects; }));

            // The showroom's node and cube map.
            ZUN::CObject3d* dummy = module.GetCarSelectionDummy();
            ASSERT_NE(dummy, nullptr);
            EXPECT_EQ(dummy->GetId(), ZUN::CObjectId(Resources3dModule::kCarSelectionDummy).Get64());
            EXPECT_FLOAT_EQ(module.GetTurntableBase().m[3][1], 0.2f) << "the node stands on the car stand";
            ZUN::ITexture* cube = module.GetMenuCubeTexture();
            ASSERT_NE(cube, nullptr);
            const RenderLib::MaterialSettingEntry* environment = world->GetMaterialSettings().Find(
                RenderLib::MaterialSettingEntry::kDynamic,
                ZUN::Graphics::ParamSemantic::FromId(RenderLib::kParamEnvironmentMap));
            ASSERT_NE(environment, nullptr);
            auto* setter = dynamic_cast<RenderLib::MaterialResourceSetter*>(environment->GetSetter());
            ASSERT_NE(setter, nullptr);
            EXPECT_EQ(setter->GetResource(), cube) << "the world's cars reflect the showroom";
            EXPECT_FALSE(world->IsEnvMapBinding());

            // Turned a quarter about its own centre on the node: the centre moves onto the
            // node, the rest turns about it.
            ASSERT_TRUE(runUntil([&] { return module.GetFadeState() == 3; }));
            module.StopRotation();
            module.SetTurntable(90.0f, 0.0f);
            module.UpdateFrame(0.0f);
            const GCLib::BehaviourInputVehicle& input = module.GetCarInput();
            const ZUN::GVector3 pivot = module.GetTurntablePivot();
            EXPECT_NEAR(pivot.y, 0.7f, 1e-4f) << "the middle of the car's collision box";
            EXPECT_NEAR(input.m_mWorld.m[3][0], -pivot.z, 1e-4f);
            EXPECT_NEAR(input.m_mWorld.m[3][1], 0.2f - pivot.y, 1e-4f);
            EXPECT_NEAR(input.m_mWorld.m[3][2], pivot.x, 1e-4f);
            EXPECT_FALSE(input.m_bHidden);
            EXPECT_EQ(input.FadingRatio, 0.0f) << "shown whole";
            EXPECT_EQ(input.Wheels.Count(), 0u) << "the showroom's car keeps no wheel records";
            // Before a race the car shows its four wheels as they stand on it.
            module.PrepareForRace();
            module.UpdateFrame(0.0f);
            EXPECT_EQ(module.GetCarConfiguration(), Resources3dModule::kPreRaceConfiguration);
            ASSERT_EQ(input.Wheels.Count(), 4u);
            EXPECT_EQ(input.Wheels[0].m_uiWheelId, ZUN::Hash64("FrontLeftWheel"));
            // A race that takes the car on show (it gives the car an input of its own) drives
            // it alone: the turntable neither refills nor takes it back until the race lets go.
            const ZUN::GMatrix quarter = input.m_mWorld;
            GCLib::BehaviourInputVehicle raceInput;
            car->SetInput(&raceInput);
            module.SetTurntable(0.0f, 0.0f);
            module.UpdateFrame(0.0f);
            EXPECT_EQ(car->GetInput(), &raceInput) << "the race keeps the car it took";
            EXPECT_NEAR(input.m_mWorld.m[0][0], quarter.m[0][0], 1e-5f) << "the turntable leaves the taken car";
            EXPECT_NEAR(input.m_mWorld.m[0][2], quarter.m[0][2], 1e-5f);
            car->SetInput(nullptr);
            module.UpdateFrame(0.0f);
            EXPECT_EQ(car->GetInput(), &module.GetCarInput()) << "let go, the car is the turntable's again";
            EXPECT_NEAR(input.m_mWorld.m[0][0], 1.0f, 1e-4f) << "and turns with it, back to no turn";
            EXPECT_NEAR(input.m_mWorld.m[0][2], 0.0f, 1e-4f);
            EXPECT_NEAR(input.m_mWorld.m[3][0], -pivot.x, 1e-4f);
            module.OnMenuState("CategorySelection");
            module.UpdateFrame(0.0f);
            EXPECT_TRUE(input.m_bHidden);

            // Withdrawn, the car's graphics are let go of at once, the turntable emptied at the
            // next point.
            ASSERT_TRUE(sets.ReleaseTracked(kMenuCar, menuCars[0], true));
            EXPECT_EQ(module.GetDisplayedCarObject(), nullptr);
            EXPECT_TRUE(module.IsUnloadDeferred());
            engine.RunFrame(0.0f, 0.02f);
            EXPECT_TRUE(module.GetDisplayedCar().IsEmpty());
            EXPECT_TRUE(runUntil([&] { return world->GetObjectManager().GetSize() == showroomObjects; }))
                << "the car's content left the world";

            // The world withdrawn: its node and cube map are let go of and its cars reflect
            // nothing of the showroom any more.
            ZUN::ObjectRef::AddRef(world);
            std::vector<ResourceManagement::ResourceId> worlds;
            ASSERT_EQ(sets.GetTrackedResources(ResourceManagement::Names::kMenuWorld, worlds), 1u);
            sets.ReleaseTracked(ResourceManagement::Names::kMenuWorld, worlds[0], true);
            EXPECT_EQ(module.GetCarSelectionDummy(), nullptr);
            EXPECT_EQ(module.GetMenuCubeTexture(), nullptr);
            EXPECT_EQ(setter->GetResource(), nullptr);
            engine.RunFrame(0.0f, 0.02f);
            ZUN::ObjectRef::Release(world);
        }
    }
}

} // namespace resources3d_menu_world_test

namespace resources3d_menu_world_test {

// The player-made driver's car on the turntable: painted first (its livery, and with window
// data its windscreen and mask), shown once its batches are written.
TEST(Resources3dSampleMenuCar, APlayerMadeCarIsPaintedBeforeItJoinsTheMenuWorld)
{
    using ResourceManagement::Names::kCustomMenuCar;
    MountedSample sample;
    ASSERT_TRUE(sample.Mount());
    std::string why;
    ASSERT_TRUE(QelPilotXmlParser::GetInstance()->Load("Data\\Cars\\Pilots.xml", &why)) << why;
    ASSERT_TRUE(QelVehicleXmlParser::GetInstance()->Load("Data\\Cars\\Vehicles.xml", &why)) << why;
    CLiveryGfxZun stripes;
    stripes.m_id = ZUN::CObjectId("L_Stripes");
    stripes.m_szId = "Stripes";
    LiveryDefinitions::GetInstance()->Add(stripes);
    ResourceManagement::VehicleCustomization custom;
    custom.m_crewLivery.m_liveryId = ZUN::CObjectId("L_Stripes");
    custom.m_crewLivery.m_colors[0] = 0xFF1A2B3Cu;
    custom.m_crewLivery.m_iColorCount = 1;
    custom.m_crewLivery.m_iNumber = 21;
    custom.m_crewLivery.m_driverNationality = ZUN::CObjectId("N_Sweden");
    custom.m_crewLivery.m_codriverNationality = ZUN::CObjectId("N_Chile");
    const struct {
        const char* what;
        bool flags; // the crew's nationality flags are known: the windows are painted
        size_t batches;
        // The worker has built the car before any frame handles its arrival (the main side
        // held off the processor), and only then is it selected.
        bool builtBeforeSelected;
    } cases[] = {
        {"livery only", false, 1, false},
        {"livery and windows", true, 3, false},
        {"built before it is selected", false, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NationalityFlagDefinitions::GetInstance()->Clear();
        if (c.flags)
            for (const auto& [id, number] : {std::pair<const char*, uint32_t>{"N_Sweden", 46}, {"N_Chile", 56}}) {
                CNationalityFlagGfxZun flag;
                flag.m_id = ZUN::CObjectId(id);
                flag.m_uiFlagId = number;
                NationalityFlagDefinitions::GetInstance()->Add(flag);
            }
        {
            SampleMenu menu;
            std::string failed;
            ASSERT_TRUE(menu.Start(&failed)) << failed;
            ZUN::CEngine& engine = menu.engine;
            ResourceManagement::QEL_GraphicResourceManager& graphics = menu.graphics;
            ResourceManagement::SetManager& sets = menu.sets;
            graphics.GetTextureSequence().SetWorker(&menu.worker);
            auto runUntil = [&menu](auto done) { return menu.RunUntil(done); };
            {
                Resources3dModule& module = menu.MakeModule();
                module.OnMenuState("Start");
                ASSERT_TRUE(module.RequestMenuWorld(WorldViewSettings()));
                ASSERT_TRUE(runUntil([&] { return module.GetMenuWorld() != nullptr; }));
                RenderLib::Base3dWorld* world = module.GetMenuWorld();
                engine.RunFrame(0.0f, 0.02f);
                const size_t showroomObjects = world->GetObjectManager().GetSize();

                module.SetPlayerCustomization(custom);
                if (c.builtBeforeSelected) {
                    // Asked for in the menus' set with nothing selected; no frame runs while
                    // the worker builds it.
                    module.SetMenuCars(0, MakeIds({"AI_Driver_1", "CUSTOM_DRIVER"}),
                                       MakeIds({Resources3dModule::kInvalidVehicle, "CAR_ARDENA_A1"}),
                                       MakeIds({"", ""}));
                    const ZUN::CObjectId car =
                        module.MakeMenuCarId(ZUN::CObjectId("CUSTOM_DRIVER"), ZUN::CObjectId("CAR_ARDENA_A1"));
                    const auto built = [&] {
                        ResourceManagement::Resource* r = graphics.FindResource({car, -1});
                        return r && r->GetClassId() == ResourceManagement::Names::kGraphicComponentResource &&
                               static_cast<ResourceManagement::GraphicComponentResource*>(r)->GetObject();
                    };
                    for (int i = 0; i < 10000 && !built(); ++i) ZUN::Sleep(1);
                    ASSERT_TRUE(built()) << "the worker builds the car without the main side's frames";
                }
                module.SetMenuCars(0, MakeIds({"CUSTOM_DRIVER"}), MakeIds({"CAR_ARDENA_A1"}), MakeIds({""}));
                const ZUN::CObjectId selected = module.GetSelectedCar();
                EXPECT_TRUE(module.GetRequestedCar().IsEmpty()) << "not taken before it is painted";
                // Arrived: its batches are handed to the texture writing at the next point,
                // and it is not shown before they are written.
                std::vector<ResourceManagement::ResourceId> menuCars;
                ASSERT_TRUE(runUntil([&] {
                    menuCars.clear();
                    return sets.GetTrackedResources(kCustomMenuCar, menuCars) == 1;
                }))
                    << graphics.GetLastBuildError();
                EXPECT_EQ(Resources3dModule::MenuCarOf(graphics.FindResource(menuCars[0])), selected)
                    << "the player's car is the one selected";
                ASSERT_TRUE(runUntil([&] { return module.GetPaintBatchCount() != 0; }));
                EXPECT_EQ(module.GetPaintBatchCount(), c.batches);
                EXPECT_TRUE(module.GetRequestedCar().IsEmpty()) << "not shown unpainted";
                EXPECT_EQ(world->GetObjectManager().GetSize(), showroomObjects);

                ASSERT_TRUE(runUntil([&] { return module.GetDisplayedCarObject() != nullptr; }))
                    << "batches " << module.GetPaintBatchCount() << ", requested "
                    << module.GetRequestedCar().Get64() << ", selected " << selected.Get64();
                EXPECT_EQ(module.GetPaintBatchCount(), 0u) << "the written batches are freed";
                EXPECT_EQ(module.GetDisplayedCar(), selected);
                EXPECT_TRUE(runUntil([&] { return world->GetObjectManager().GetSize() > showroomObjects; }))
                    << "painted, it joined the world";
            }
        }
    }
    NationalityFlagDefinitions::GetInstance()->Clear();
    LiveryDefinitions::GetInstance()->Clear();
}

} // namespace resources3d_menu_world_test
