/*
 * Captures the device's colour and depth targets on opening, lets the caller bind others, and
 * rebinds the captured ones on close or destruction. The context holds its own references in
 * between, and the device counts how many contexts are open.
 */
#include "platform/render/RenderDeviceTargetContext.h"

#include "platform/render/RenderDevice.h"

namespace ZUN {

CRenderDeviceTargetContext::CRenderDeviceTargetContext(CRenderDevice* device) : m_pDevice(nullptr) { Open(device); }

bool CRenderDeviceTargetContext::Open(CRenderDevice* device)
{
    // Opening twice would overwrite the saved targets and lose their references.
    if (m_bOpen || !device) return false;
    m_pDevice = device;
    m_bOpen = true;
    ++m_pDevice->m_openTargetContexts;
    for (uint32_t i = 0; i < 4; ++i) {
        m_saved[i] = m_pDevice->GetBoundColor(i);
        ObjectRef::AddRef(m_saved[i]);
    }
    m_pSavedDepth = m_pDevice->GetBoundDepth();
    ObjectRef::AddRef(m_pSavedDepth);
    m_savedCount = m_pDevice->GetBoundCount();
    return true;
}

CRenderDeviceTargetContext::~CRenderDeviceTargetContext() { Close(); }

int CRenderDeviceTargetContext::SetRenderTarget(ITexture* const* colours, uint32_t count, ITexture* depth)
{
    if (!m_bOpen) return 0;
    return m_pDevice->BindTargets(colours, count, depth, true);
}

void CRenderDeviceTargetContext::Close()
{
    if (!m_bOpen) return;
    // Putting the earlier binding back is not a new bind of the frame: not recorded.
    m_pDevice->BindTargets(m_saved, m_savedCount, m_pSavedDepth, false);
    // Released only after the rebind has used them; all four slots, whatever m_savedCount says,
    // because Open referenced all four.
    for (ITexture*& t : m_saved) {
        ObjectRef::Release(t);
        t = nullptr;
    }
    ObjectRef::Release(m_pSavedDepth);
    m_pSavedDepth = nullptr;
    m_bOpen = false;
    --m_pDevice->m_openTargetContexts;
}

} // namespace ZUN
