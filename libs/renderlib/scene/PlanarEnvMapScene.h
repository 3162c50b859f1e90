// The scene that draws the planar environment map: the world seen in a level mirror (the
// stage's water), from the world camera turned over about the mirror's plane, into the
// reflection's reduced-size target. Only what stands above the plane is drawn: the mirrored
// projection's near plane lies along it. Where nothing stands the target keeps alpha 0, so
// the materials that read it ("EnvMapPlanarTexture") show their own sky there. The world asks
// for it frame by frame; a frame that asks nothing draws nothing.
#pragma once
#include <cstdint>

#include "libs/renderlib/scene/WorldScene.h"
#include "libs/renderlib/sections/ClassIds.h"

namespace RenderLib {

inline constexpr uint32_t kScenePlanarEnvMap = ZUN::Hash32("PlanarEnvMap");

class CPlanarEnvMapScene : public CWorldScene {
public:
    CPlanarEnvMapScene() = default;
    ~CPlanarEnvMapScene() override;
    uint32_t GetClassId() const override { return kScenePlanarEnvMap; }

    // The base's, then the reflection's colour and depth targets. False without them.
    bool Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, RenderTargetInterface* targets,
                    Base3dWorld* world, const char* params) override;
    // Nothing: the sections it draws are the race scene's, which updates them.
    int Update(float time, float elapsed) override { return 1; }
    // The base's (the world camera taken over), then that camera turned over about the plane.
    void SyncPhase() override;
    int Render(ZUN::CRenderDevice* device, float time, float elapsed) override;

    // Asked before the synchronisation, for the frame it starts: draw the mirror of the plane
    // y = `height` (world units), or nothing. A height that is no number asks nothing.
    void Request(bool draw, float height);
    bool IsRequested() const { return m_bRequested; }
    float GetPlaneHeight() const { return m_fHeight; }
    // Whether the camera of this frame stands above the plane (a camera under the water sees
    // no mirror of it).
    bool IsMirrored() const { return m_bMirrored; }

    // The map the world hands its materials (the reflection's colour target).
    ZUN::ITexture* GetTexture() const { return m_pColour; }
    ZUN::ITexture* GetDepthTarget() const { return m_pDepth; }
    bool IsReady() const { return m_bReady; }
    // Frames the map was drawn in.
    uint32_t GetDrawnFrames() const { return m_uiDrawn; }

    // The world camera's matrix turned over about y = height (x and z kept, y mirrored).
    static ZUN::GMatrix MirrorAbout(const ZUN::GMatrix& world, float height);
    // A projection whose near plane is the world plane y = height, seen from a camera whose
    // world matrix is `world` and whose own projection is `projection` (kept elsewhere); false
    // when the camera stands on the kept side of it (no mirror to clip).
    static bool ClipNearAlong(const ZUN::GMatrix& world, const ZUN::GMatrix& projection, float height,
                              ZUN::GMatrix* out);

private:
    void ReleaseTargets();

    ZUN::ITexture* m_pColour = nullptr;
    ZUN::ITexture* m_pDepth = nullptr;
    bool m_bReady = false;
    // The main side's last request, taken at the synchronisation.
    bool m_bAsked = false;
    float m_fAskedHeight = 0.0f;
    // This frame's, for the render side.
    bool m_bRequested = false;
    bool m_bMirrored = false;
    float m_fHeight = 0.0f;
    uint32_t m_uiDrawn = 0;
};

} // namespace RenderLib
