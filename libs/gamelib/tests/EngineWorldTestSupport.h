// A race world made as the race makes it (by the world registry under its class id),
// attached to a headless engine with its render targets and run a frame at a time, for the
// tests of what lives in the race's world.
#pragma once
#include <gtest/gtest.h>

#include "libs/gamelib/GameWorld.h"
#include "libs/renderlib/scene/PrivateRenderTargetManager.h"
#include "libs/renderlib/scene/RenderTargetSettings.h"
#include "platform/engine/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Engine.h"
#include "platform/render/WorldManager.h"

namespace GameWorldTest {

template <typename Targets = RenderLib::PrivateRenderTargetManager>
struct EngineWorld {
    // The world made, attached and added to the engine (enabled and given a camera when
    // asked), then one frame run so that its configuration arrives.
    ::testing::AssertionResult OpenWorld(bool enabledWithCamera = false)
    {
        if (!targets.Initialize(&engine, settings))
            return ::testing::AssertionFailure() << "the render targets cannot be made";
        world = static_cast<ZUN::CGameWorld*>(
            ZUN::TRegistry<ZUN::CWorld, uint32_t>::GetInstance()->Create(ZUN::CGameWorld::kClassId));
        if (!world) return ::testing::AssertionFailure() << "the world registry makes no race world";
        ZUN::ObjectRef::AddRef(world);
        if (!world->AttachToEngine(&engine, &targets))
            return ::testing::AssertionFailure() << "the world cannot be attached to the engine";
        engine.GetWorldManager()->AddWorld(world);
        if (enabledWithCamera) {
            world->SetEnabledAll(ZUN::kWorldAll);
            camera = new ZUN::CCamera();
            ZUN::ObjectRef::AddRef(camera);
            world->SetCurrentCamera(camera);
        }
        Frame();
        return ::testing::AssertionSuccess();
    }
    // The world shut down, a last frame run, the world taken from the engine and released.
    void CloseWorld()
    {
        if (world) {
            world->Shutdown();
            Frame();
            engine.GetWorldManager()->RemoveWorld(world);
            ZUN::ObjectRef::Release(world);
            world = nullptr;
        }
        if (camera) ZUN::ObjectRef::Release(camera);
        camera = nullptr;
    }
    void Frame() { engine.RunFrame(0.0f, 1.0f / 30); }

    ZUN::CEngine engine{ZUN::SEngineParams()};
    // The render targets' sizes (the scene buffer's the width by the height); set before
    // OpenWorld.
    RenderLib::RenderTargetSettings settings;
    Targets targets;
    ZUN::CGameWorld* world = nullptr;
    ZUN::CCamera* camera = nullptr;
};

} // namespace GameWorldTest
