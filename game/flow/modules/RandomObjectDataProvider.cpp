/*
 * Turns a type record's item probabilities into running totals once, at construction, so that a
 * uniform value can be mapped to an item by a search from the front.
 */
#include "game/flow/modules/RandomObjectDataProvider.h"

#include <cmath>

#include "libs/db/Queries.h"
#include "libs/db/TableRecords.h"


RandomObjectDataProvider::RandomObjectDataProvider(const ZUN::CObjectId& type) : m_type(type)
{
    Fill(DB::FindRandomObjectType(type));
}

RandomObjectDataProvider::RandomObjectDataProvider(const ZUN::CObjectId& type, const DB::RandomObjectType* record)
    : m_type(type)
{
    Fill(record);
}

void RandomObjectDataProvider::Fill(const DB::RandomObjectType* record)
{
    if (!record) return;
    m_entries.reserve(record->m_aItems.Count());
    float total = 0.0f;
    for (const DB::RandomObjectEntry* item : record->m_aItems) {
        Entry entry;
        if (item) {
            entry.id = item->m_oObject;
            entry.isDefault = item->m_bDefault;
            total += item->m_fProbability;
        }
        // Probabilities 0.2, 0.3 and 0.5 become 0.2, 0.5 and 1.0. A null item keeps its place with
        // the total unchanged, so indices still match the record's.
        entry.cumulativeWeight = total;
        m_entries.push_back(entry);
    }
}

RandomObject::IDataProvider::Entry RandomObjectDataProvider::GetEntry(size_t index) const
{
    return index < m_entries.size() ? m_entries[index] : Entry{};
}

size_t RandomObjectDataProvider::GetDefaultIndex() const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].isDefault) return i;
    return 0;
}

size_t RandomObjectDataProvider::FindIndex(float value) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const float weight = m_entries[i].cumulativeWeight;
        // The first match wins, so an entry that adds no weight to the one before it is not
        // reached.
        if (weight > value || std::fabs(weight - value) <= kWeightTolerance) return i;
    }
    return 0;
}
