// Photo mode's one-shot picture of a scene: armed with one or two textures (and, by the
// screenshot command, with a completion functor), the section's next rendered frame draws
// the scene's image opaque, copies it into both textures and hands the waiting command a
// copy of the picture. One frame consumes the arming.
#pragma once
#include "libs/genericlib/Functor.h"
#include "libs/renderlib/sections/BlitTextureToViewportRenderSection.h"

namespace RenderLib {

class ScreenCaptureRenderSection : public BlitTextureToViewportRenderSection {
public:
    static constexpr uint32_t kClassId = kSectionScreenCapture;
    // Called once per arming: with a copy of the picture (the callee takes a reference of
    // its own to keep it), or with null when no picture could be taken.
    using Completion = ZUN::GFunctor1<ZUN::ITexture*>;

    ScreenCaptureRenderSection() = default;
    ~ScreenCaptureRenderSection() override;

    uint32_t GetClassId() const override { return kClassId; }
    // 1, or the blit's result when it blits.
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility, uint32_t firstIndex,
               float time, float elapsed) override;

    // The section holds a reference on the texture given and lets go of the one it held;
    // null disarms the section.
    void SetCaptureTexture(ZUN::ITexture* texture);
    // The same for the second texture; null only lets go of the old one.
    void SetSecondCaptureTexture(ZUN::ITexture* texture);
    ZUN::ITexture* GetCaptureTexture() const { return m_pCapture; }
    ZUN::ITexture* GetSecondCaptureTexture() const { return m_pSecondCapture; }
    bool IsArmed() const { return m_pCapture && (GetEnableFlags() & kEnableRender); }

    // Not owned; null while nobody waits. The screenshot command stores its own here.
    Completion* m_pCompletion = nullptr;

private:
    // Draws the picture over the texture as its only colour target and resolves it.
    static void CopyInto(ZUN::CRenderDevice* device, ZUN::ITexture* picture, ZUN::ITexture* texture);
    // A new texture of the picture's size holding a copy of it; null when none can be made.
    static ZUN::ITexture* CopyOf(ZUN::CRenderDevice* device, ZUN::ITexture* picture);
    void Finish(ZUN::ITexture* picture);

    ZUN::ITexture* m_pCapture = nullptr;
    ZUN::ITexture* m_pSecondCapture = nullptr;
};

} // namespace RenderLib
