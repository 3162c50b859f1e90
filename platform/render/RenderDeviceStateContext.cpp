/*
 * Saves a render state's value the first time the context changes it and writes it back on close,
 * which the destructor also triggers. The device counts its open contexts, and it must outlive an
 * open one because closing writes through a raw pointer.
 */
#include "platform/render/RenderDeviceStateContext.h"

#include "platform/engine/Log.h"
#include "platform/render/RenderDevice.h"

namespace ZUN {

CRenderDeviceStateContext::CRenderDeviceStateContext(CRenderDevice* device) : m_pDevice(nullptr) { Open(device); }

bool CRenderDeviceStateContext::Open(CRenderDevice* device)
{
    if (m_bOpen || !device) return false;
    m_pDevice = device;
    m_bOpen = true;
    ++m_pDevice->m_openStateContexts;
    return true;
}

CRenderDeviceStateContext::~CRenderDeviceStateContext() { Close(); }

bool CRenderDeviceStateContext::SetRenderState(uint32_t kind, uint32_t state, uint32_t value)
{
    if (!m_bOpen || kind >= CRenderDevice::kStateKinds || state >= CRenderDevice::kMaxRenderStates) return false;
    bool known = false;
    for (uint32_t i = 0; i < m_savedCount; ++i)
        if (m_saved[i].kind == kind && m_saved[i].state == state) known = true;
    if (!known) {
        // Only a new state needs a slot: with the table full, states already saved can still be
        // changed.
        if (m_savedCount == kMaxSaved) {
            ZUN_CHECK(false, "CRenderDeviceStateContext::SetRenderState", "too many states in one context");
            return false;
        }
        // Read before the write below: a state going 1, 2, 3 saves only 1, which Close puts back.
        m_saved[m_savedCount++] = {kind, state, m_pDevice->GetRenderState(kind, state)};
    }
    m_pDevice->SetRenderStateRaw(kind, state, value, true);
    return true;
}

void CRenderDeviceStateContext::Close()
{
    if (!m_bOpen) return;
    // Latest first, so that the value found at the first set is what remains.
    while (m_savedCount > 0) {
        const Saved& s = m_saved[--m_savedCount];
        m_pDevice->SetRenderStateRaw(s.kind, s.state, s.value, false);
    }
    m_bOpen = false;
    --m_pDevice->m_openStateContexts;
}

} // namespace ZUN
