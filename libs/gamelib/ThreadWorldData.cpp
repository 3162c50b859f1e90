/*
 * Fills and invalidates the update side's slot, and holds the device's frame queue setting at 0
 * until destruction.
 */
#include "libs/gamelib/ThreadWorldData.h"

#include "platform/render/RenderDevice.h"

CThreadWorldData::~CThreadWorldData()
{
    if (m_bSaved && m_pDevice) m_pDevice->SetFrameQueueSetting(m_uiSaved);
}

void CThreadWorldData::StoreVectors(const ZUN::GVector3& a, const ZUN::GVector3& b)
{
    Slot& s = GetUpdateSlot();
    s.vA = a;
    s.vB = b;
    s.bValid = true;
}

void CThreadWorldData::FirstHook()
{
    GetUpdateSlot().bValid = false;
}

bool CThreadWorldData::ThirdHook()
{
    // Saving once only keeps the 0 written here from replacing the value to restore.
    if (m_pDevice && !m_bSaved) {
        m_uiSaved = m_pDevice->GetFrameQueueSetting();
        m_bSaved = true;
        m_pDevice->SetFrameQueueSetting(0);
    }
    return false;
}
