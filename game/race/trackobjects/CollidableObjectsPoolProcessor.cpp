/*
 * Sorts the index array instead of the table, so entry ids, being table positions, stay valid.
 */
#include "game/race/trackobjects/CollidableObjectsPoolProcessor.h"

#include <algorithm>

void CollidableObjectsPoolProcessor::SortAll()
{
    std::stable_sort(m_order.Data(), m_order.Data() + m_order.Count(),
                     [this](uint32_t a, uint32_t b) { return m_entries[a].key < m_entries[b].key; });
}
