#include "libs/renderlib/world/Base3dWorld.h"

#include "libs/genericlib/ObjectId.h"
#include "platform/render/RenderObject.h"

namespace RenderLib {

Base3dWorld::~Base3dWorld() { ZUN::AssignRef<ZUN::CWorld>(m_pSourceWorld, nullptr); }

ThreadCommandManager* Base3dWorld::MakeCommandManager(uint32_t order)
{
    ThreadCommandManager* manager = CreateThreadCommandManager(m_pThreadManager);
    if (!manager) return nullptr;
    manager->SetOrder(order);
    m_pThreadManager->Add(manager);
    return manager;
}

bool Base3dWorld::AttachToEngine(ZUN::CEngine* engine, RenderTargetManager* targets)
{
    if (!engine) return false;
    m_pEngine = engine;
    m_pThreadManager = engine->GetThreadManager();
    if (!m_pWorldCommands) m_pWorldCommands = MakeCommandManager(kWorldCommandOrder);
    if (!m_pSceneCommands) m_pSceneCommands = MakeCommandManager(kSceneCommandOrder);
    if (!m_pSectionCommands) m_pSectionCommands = MakeCommandManager(kSectionCommandOrder);
    m_pTargets = targets;
    return m_pWorldCommands && m_pSceneCommands && m_pSectionCommands;
}

void Base3dWorld::SetSourceWorld(ZUN::CWorld* world) { ZUN::AssignRef(m_pSourceWorld, world); }

ZUN::CObject3d* Base3dWorld::FindDirectionalLight(const char* name) const
{
    const uint64_t id = ZUN::CObjectId(name).Get64();
    for (size_t i = 0; i < m_lights.GetSize(); ++i) {
        ZUN::CObject3d* light = m_lights.GetAt(i);
        if (light->GetClassId() == ZUN::kClassDirectionalLight && light->GetId() == id) return light;
    }
    return nullptr;
}

} // namespace RenderLib
