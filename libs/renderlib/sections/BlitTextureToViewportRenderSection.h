// The section that copies an off-screen scene image onto its output: the entry's input
// colour texture drawn over the whole viewport, and the one-time depth copy the output's
// depth buffer needs when the entry also reads a depth texture.
#pragma once
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/WorldRenderSection.h"

namespace RenderLib {

class BlitTextureToViewportRenderSection : public CWorldRenderSection {
public:
    static constexpr uint32_t kClassId = kSectionBlitTextureToViewport;
    // The render-target manager's one-time depth copies the blit asks for: into the
    // non-multisampled scene depth, or into the scene depth.
    static constexpr uint32_t kDepthCopyNoAA = 2;
    static constexpr uint32_t kDepthCopyScene = 3;

    uint32_t GetClassId() const override { return kClassId; }
    // Nothing drawn while the render bit is clear; always 1.
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility, uint32_t firstIndex,
               float time, float elapsed) override;
    bool HasTrait() const override { return true; }

protected:
    // The blit itself (the render bit tested first); 1.
    int Blit(ZUN::CRenderDevice* device);
    // The quad every copy of this family draws: the whole target, texture coordinates read
    // inside the current viewport, opaque white, linear filtering, clamped addressing.
    static int DrawFullQuad(ZUN::CRenderDevice* device, ZUN::ITexture* texture, ZUN::CRenderDeviceStateContext* states);
};

} // namespace RenderLib
