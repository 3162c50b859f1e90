// The engine's cube-map renderer without a GPU: it keeps the cube texture and depth it
// renders into and, for each face its configuration enables, binds the face and calls the
// scene's face callback with a camera looking out of that face. Tests read what it did.
#pragma once
#include <cstdint>

#include "platform/render/Manager.h"
#include "platform/render/OOBoundingBox.h"
#include "platform/render/Texture.h"

namespace ZUN {

class CCamera;
class CFrustum;
class CObject3d;
class CRenderDevice;
class CRenderDeviceStateContext;

struct SCubeMapConfig {
    static constexpr uint32_t kFaces = 6;
    // A face is rendered when both of its flags are set.
    bool faceEnabled[kFaces] = {true, true, true, true, true, true};
    bool faceUpdate[kFaces] = {true, true, true, true, true, true};
    uint32_t clearColour = 0;
    float farDistance = 100.0f;
};

class CCubeMapManager {
public:
    using RenderToFaceFn = void (*)(void* user, CRenderDeviceStateContext* context, CCamera* camera,
                                    TManager<CObject3d>& objects, const CFrustum* frustum, uint32_t face);

    CCubeMapManager();
    CCubeMapManager(const CCubeMapManager&) = delete;
    CCubeMapManager& operator=(const CCubeMapManager&) = delete;
    ~CCubeMapManager();

    // False without a device or a cube texture.
    bool Initialize(CRenderDevice* device, ITexture* cube, ITexture* depth);
    bool IsInitialized() const { return m_pCube != nullptr; }
    void SetRenderToFaceCallback(RenderToFaceFn callback, void* user);
    SCubeMapConfig& TempGetConfig() { return m_config; }

    // Every enabled face in cube order (+X, -X, +Y, -Y, +Z, -Z): the cube and its depth bound,
    // cleared to the configured colour, the callback called with a state context open on the
    // device and the face camera at the box's centre. The number of faces rendered.
    uint32_t Render(CRenderDevice* device, TManager<CObject3d>& objects, const COOBoundingBox& bounds);
    // Faces of the last Render (bit f: face f) and how many renders ran.
    uint32_t GetLastFaceMask() const { return m_lastFaces; }
    uint32_t GetRenderCount() const { return m_renders; }
    CCamera* GetFaceCamera() const { return m_pCamera; }

private:
    ITexture* m_pCube = nullptr;
    ITexture* m_pDepth = nullptr;
    CCamera* m_pCamera = nullptr;
    RenderToFaceFn m_callback = nullptr;
    void* m_pUser = nullptr;
    SCubeMapConfig m_config;
    uint32_t m_lastFaces = 0;
    uint32_t m_renders = 0;
};

} // namespace ZUN
