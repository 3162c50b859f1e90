// Target bindings for a stretch of drawing: the binding found when the context opened is
// put back when it closes (or is destroyed open).
#pragma once
#include <cstdint>

#include "platform/render/Texture.h"

namespace ZUN {

class CRenderDevice;

class CRenderDeviceTargetContext {
public:
    // A context opened on the device (a null device leaves it closed).
    explicit CRenderDeviceTargetContext(CRenderDevice* device = nullptr);
    // Opens a closed context; false when it is open already or the device is null.
    bool Open(CRenderDevice* device);
    CRenderDeviceTargetContext(const CRenderDeviceTargetContext&) = delete;
    CRenderDeviceTargetContext& operator=(const CRenderDeviceTargetContext&) = delete;
    ~CRenderDeviceTargetContext();

    // Binds up to four colour targets (null entries bind nothing in their slot) and a
    // depth buffer; 1, or 0 when the context is closed.
    int SetRenderTarget(ITexture* const* colours, uint32_t count, ITexture* depth);
    int SetRenderTarget(ITexture* colour, ITexture* depth)
    {
        return SetRenderTarget(&colour, colour ? 1u : 0u, depth);
    }
    void Close();
    bool IsOpen() const { return m_bOpen; }
    CRenderDevice* GetDevice() const { return m_pDevice; }

private:
    CRenderDevice* m_pDevice;
    ITexture* m_saved[4] = {nullptr, nullptr, nullptr, nullptr};
    ITexture* m_pSavedDepth = nullptr;
    uint32_t m_savedCount = 0;
    bool m_bOpen = false;
};

} // namespace ZUN
