/*
 * Keeps row looks in a map that holds just the rows given one; the others read as normal.
 */
#include "libs/widget/PTK_MapListModel.h"

#include "platform/engine/Log.h"

bool PTK_MapListModel::SetRowState(int32_t key, int32_t state)
{
    if (!IsMapKey(key)) {
        ZUN::AssertFailed("PTK_MapListModel::SetRowState", "a row key lies outside 0 to 255");
        return false;
    }
    m_aRowStates[uint8_t(key)] = state;
    return true;
}

int32_t PTK_MapListModel::GetRowState(int32_t row)
{
    // Tested before the cast, or row -1 would read the look stored under 255.
    if (!IsMapKey(row)) return kRowNormal;
    const auto found = m_aRowStates.find(uint8_t(row));
    return found == m_aRowStates.end() ? kRowNormal : found->second;
}
