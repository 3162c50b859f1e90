// The scene that renders the world's environment cube map around a moving point (the
// player's car): a few faces per frame, the static environment casters culled per face on
// the world's schedulers and handed to the environment-map visibility-set section.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/renderlib/scene/WorldScene.h"
#include "libs/renderlib/sections/ClassIds.h"
#include "platform/render/CubeMapManager.h"
#include "platform/render/OOBoundingBox.h"

namespace RenderLib {

class CEnvMapScene : public CWorldScene {
public:
    static constexpr uint32_t kFaces = 6;
    static constexpr uint32_t kAllFaces = 63;

    CEnvMapScene();
    ~CEnvMapScene() override;
    uint32_t GetClassId() const override { return kSceneEnvMap; }

    // The base's, then the cube-map renderer on the targets' cube (5) and its depth (6) and
    // the face camera. False without targets or cube.
    bool Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, RenderTargetInterface* targets,
                    Base3dWorld* world, const char* params) override;
    int Update(float time, float elapsed) override;
    void SyncPhase() override;
    int Render(ZUN::CRenderDevice* device, float time, float elapsed) override;

    // Update side: the point to capture around (the race sets it every update).
    void SetCapturePoint(float x, float y, float z);
    // Faces apart in one frame's schedule (6: one face a frame, 1: all six).
    void SetFaceStride(uint32_t stride) { m_faceStride = stride ? stride : 1; }
    uint32_t GetFaceStride() const { return m_faceStride; }
    // The stride "FacesPerFrame" gives: 0 or 1 → 6, 2 → 3, 3 to 5 → 2, 6 and more → 1.
    static uint32_t FaceStrideFor(int32_t facesPerFrame);

    // The culling task of the world's schedulers: the environment casters each face sees.
    void CullFaces();
    static void CullFacesTask(void* scene) { static_cast<CEnvMapScene*>(scene)->CullFaces(); }
    // The cube-map renderer's callback for one face.
    void RenderFace(ZUN::CRenderDeviceStateContext* context, ZUN::CCamera* camera, uint32_t face);

    uint32_t GetWriteFaceMask() const { return m_faceMask[m_writeIndex]; }
    uint32_t GetReadFaceMask() const { return m_faceMask[m_writeIndex ^ 1]; }
    int32_t GetStaticFirst() const { return m_staticFirst; }
    int32_t GetStaticLast() const { return m_staticLast; }
    const ZUN::CGrowableArray<uint32_t>& GetFaceVisibleFlags(uint32_t face) const { return m_faceVisibleFlags[face]; }
    ZUN::CCubeMapManager& GetCubeMapManager() { return m_cubeMap; }
    // The camera each cube face is drawn through (made by the first Initialize).
    ZUN::CCamera* GetFaceCamera() const { return m_pFaceCamera; }
    bool IsReady() const { return m_bReady; }

private:
    static void RenderFaceCallback(void* user, ZUN::CRenderDeviceStateContext* context, ZUN::CCamera* camera,
                                   ZUN::TManager<ZUN::CObject3d>& objects, const ZUN::CFrustum* frustum,
                                   uint32_t face);
    // The static range's first and last environment casters and their flags.
    void FindStaticRange();

    ZUN::CCubeMapManager m_cubeMap;
    ZUN::COOBoundingBox m_bounds[2];
    uint32_t m_faceMask[2] = {kAllFaces, kAllFaces};
    uint32_t m_writeIndex = 0;
    float m_fTime = 0.0f;
    float m_fElapsed = 0.0f;
    ZUN::CRenderDevice* m_pFaceDevice = nullptr;
    bool m_bRangeChanged = true;
    uint32_t m_faceCursor = 0;
    uint32_t m_faceStride = 3;
    int32_t m_staticFirst = -1;
    int32_t m_staticLast = -1;
    ZUN::CCamera* m_pFaceCamera = nullptr;
    ZUN::GMatrix m_faceMatrices[kFaces];
    ZUN::CGrowableArray<uint8_t> m_staticCasterFlags;
    ZUN::CGrowableArray<uint32_t> m_queryIndices;
    ZUN::CGrowableArray<uint32_t> m_faceVisibleIndices[kFaces];
    ZUN::CGrowableArray<uint32_t> m_faceVisibleFlags[kFaces];
    ZUN::TManager<ZUN::CObject3d> m_noObjects;
    // A scene whose initialisation failed renders nothing: it has no cube to render into.
    bool m_bReady = false;
};

} // namespace RenderLib
