/*
 * Makes textures shaped like a given one, and passes depth copies and blurs to the device as
 * recorded blits. Initialize has to succeed first, since both blit calls return 0 without a stored
 * device, even if the context has its own. Counters and last-call values change only after the
 * device accepts the blit, so they describe successful calls alone.
 */
#include "platform/render/TextureUtils.h"

#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceTargetContext.h"

namespace ZUN {

TextureUtils::~TextureUtils() { ObjectRef::Release(m_pTexture); }

bool TextureUtils::Initialize(CRenderDevice* device, ITexture* texture, const char*)
{
    if (!device) return false;
    // Kept as a plain pointer that the destructor does not release, so the device has to outlive
    // its use here.
    m_pDevice = device;
    AssignRef(m_pTexture, texture);
    return true;
}

ITexture* TextureUtils::CreateCompatibleWorkBuffer(ITexture* like)
{
    if (!like || !like->IsCreated()) return nullptr;
    // Made from the class id of `like`, which is what the casts below rely on.
    ITexture* t = CTextureManager::Create(like->GetClassId());
    if (!t) return nullptr;
    int ok = 0;
    if (like->IsDepthBuffer()) {
        ok = static_cast<CDepthBuffer*>(t)->Create(like->GetWidth(), like->GetHeight(), like->GetUsage(),
                                                   like->GetFormat(), like->GetMultisample(), m_pDevice);
    } else if (like->GetClassId() == kClassTexture2D) {
        ok = static_cast<CTexture2D*>(t)->Create(like->GetWidth(), like->GetHeight(), like->GetLevels(),
                                                 like->GetFormat(), 0, 1, like->GetUsage(), 0,
                                                 like->GetMultisample());
    }
    // `ok` is also still 0 for a class that is neither a depth buffer nor a 2D texture, so such a
    // request ends here with null.
    if (!ok) {
        ObjectRef::Release(t);
        return nullptr;
    }
    return t;
}

int TextureUtils::BlitDepth(CRenderDeviceTargetContext* context, ITexture* source, const GVector2& topLeft,
                            const GVector2& bottomRight)
{
    if (!m_pDevice || !source) return 0;
    CRenderDevice* device = context ? context->GetDevice() : m_pDevice;
    if (!device->RecordBlit(source)) return 0;
    m_lastTopLeft = topLeft;
    m_lastBottomRight = bottomRight;
    ++m_blits;
    return 1;
}

int TextureUtils::Blur(CRenderDeviceTargetContext* context, ITexture* texture, uint32_t mode,
                       const SViewport& viewport, uint32_t passes, uint32_t faces)
{
    if (!m_pDevice || !texture) return 0;
    CRenderDevice* device = context ? context->GetDevice() : m_pDevice;
    if (!device->RecordBlit(texture)) return 0;
    // Only the viewport's width and height are kept, and the texture pointer holds no reference,
    // so it may outlive the texture.
    m_lastBlur = BlurCall{texture, mode, passes, faces, viewport.Width, viewport.Height};
    ++m_blurs;
    return 1;
}

} // namespace ZUN
