#include "game3d/resources/TextureWriting.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "game3d/resources/TextureWriteData.h"
#include "libs/zunutils/ComposedTexture.h"
#include "libs/zunutils/ComposedTextureRender.h"
#include "platform/render/Object3d.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"

namespace {

std::atomic<uint32_t> g_paintedOnGpu{0};
std::atomic<uint32_t> g_paintedOnProcessor{0};

} // namespace

bool TextureWriting::Run(WorkSequence::SequenceData* data)
{
    auto* batch = static_cast<TextureWriteData*>(data);
    if (!batch) return true;
    // A device drawing through a backend paints on the GPU and the conversion copies the
    // painting into the target. A device that only records draws no pixels: a target keeping
    // 8-bit colour (the work textures) gets the painting's flat layers on the processor, other
    // targets wait for the conversion.
    ZUN::ITexture* target = batch->m_pTargetTexture;
    const ZUN::CRenderDevice* device = batch->m_pRenderer ? batch->m_pRenderer->GetDevice() : nullptr;
    const bool onGpu = device && device->GetBackend();
    const bool paintHere = !onGpu && target && target->KeepsPixels() &&
                           (target->GetFormat() == ZUN::kFormatColor || target->GetFormat() == ZUN::kFormatA8R8G8B8);
    // Decals are painted at the size of the renderer's work targets, as the GPU paints them.
    const ZUN::ITexture* work = batch->m_pRenderer ? batch->m_pRenderer->GetColorTarget(0) : nullptr;
    const uint32_t workSize = work ? work->GetWidth() : 0;
    for (size_t i = 0; i < batch->m_items.Count(); ++i) {
        CComposedTexture* composed = batch->m_items[i].m_pComposedTexture;
        if (!composed) continue;
        if (batch->m_pProjectionObject) {
            ZUN::GMatrix inverse;
            // A projection object without an inverse (flattened) keeps the last projection.
            if (D3DXMatrixInverse(&inverse, nullptr, &batch->m_pProjectionObject->GetWorldMatrix()))
                composed->SetReferenceTransform(inverse);
        }
        std::string why;
        if (!composed->Update(batch->m_pRenderer, &why) || (paintHere && !composed->PaintPixels(target, &why, workSize))) {
            batch->SetFailed();
            std::fprintf(stderr, "car textures: %s\n", why.c_str());
            continue;
        }
        if (onGpu) ++g_paintedOnGpu;
        else if (paintHere) ++g_paintedOnProcessor;
    }
    batch->m_bPaintedOnProcessor = paintHere && !batch->IsFailed();
    return true;
}

TextureWriting::PaintCounts TextureWriting::GetPaintCounts()
{
    PaintCounts counts;
    counts.onGpu = g_paintedOnGpu.load();
    counts.onProcessor = g_paintedOnProcessor.load();
    return counts;
}
