/*
 * A linear list with unique keys: Set swaps the pointer in place when the key exists. The replaced
 * entry is not deleted, since the store does not own it.
 */
#include "game3d/resources/CommandData.h"

EntryInterface* CommandData::Find(const ZUN::CObjectId& key) const
{
    for (const auto& [k, entry] : m_entries) {
        if (k == key) return entry;
    }
    return nullptr;
}

void CommandData::Set(const ZUN::CObjectId& key, EntryInterface* entry)
{
    for (auto& [k, e] : m_entries) {
        if (k == key) {
            e = entry;
            return;
        }
    }
    m_entries.emplace_back(key, entry);
}
