#include "game3d/resources/TextureWriting.h"

#include "game3d/resources/TextureWriteData.h"
#include "libs/zunutils/ComposedTexture.h"
#include "platform/render/Object3d.h"

bool TextureWriting::Run(WorkSequence::SequenceData* data)
{
    auto* batch = static_cast<TextureWriteData*>(data);
    if (!batch) return true;
    for (size_t i = 0; i < batch->m_items.Count(); ++i) {
        CComposedTexture* composed = batch->m_items[i].m_pComposedTexture;
        if (!composed) continue;
        if (batch->m_pProjectionObject) {
            ZUN::GMatrix inverse;
            // A projection object without an inverse (flattened) keeps the last projection.
            if (D3DXMatrixInverse(&inverse, nullptr, &batch->m_pProjectionObject->GetWorldMatrix()))
                composed->SetReferenceTransform(inverse);
        }
        if (!composed->Update(batch->m_pRenderer)) batch->SetFailed();
    }
    return true;
}
