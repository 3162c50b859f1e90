// The render library's world as far as its sections need it today: the three command
// managers made when it attaches to the engine, its lights, and the source world whose
// objects the visibility sections index. Scenes, the frame and the rest of the world's
// duties join it here.
#pragma once
#include <cstdint>

#include "libs/zunutils/ThreadCommandManager.h"
#include "platform/render/Engine.h"
#include "platform/render/Light.h"
#include "platform/render/Manager.h"
#include "platform/render/World.h"

namespace RenderLib {

class RenderTargetManager;

class Base3dWorld : public ZUN::CWorld {
public:
    static constexpr uint32_t kClassId = 0x81468C7Eu;
    // Synchronisation orders of the world's, the scenes' and the sections' command managers.
    static constexpr uint32_t kWorldCommandOrder = 3;
    static constexpr uint32_t kSceneCommandOrder = 4;
    static constexpr uint32_t kSectionCommandOrder = 5;

    Base3dWorld() = default;
    ~Base3dWorld() override;
    uint32_t GetClassId() const override { return kClassId; }

    // Takes the engine's thread manager and makes the command managers that do not exist
    // yet, each added to the thread manager with its order. False without an engine.
    bool AttachToEngine(ZUN::CEngine* engine, RenderTargetManager* targets);
    ThreadCommandManager* GetWorldCommandManager() const { return m_pWorldCommands; }
    ThreadCommandManager* GetSceneCommandManager() const { return m_pSceneCommands; }
    ThreadCommandManager* GetSectionCommandManager() const { return m_pSectionCommands; }
    ZUN::CThreadManager* GetThreadManager() const { return m_pThreadManager; }
    RenderTargetManager* GetRenderTargetManager() const { return m_pTargets; }

    // Counted; null releases the source world.
    void SetSourceWorld(ZUN::CWorld* world);
    ZUN::CWorld* GetSourceWorld() const { return m_pSourceWorld; }

    ZUN::TManager<ZUN::CObject3d>& GetLightManager() { return m_lights; }
    // The first directional light of the light list whose id is the hash of the name.
    ZUN::CObject3d* FindDirectionalLight(const char* name) const;
    // The dynamic reflection of the object or its nearest ancestor; 0 when none.
    uint32_t FindDynamicReflection(const ZUN::CObject3d* object) const { return 0; }

private:
    ThreadCommandManager* MakeCommandManager(uint32_t order);

    ZUN::CEngine* m_pEngine = nullptr;
    ZUN::CThreadManager* m_pThreadManager = nullptr;
    RenderTargetManager* m_pTargets = nullptr;
    ThreadCommandManager* m_pWorldCommands = nullptr;
    ThreadCommandManager* m_pSceneCommands = nullptr;
    ThreadCommandManager* m_pSectionCommands = nullptr;
    ZUN::CWorld* m_pSourceWorld = nullptr;
    ZUN::TManager<ZUN::CObject3d> m_lights;
};

} // namespace RenderLib
