/*
 * Forwards row queries to the wrapped model after translating the row through a table that a
 * remapper can rewrite, and fails or answers empty without a model.
 */
#include "game/online/models/RemappingModelBase.h"

#include "libs/text/TextEntry.h"

RemappingModelBase::RemappingModelBase() { ResetRemap(); }

void RemappingModelBase::ResetRemap()
{
    for (uint32_t i = 0; i < kTableSize; ++i) m_aTable[i] = int32_t(i);
}

void RemappingModelBase::RefreshRemap()
{
    if (m_pRemapper) m_pRemapper->Remap(m_aTable);
    else ResetRemap();
}

int32_t RemappingModelBase::MapRow(int32_t row) const
{
    // Rows outside the table pass unchanged, which also keeps a negative row from indexing it.
    return row >= 0 && row < int32_t(kTableSize) ? m_aTable[row] : row;
}

int32_t RemappingModelBase::GetRowState(int32_t row)
{
    return m_pModel ? m_pModel->GetRowState(MapRow(row)) : kRowNormal;
}

bool RemappingModelBase::GetImage(int32_t row, uint32_t column, ZUN::CObjectId* out)
{
    return m_pModel && m_pModel->GetImage(MapRow(row), column, out);
}

PTK_ListModel* RemappingModelBase::GetSubModel(int32_t row, uint32_t column)
{
    return m_pModel ? m_pModel->GetSubModel(MapRow(row), column) : nullptr;
}

bool RemappingModelBase::GetText(int32_t row, uint32_t column, TextLib::TextEntry* out)
{
    if (column == 0) {
        if (!out || !IsValidIndex(row)) return false;
        // The place uses the shown row, not the mapped one: if m_aTable[0] is 3, the first line
        // shows 1 beside the texts of wrapped row 3.
        out->SetNumber(row + 1);
        return true;
    }
    return m_pModel && m_pModel->GetText(MapRow(row), column, out);
}
