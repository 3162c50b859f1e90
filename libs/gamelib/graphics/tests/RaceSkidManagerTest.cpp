// The race's skid hand-over in its world: made only with a world, waiting for the world's
// activation, then called by the engine every frame; emptied when installed again and
// taken back when the graphics leave the world.
#include <gtest/gtest.h>

#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "libs/gamelib/graphics/SyncSkidManager.h"
#include "libs/renderlib/scene/PrivateRenderTargetManager.h"
#include "platform/engine/Object.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/Engine.h"
#include "platform/render/WorldManager.h"

namespace {

class RaceSkidManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(targets.Initialize(&engine, RenderLib::RenderTargetSettings()));
        world = static_cast<ZUN::CGameWorld*>(
            ZUN::TRegistry<ZUN::CWorld, uint32_t>::GetInstance()->Create(ZUN::CGameWorld::kClassId));
        ASSERT_NE(world, nullptr);
        ZUN::ObjectRef::AddRef(world);
        ASSERT_TRUE(world->AttachToEngine(&engine, &targets));
        engine.GetWorldManager()->AddWorld(world);
        Frame();
    }
    void TearDown() override
    {
        world->Shutdown();
        Frame();
        engine.GetWorldManager()->RemoveWorld(world);
        ZUN::ObjectRef::Release(world);
    }
    void Frame() { engine.RunFrame(0.0f, 1.0f / 30); }
    size_t EngineSyncs() { return engine.GetThreadManager()->GetSyncCount(); }

    ZUN::CEngine engine{ZUN::SEngineParams()};
    RenderLib::PrivateRenderTargetManager targets;
    ZUN::CGameWorld* world = nullptr;
};

TEST_F(RaceSkidManager, OnlyAWorldGetsOneAndItRunsEveryFrameOnceTheWorldIsActive)
{
    CXR_GraphicsManager graphics;
    graphics.InstallSkidManager();
    EXPECT_EQ(graphics.GetSkidManager(), nullptr) << "no world, no hand-over";

    graphics.SetWorld(world);
    const size_t waiting = world->GetPendingThreadSyncCount();
    graphics.InstallSkidManager();
    ZUN::ZUN_SyncSkidManager* skids = graphics.GetSkidManager();
    ASSERT_NE(skids, nullptr);
    EXPECT_EQ(skids->GetOrder(), 3u);
    EXPECT_EQ(world->GetPendingThreadSyncCount(), waiting + 1) << "waits for the world's activation";
    Frame();
    EXPECT_EQ(skids->GetSyncCount(), 0u) << "not called before the activation";

    // Installed again (the transfer step run once more), the same one is emptied.
    SkidEntry wheel;
    skids->AddEntry(&wheel);
    graphics.InstallSkidManager();
    EXPECT_EQ(graphics.GetSkidManager(), skids);
    EXPECT_EQ(skids->GetEntryCount(), 0u);
    EXPECT_EQ(world->GetPendingThreadSyncCount(), waiting + 1) << "not handed over twice";

    const size_t running = EngineSyncs();
    world->ActivateForRace();
    EXPECT_GT(EngineSyncs(), running) << "the engine has it now";
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(skids->GetSyncCount(), 3u) << "one synchronisation a frame";

    // Leaving the world takes it back: the engine no longer calls it.
    const size_t withSkids = EngineSyncs();
    graphics.SetWorld(nullptr);
    EXPECT_EQ(graphics.GetSkidManager(), nullptr);
    Frame();
    EXPECT_EQ(EngineSyncs(), withSkids - 1);
}

TEST_F(RaceSkidManager, TheGraphicsEndTakesItOutOfTheWorld)
{
    world->ActivateForRace();
    Frame(); // what finishes at its first frame is gone
    const size_t before = EngineSyncs();
    {
        CXR_GraphicsManager graphics;
        graphics.SetWorld(world);
        graphics.InstallSkidManager();
        ASSERT_NE(graphics.GetSkidManager(), nullptr);
        EXPECT_EQ(EngineSyncs(), before + 1) << "an active world hands it to the engine at once";
        Frame();
        EXPECT_EQ(graphics.GetSkidManager()->GetSyncCount(), 1u);
    }
    Frame();
    EXPECT_EQ(EngineSyncs(), before) << "its wheels' trails are gone with the graphics";
}

} // namespace
