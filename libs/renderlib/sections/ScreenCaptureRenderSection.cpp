/*
 * Captures one frame on request and then switches itself off. Render completes the picture in the
 * bound target, copies it into one or two textures set beforehand and passes a separate copy to a
 * waiting completion. Each request ends in Finish, with a null picture when none could be made, so
 * the waiting side gets its answer either way.
 */
#include "libs/renderlib/sections/ScreenCaptureRenderSection.h"

#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/zunutils/RenderStateCodes.h"
#include "platform/render/RenderDeviceStateContext.h"
#include "platform/render/RenderDeviceTargetContext.h"

namespace RenderLib {

namespace {

using namespace RenderStateCodes;

TWorldSectionRegistrar<ScreenCaptureRenderSection> s_screenCaptureKind(ScreenCaptureRenderSection::kClassId);

// The engine's blend-family states the capture sets: 41 opened wide for the whole capture,
// 33 (blending) and 37 off while the copies are drawn.
constexpr uint32_t kBlendCaptureMask = 41;
constexpr uint32_t kBlendSeparateAlpha = 37;
constexpr uint32_t kWriteColour = 7;
// Resolve now, the colour targets.
constexpr uint32_t kCaptureResolve = 0x10002;

} // namespace

ScreenCaptureRenderSection::~ScreenCaptureRenderSection()
{
    ZUN::ObjectRef::Release(m_pCapture);
    ZUN::ObjectRef::Release(m_pSecondCapture);
    m_pCapture = m_pSecondCapture = nullptr;
}

// Null disarms the capture: Render looks at this texture first, so a second texture alone captures
// nothing.
void ScreenCaptureRenderSection::SetCaptureTexture(ZUN::ITexture* texture) { ZUN::AssignRef(m_pCapture, texture); }

void ScreenCaptureRenderSection::SetSecondCaptureTexture(ZUN::ITexture* texture)
{
    ZUN::AssignRef(m_pSecondCapture, texture);
}

void ScreenCaptureRenderSection::CopyInto(ZUN::CRenderDevice* device, ZUN::ITexture* picture, ZUN::ITexture* texture)
{
    ZUN::CRenderDeviceTargetContext context(device);
    ZUN::CRenderDeviceStateContext states(device);
    // Render calls this with its write mask narrowed to colour or alpha, so all channels are
    // opened here; otherwise the copy would lack some of them.
    states.SetRenderState(kPixelTest, kColourWrite, kWriteAll);
    states.SetRenderState(kBlend, kBlendEnable, 0);
    states.SetRenderState(kBlend, kBlendSeparateAlpha, 0);
    context.SetRenderTarget(texture, nullptr);
    DrawFullQuad(device, picture, &states);
    // Resolved while the texture is still the bound target, before the contexts close.
    device->Resolve(kCaptureResolve);
    states.Close();
    context.Close();
}

// Gives a new texture of the picture's size and format, or null if the picture is missing or
// invalid or the texture can't be made. The caller releases it.
ZUN::ITexture* ScreenCaptureRenderSection::CopyOf(ZUN::CRenderDevice* device, ZUN::ITexture* picture)
{
    if (!picture || !picture->IsValid()) return nullptr;
    auto* copy = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    if (!copy) return nullptr;
    if (copy->Create(picture->GetWidth(), picture->GetHeight(), 1, picture->GetFormat(), 0, 0, ZUN::kUsageTexture, 0,
                     0) != 1) {
        ZUN::ObjectRef::Release(copy);
        return nullptr;
    }
    ZUN::CRenderDeviceTargetContext context(device);
    context.SetRenderTarget(copy, nullptr);
    device->RecordBlit(picture);
    context.Close();
    return copy;
}

int ScreenCaptureRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera*, const uint32_t*, uint32_t, float,
                                       float)
{
    if (!m_pCapture) {
        // Disarmed: a command still waiting hears that no picture comes instead of waiting
        // for ever.
        SetEnableFlags(GetEnableFlags() & ~uint32_t(kEnableRender));
        if (m_pCompletion) Finish(nullptr);
        return 1;
    }
    // Armed but not enabled: the texture and the completion stay in place for a later call.
    if (!(GetEnableFlags() & kEnableRender)) return 1;
    if (!device) {
        SetEnableFlags(GetEnableFlags() & ~uint32_t(kEnableRender));
        Finish(nullptr);
        return 1;
    }

    int result = 1;
    ZUN::CRenderDeviceStateContext states(device);
    // Holds until states.Close below, so it covers the copies into both textures as well.
    states.SetRenderState(kBlend, kBlendCaptureMask, 0xFFFFFFFFu);
    if (GetTargets().inputColour) {
        // Cleared to opaque black, then only the colour channels drawn: alpha stays 255.
        states.SetRenderState(kPixelTest, kColourWrite, kWriteAll);
        device->ClearRenderTarget(ZUN::kClearColor, ZUN::GColor::FromARGB(0xFF000000u), 1.0f, 0);
        states.SetRenderState(kPixelTest, kColourWrite, kWriteColour);
        result = Blit(device);
    } else {
        // The scene drew straight into the output: its alpha is forced opaque.
        states.SetRenderState(kPixelTest, kColourWrite, kWriteAlpha);
        states.SetRenderState(kBlend, kBlendEnable, 0);
        states.SetRenderState(kBlend, kBlendSeparateAlpha, 0);
        // No picture is passed, and just alpha is written, so the scene's colours stay as they
        // were drawn.
        DrawFullQuad(device, nullptr, &states);
    }
    device->Resolve(kCaptureResolve);
    ZUN::ITexture* picture = device->GetBoundColor(0);

    if (picture) {
        if (m_pCapture) CopyInto(device, picture, m_pCapture);
        if (m_pSecondCapture) CopyInto(device, picture, m_pSecondCapture);
    }
    states.Close();
    // Cleared before Finish, so a completion that enables the section again for another capture
    // isn't undone here.
    SetEnableFlags(GetEnableFlags() & ~uint32_t(kEnableRender));

    // The device's target 0 is drawn over by the next frame: the waiting side gets a copy.
    ZUN::ITexture* copy = m_pCompletion ? CopyOf(device, picture) : nullptr;
    Finish(copy);
    // The section lets go of its copy once the completion returns; a completion that keeps the
    // picture needs its own reference.
    ZUN::ObjectRef::Release(copy);
    return result;
}

void ScreenCaptureRenderSection::Finish(ZUN::ITexture* picture)
{
    // The pointer is taken and the members are cleared before the call, so the completion can set
    // up the next capture without losing it. The object pointed to must live until then. The
    // second texture stays set.
    Completion* completion = m_pCompletion;
    m_pCompletion = nullptr;
    SetCaptureTexture(nullptr);
    if (completion) (*completion)(picture);
}

} // namespace RenderLib
