// Test support: an engine with its render targets and one world attached to it and run by
// it, then taken down in order.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "libs/renderlib/scene/PrivateRenderTargetManager.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/render/Engine.h"
#include "platform/render/WorldManager.h"

namespace RenderLib {

// Makes the engine and the targets, takes a reference to the world (made with MemNew) and
// attaches it to both.
inline void AttachWorld(std::unique_ptr<ZUN::CEngine>& engine, std::unique_ptr<PrivateRenderTargetManager>& targets,
                        Base3dWorld* world)
{
    engine = std::make_unique<ZUN::CEngine>(ZUN::SEngineParams());
    targets = std::make_unique<PrivateRenderTargetManager>();
    ASSERT_TRUE(targets->Initialize(engine.get(), RenderTargetSettings()));
    ZUN::ObjectRef::AddRef(world);
    ASSERT_TRUE(world->AttachToEngine(engine.get(), targets.get()));
    engine->GetWorldManager()->AddWorld(world);
}

// Lets go of the world when it is still held, then of the engine and the targets.
template <typename World>
void DetachWorld(std::unique_ptr<ZUN::CEngine>& engine, std::unique_ptr<PrivateRenderTargetManager>& targets,
                 World*& world)
{
    if (world) {
        engine->GetWorldManager()->RemoveWorld(world);
        ZUN::ObjectRef::Release(world);
        world = nullptr;
    }
    engine.reset();
    targets.reset();
}

} // namespace RenderLib
