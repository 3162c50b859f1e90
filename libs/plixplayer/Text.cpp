// Static text characters: their table of text records.
#include "libs/plixplayer/Text.h"

#include "platform/engine/Log.h"

bool CXR_ZText::CreateTextRecords(size_t count)
{
    ZUN_CHECK(!m_aRecords, "CXR_ZText::CreateTextRecords", "The textrecords is already set up!");
    if (m_aRecords) return false;
    m_aRecords = std::make_unique<CXR_ZTextRecord[]>(count);
    m_uiRecordCount = count;
    return true;
}

CXR_ZTextRecord* CXR_ZText::GetTextRecords(size_t index)
{
    ZUN_CHECK(index < m_uiRecordCount, "CXR_ZText::GetTextRecords", "Index out of range!");
    return index < m_uiRecordCount ? &m_aRecords[index] : nullptr;
}
