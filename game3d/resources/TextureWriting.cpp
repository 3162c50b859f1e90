#include "game3d/resources/TextureWriting.h"

#include <cstdio>
#include <string>

#include "game3d/resources/TextureWriteData.h"
#include "libs/zunutils/ComposedTexture.h"
#include "platform/render/Object3d.h"
#include "platform/render/Texture.h"

bool TextureWriting::Run(WorkSequence::SequenceData* data)
{
    auto* batch = static_cast<TextureWriteData*>(data);
    if (!batch) return true;
    // A target keeping 8-bit colour (the work textures) gets the painting's flat layers on the
    // processor: a device that only records draws no pixels, and the GPU's drawing of the
    // layers does not give the painting yet. Other targets wait for the conversion.
    ZUN::ITexture* target = batch->m_pTargetTexture;
    const bool paintHere = target && target->KeepsPixels() &&
                           (target->GetFormat() == ZUN::kFormatColor || target->GetFormat() == ZUN::kFormatA8R8G8B8);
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
        if (!composed->Update(batch->m_pRenderer, &why) || (paintHere && !composed->PaintPixels(target, &why))) {
            batch->SetFailed();
            std::fprintf(stderr, "car textures: %s\n", why.c_str());
        }
    }
    batch->m_bPaintedOnProcessor = paintHere && !batch->IsFailed();
    return true;
}
