/*
 * Makes worlds through the registry and walks the live list for each frame's update and render,
 * calling the worlds whose matching enable bit is set. What Update or Render returns does not
 * affect the count or stop the walk.
 */
#include "platform/render/WorldManager.h"

namespace ZUN {

CWorld* CWorldManager::Create(uint32_t classId)
{
    WorldRegistry* registry = WorldRegistry::GetInstance();
    // With no registry the result is null, as for an unregistered id.
    return registry ? registry->Create(classId) : nullptr;
}

size_t CWorldManager::UpdateWorlds(float time, float elapsed)
{
    size_t called = 0;
    // By index: a world may add or remove worlds while it updates.
    for (size_t i = 0; i < m_worlds.GetSize(); ++i) {
        CWorld* w = m_worlds.GetAt(i);
        if (!(w->GetEnabled() & kWorldUpdate)) continue;
        w->Update(time, elapsed);
        ++called;
    }
    return called;
}

size_t CWorldManager::RenderWorlds(CRenderDevice* device, float time, float elapsed)
{
    size_t called = 0;
    for (size_t i = 0; i < m_worlds.GetSize(); ++i) {
        CWorld* w = m_worlds.GetAt(i);
        if (!(w->GetEnabled() & kWorldRender)) continue;
        w->Render(device, time, elapsed);
        ++called;
    }
    return called;
}

} // namespace ZUN
