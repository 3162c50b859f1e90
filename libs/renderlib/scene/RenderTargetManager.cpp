/*
 * Forwards start-up and shutdown to a single static implementation, which all callers reach
 * through GetInterface.
 */
#include "libs/renderlib/scene/RenderTargetManager.h"

namespace RenderLib {

static PrivateRenderTargetManager& Implementation()
{
    static PrivateRenderTargetManager s_manager;
    return s_manager;
}

// Only the targets go here; the static object itself remains and GetInterface still returns it.
RenderTargetManager::~RenderTargetManager() { Implementation().ReleaseAll(); }

RenderTargetInterface* RenderTargetManager::GetInterface() { return &Implementation(); }

bool RenderTargetManager::Initialize(ZUN::CEngine* engine, const RenderTargetSettings& settings)
{
    return GetInterface()->Initialize(engine, settings);
}

} // namespace RenderLib
