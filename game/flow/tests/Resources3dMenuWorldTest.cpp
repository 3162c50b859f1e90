// The menus' 3D world of the built sample installation: the "Game" set the 3D resources
// module asks for at start-up is one of the sample's sets, and its menu world is built from
// the showroom's scene and reaches the module.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/modules/Resources3dModule.h"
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

namespace resources3d_menu_world_test {

TEST(Resources3dSampleMenuWorld, TheSampleSetsBuildTheMenuWorldTheModuleAsksFor)
{
    const int savedSource = GetGlobalFileSource();
    ASSERT_TRUE(ZUN::SetInstallRoot((std::string(QEL_BINARY_DIR) + "/sample").c_str()));
    ASSERT_TRUE(MountInstallationArchives("mixfiles.lst"));
    // The program's configuration: the graphics build on the engine, the sets' works run on
    // the worker.
    ZUN::SEngineParams params;
    params.m_uiDisplayWidth = 640;
    params.m_uiDisplayHeight = 360;
    ZUN::CEngine engine(params);
    WorkingThread worker;
    ASSERT_TRUE(worker.Start(engine.GetThreadManager()));
    {
        ResourceManagement::QEL_GraphicResourceManager graphics;
        ASSERT_TRUE(graphics.Initialize(RaceConstruction::RaceResourceManagers::kTypesFile, &engine))
            << graphics.GetInitializeError();
        ResourceManagement::SetManager sets(&worker);
        ASSERT_TRUE(sets.Initialize(RaceConstruction::RaceResourceManagers::kSetsFile, &graphics, nullptr))
            << sets.GetInitializeError();
        ASSERT_NE(sets.FindSet(ZUN::CObjectId("Game")), nullptr) << "the set the module asks for";
        {
            Resources3dModule module;
            module.GetRaceFactory().SetResourceManagers(&graphics, &sets);
            module.SetResourceSetManager(&sets);
            module.SetThreadManager(engine.GetThreadManager());
            module.SetWorldManager(engine.GetWorldManager());
            module.SetMenuSceneReady(false);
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
        engine.RunFrame(0.0f, 0.02f);
        worker.Stop();
    }
    SetGlobalFileSource(savedSource);
    ZUN::SetInstallRoot("/");
}

} // namespace resources3d_menu_world_test
