// The section that makes the air shimmer above hot things: it copies the scene picture and
// draws a small distortion quad at every heat source reported for the frame. Sources come
// in on the main side for one frame only; the synchronisation hands them to the render side.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/renderlib/sections/HeatDistortionSource.h"
#include "libs/renderlib/sections/WorldRenderSection.h"
#include "platform/render/HeatDistortionMaterial.h"
#include "platform/render/Mesh.h"

namespace RenderLib {

class HeatDistortionRenderSection : public CWorldRenderSection {
public:
    static constexpr uint32_t kClassId = 0x98E0F7F7u;
    static constexpr const char* kEffectFile = "HeatDistortion.fx";

    HeatDistortionRenderSection() = default;
    ~HeatDistortionRenderSection() override;

    uint32_t GetClassId() const override { return kClassId; }
    int Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, Base3dWorld* world) override;
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility, uint32_t firstIndex,
               float time, float elapsed) override;
    // Swaps the buffers and switches the section to drawing (3) only when it is ready.
    void SyncPhase() override;

    void AddSource(const HeatDistortionSource& source);
    // Forgets the sources reported so far this frame.
    void ClearPendingSources() { m_sources[m_writeIndex].Clear(); }
    // The world's paused state for this frame: a paused world's shimmer stands still.
    void SetPaused(bool paused) { m_paused[m_writeIndex] = paused; }

    ZUN::IHeatDistorsionMaterial* GetMaterial() const { return m_pMaterial; }
    ZUN::CMesh* GetQuad() const { return m_pQuad; }
    bool AreTexturesMissing() const { return m_bTexturesMissing; }
    // Material and quad exist, no texture is missing, and sources came in for the frame.
    bool IsReady() const;
    const ZUN::CGrowableArray<HeatDistortionSource>& GetSources(int index) const { return m_sources[index & 1]; }
    bool IsPaused(int index) const { return m_paused[index & 1]; }
    int GetWriteIndex() const { return m_writeIndex; }
    int GetReadIndex() const { return m_readIndex; }
    float GetDistortionTime() const { return m_fDistortionTime; }

private:
    // Finds "HeatMask", "HeatNoise01" and "HeatNoise02" in the world's textures and hands
    // them to the material only when all three are there.
    bool LookUpTextures();

    ZUN::IHeatDistorsionMaterial* m_pMaterial = nullptr;
    ZUN::CMesh* m_pQuad = nullptr;
    float m_fDistortionTime = 0.0f;
    float m_fTimeSpeed = 0.8f;
    bool m_bTexturesMissing = true;
    int m_writeIndex = 0;
    int m_readIndex = 1;
    bool m_paused[2] = {false, false};
    ZUN::CGrowableArray<HeatDistortionSource> m_sources[2];
};

} // namespace RenderLib
