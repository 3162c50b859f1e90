// Glows: drawn like a default section into a target of their own (cleared to transparent
// black first, or drawn over for the no-clear kind), with the scene's depth bound into
// their materials so that a glow hidden behind geometry fades.
#pragma once
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/WorldRenderSection.h"

namespace RenderLib {

class GlowsRenderSection : public CWorldRenderSection {
public:
    static constexpr uint32_t kClassId = kSectionGlows;
    // The material slot of the scene depth and the parameter of the part of it in view.
    static constexpr uint32_t kDepthTextureSemantic = 0x0D8FE120u;
    static constexpr uint32_t kDepthRectangleSemantic = 0x585AF9D8u;
    // The shared target whose viewport covers only part of it.
    static constexpr uint32_t kViewportTarget = 4;

    GlowsRenderSection() = default;
    uint32_t GetClassId() const override { return kClassId; }
    int Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, Base3dWorld* world) override;
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility, uint32_t firstIndex,
               float time, float elapsed) override;
    int Update(ZUN::CCamera* camera, float time, float elapsed) override;
    void SyncPhase() override;
    void RenderPhase() override;

    bool ClearsTarget() const { return m_bClearTarget; }
    bool IsRebindPending() const { return m_bRebindPending; }
    ZUN::ITexture* GetBoundDepthTexture() const { return m_pBoundDepth; }

protected:
    explicit GlowsRenderSection(bool clearTarget) : m_bClearTarget(clearTarget) {}

private:
    bool RebindDue() const;
    void Rebind();

    bool m_bClearTarget = true;
    bool m_bRebindPending = false;
    ZUN::ITexture* m_pBoundDepth = nullptr;
};

} // namespace RenderLib
