/*
 * Forwards the save queue's calls to the current helper; without one, the name is null, the slot
 * is -1 and the rest does nothing.
 */
#include "game/flow/modules/SaveHelperProvider.h"

void SaveHelperProvider::Prepare(const ZUN::CObjectId& extra)
{
    if (m_pHelper) m_pHelper->Prepare(extra);
}

const char* SaveHelperProvider::GetNamePattern() const { return m_pHelper ? m_pHelper->GetInstanceName() : nullptr; }

int32_t SaveHelperProvider::GetRequestValue() const { return m_pHelper ? m_pHelper->GetInstanceIndex() : -1; }

void SaveHelperProvider::OnCompleted()
{
    if (m_pHelper) m_pHelper->Release();
}
