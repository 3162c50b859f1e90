// A world attached to a headless engine and its render targets, as the tests of the world
// and of its sections use it: one engine frame at a time, and every render object given
// back when the test ends.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "libs/genericlib/Memory.h"
#include "libs/renderlib/scene/PrivateRenderTargetManager.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/engine/InputManager.h"
#include "platform/render/RenderObject.h"
#include "platform/render/WorldManager.h"

template <typename World = RenderLib::Base3dWorld>
class TWorldFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_liveObjects = ZUN::CRenderObject::GetLiveCount();
        m_engine = std::make_unique<ZUN::CEngine>(ZUN::SEngineParams());
        m_targets = std::make_unique<RenderLib::PrivateRenderTargetManager>();
        ASSERT_TRUE(m_targets->Initialize(m_engine.get(), RenderLib::RenderTargetSettings()));
        m_world = MemNew<World>();
        ZUN::ObjectRef::AddRef(m_world);
        ASSERT_TRUE(m_world->AttachToEngine(m_engine.get(), m_targets.get()));
        m_engine->GetWorldManager()->AddWorld(m_world);
    }
    // A test that destroyed the world itself leaves `m_world` null.
    void TearDown() override
    {
        if (m_world) {
            m_engine->GetWorldManager()->RemoveWorld(m_world);
            ZUN::ObjectRef::Release(m_world);
        }
        m_engine.reset();
        m_targets.reset();
        EXPECT_EQ(m_liveObjects, ZUN::CRenderObject::GetLiveCount());
    }
    void Frame() { m_engine->RunFrame(0.0f, 0.5f); }

    int64_t m_liveObjects = 0;
    std::unique_ptr<ZUN::CEngine> m_engine;
    std::unique_ptr<RenderLib::PrivateRenderTargetManager> m_targets;
    World* m_world = nullptr;
};

// Gives the engine an input holding the free camera's action map (one action is enough) and
// binds the world's free camera again, so that its first-person camera (made anew if a
// failed load dropped it) loads the map at the next update instead of looking for the file.
inline void GiveFreeCameraItsMap(ZUN::CEngine& engine, RenderLib::Base3dWorld& world)
{
    engine.Initialize(ZUN::SEngineParams());
    ASSERT_TRUE(engine.GetInputManager()->LoadActionMaps("map EnGrabberActionMap keyboard\nFPC_FORWARD key W\n"));
    ASSERT_TRUE(world.GetFreeCamera().Bind(&engine));
}
