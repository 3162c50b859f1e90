/*
 * Turns a batch's painted texture into its target texture, over as many runs as the device needs.
 * The pending flag kept in the batch links the runs: the first requests the conversion, later ones
 * only poll the target's status word.
 */
#include "game3d/resources/TextureCompression.h"

#include "game3d/resources/GraphicResourceManagerBase.h"
#include "game3d/resources/TextureWriteData.h"
#include "libs/zunutils/ComposedTextureRender.h"
#include "platform/render/Engine.h"
#include "platform/render/TextureConversion.h"

bool TextureCompression::Run(WorkSequence::SequenceData* data)
{
    using ZUN::CTextureConversion;
    auto* batch = static_cast<TextureWriteData*>(data);
    if (!batch || !batch->m_pTargetTexture || batch->m_bPaintedOnProcessor) return true;
    // Every batch converts its own painting: a target an earlier batch converted (the chassis
    // before its livery) would otherwise keep showing the earlier painting.
    if (!batch->m_bConversionPending) {
        ZUN::CRenderDevice* device = m_pManager && m_pManager->GetEngine() ? m_pManager->GetEngine()->GetRenderDevice()
                                                                         : nullptr;
        if (!device && batch->m_pRenderer) device = batch->m_pRenderer->GetDevice();
        if (!CTextureConversion::ConvertTexture(device, batch->m_pSourceTexture, batch->m_pTargetTexture)) {
            // Failure travels in the batch; the return value must still be true, because false
            // asks for another run.
            batch->SetFailed();
            return true;
        }
    }
    // Read right after the request too, so a conversion that completes at once needs one run.
    batch->m_bConversionPending =
        (CTextureConversion::GetStatusWord(batch->m_pTargetTexture) & CTextureConversion::kStatusConversionPending) != 0;
    return !batch->m_bConversionPending;
}
