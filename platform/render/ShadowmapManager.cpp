#include "platform/render/ShadowmapManager.h"

#include <atomic>

namespace ZUN {

static std::atomic<uint32_t> s_created{0};

bool CShadowmapManager::CreateShadowmaps(CRenderDevice* device, bool withColor, uint32_t argA, uint32_t argB,
                                         uint32_t argC, ITexture** colour, ITexture** depth)
{
    if (!colour || !depth) return false;
    *colour = nullptr;
    *depth = nullptr;
    auto* d = static_cast<CDepthBuffer*>(CTextureManager::Create(kClassDepthBuffer));
    uint32_t depthFormat = argC >= 24 ? kFormatDepthStencil : kFormatDepthAsColor;
    if (!d->Create(argA, argB, kUsageDepth, depthFormat, 0, device)) {
        ObjectRef::Release(d);
        return false;
    }
    CTexture2D* c = nullptr;
    if (withColor) {
        c = static_cast<CTexture2D*>(CTextureManager::Create(kClassTexture2D));
        if (!c->Create(argA, argB, 1, kFormatDepthAsColor, 0, 1, kUsageRenderTarget, 0, 0)) {
            ObjectRef::Release(c);
            ObjectRef::Release(d);
            return false;
        }
    }
    *colour = c;
    *depth = d;
    ++s_created;
    return true;
}

uint32_t CShadowmapManager::GetCreatedCount() { return s_created.load(); }

} // namespace ZUN
