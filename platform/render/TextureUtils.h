// Texture helpers of the device: work buffers shaped like a given target, and depth
// copies from a depth texture into a bound colour or depth target.
#pragma once
#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/render/Texture.h"

namespace ZUN {

class CRenderDevice;
class CRenderDeviceTargetContext;
struct SViewport;

class TextureUtils {
public:
    TextureUtils() = default;
    TextureUtils(const TextureUtils&) = delete;
    TextureUtils& operator=(const TextureUtils&) = delete;
    ~TextureUtils();

    // Needs a device; `texture` and `name` pick a shader texture the copies would use
    // (none: the built-in one). False without a device.
    bool Initialize(CRenderDevice* device, ITexture* texture, const char* name);
    bool IsInitialized() const { return m_pDevice != nullptr; }

    // A new texture (one reference for the caller) of the same class, size, format and
    // usage as `like`; null when `like` is null or the creation fails.
    ITexture* CreateCompatibleWorkBuffer(ITexture* like);

    // Copies the source rectangle (0..1 of the source) of a depth texture into what the
    // context has bound. 1 on success, 0 without a device or source.
    int BlitDepth(CRenderDeviceTargetContext* context, ITexture* source, const GVector2& topLeft,
                  const GVector2& bottomRight);
    uint32_t GetBlitCount() const { return m_blits; }

    // Blurs a texture in place (the context has it bound): `mode` picks the kernel, `passes`
    // how often it runs, `faces` the cube faces (all bits: every face). The device logs it as
    // a blit of the texture into what is bound. 1 on success, 0 without a device or texture.
    int Blur(CRenderDeviceTargetContext* context, ITexture* texture, uint32_t mode, const SViewport& viewport,
             uint32_t passes, uint32_t faces);
    struct BlurCall {
        const ITexture* texture = nullptr;
        uint32_t mode = 0;
        uint32_t passes = 0;
        uint32_t faces = 0;
        uint32_t width = 0;  // of the viewport given
        uint32_t height = 0;
    };
    uint32_t GetBlurCount() const { return m_blurs; }
    const BlurCall& GetLastBlur() const { return m_lastBlur; }
    const GVector2& GetLastBlitTopLeft() const { return m_lastTopLeft; }
    const GVector2& GetLastBlitBottomRight() const { return m_lastBottomRight; }

private:
    CRenderDevice* m_pDevice = nullptr;
    ITexture* m_pTexture = nullptr;
    uint32_t m_blits = 0;
    uint32_t m_blurs = 0;
    BlurCall m_lastBlur;
    GVector2 m_lastTopLeft;
    GVector2 m_lastBottomRight;
};

} // namespace ZUN
