#include "game/flow/modules/RandomObjectDataProvider.h"

#include "libs/db/Queries.h"
#include "libs/db/TableRecords.h"

RandomObjectDataProvider::RandomObjectDataProvider(const ZUN::CObjectId& type) : m_pType(DB::FindRandomObjectType(type))
{
}

size_t RandomObjectDataProvider::GetItemCount() const { return m_pType ? m_pType->m_aItems.Count() : 0; }

ZUN::CObjectId RandomObjectDataProvider::GetItem(size_t index) const
{
    if (index >= GetItemCount() || !m_pType->m_aItems[index]) return ZUN::CObjectId();
    return m_pType->m_aItems[index]->m_oObject;
}

float RandomObjectDataProvider::GetProbability(size_t index) const
{
    if (index >= GetItemCount() || !m_pType->m_aItems[index]) return 0.0f;
    return m_pType->m_aItems[index]->m_fProbability;
}
