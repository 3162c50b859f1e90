// The engine's world: the object, alpha-object, mesh, material, texture, animation and
// animator lists of one scene, its camera, and the enable flags under which the engine
// updates (bit 0) and renders (bit 1) it each frame. Game worlds derive from it.
#pragma once
#include <cstdint>

#include "platform/render/Camera.h"
#include "platform/render/Manager.h"
#include "platform/render/Material.h"
#include "platform/render/Object3d.h"
#include "platform/render/RenderObject.h"
#include "platform/render/Texture.h"

namespace ZUN {

class CRenderDevice;

enum eWorldEnable : uint32_t { kWorldDisabled = 0, kWorldUpdate = 1, kWorldRender = 2, kWorldAll = 3 };

class CWorld : public CRenderObject {
public:
    static constexpr uint32_t kClassWorld = 0x3D0E1D00u;

    // Worlds come from the engine allocator (MemNew) and go back to it with their last
    // reference.
    CWorld() = default;
    ~CWorld() override;
    uint32_t GetClassId() const override { return kClassWorld; }
    DeallocatorFunc GetDeallocatorFunc() const override;

    // 1 on success.
    virtual int Initialize();
    bool IsInitialized() const { return m_bInitialized; }
    // What the engine calls each frame when the matching enable bit is set; 1 on success.
    virtual int Update(float time, float elapsed) { return 1; }
    virtual int Render(CRenderDevice* device, float time, float elapsed) { return 1; }

    void SetEnabled(uint32_t flags) { m_enabled = flags & kWorldAll; }
    uint32_t GetEnabled() const { return m_enabled; }
    void SetId(uint64_t id) { m_id = id; }
    uint64_t GetId() const { return m_id; }
    // Counted; null clears.
    void SetCurrentCamera(CCamera* camera);
    CCamera* GetCurrentCamera() const { return m_pCamera; }

    TManager<CObject3d>& GetObjectManager() { return m_objects; }
    TManager<CObject3d>& GetAlphaObjectManager() { return m_alphaObjects; }
    TManager<Object>& GetMeshManager() { return m_meshes; }
    TManager<Material>& GetMaterialManager() { return m_materials; }
    TManager<ITexture>& GetTextureManager() { return m_textures; }
    TManager<Object>& GetAnimationManager() { return m_animations; }
    TManager<Object>& GetAnimatorManager() { return m_animators; }
    // Empties all seven lists.
    void RemoveAllResources();

private:
    uint32_t m_enabled = kWorldAll;
    uint64_t m_id = 0;
    bool m_bInitialized = false;
    CCamera* m_pCamera = nullptr;
    TManager<CObject3d> m_objects;
    TManager<CObject3d> m_alphaObjects;
    TManager<Object> m_meshes;
    TManager<Material> m_materials;
    TManager<ITexture> m_textures;
    TManager<Object> m_animations;
    TManager<Object> m_animators;
};

} // namespace ZUN
