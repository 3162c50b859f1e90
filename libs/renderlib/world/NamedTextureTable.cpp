/*
 * Keeps textures in a vector sorted by id, so that Add and Find share one binary search.
 */
#include "libs/renderlib/world/NamedTextureTable.h"

#include <algorithm>

namespace RenderLib {

namespace {
bool IdBelow(const std::pair<uint64_t, ZUN::ITexture*>& entry, uint64_t id) { return entry.first < id; }
} // namespace

bool NamedTextureTable::Add(uint64_t id, ZUN::ITexture* texture)
{
    if (!texture) return false;
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), id, IdBelow);
    if (it != m_entries.end() && it->first == id) {
        // The entry count stays the same; only the texture held under this id changes.
        ZUN::AssignRef(it->second, texture);
        return true;
    }
    ZUN::ObjectRef::AddRef(texture);
    // Inserting at the lower bound keeps the order: with ids 10 and 30, id 20 goes to index 1.
    m_entries.insert(it, {id, texture});
    return true;
}

ZUN::ITexture* NamedTextureTable::Find(uint64_t id) const
{
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), id, IdBelow);
    // No reference is added for the caller.
    return it != m_entries.end() && it->first == id ? it->second : nullptr;
}

void NamedTextureTable::Clear()
{
    for (auto& entry : m_entries) ZUN::ObjectRef::Release(entry.second);
    m_entries.clear();
}

} // namespace RenderLib
