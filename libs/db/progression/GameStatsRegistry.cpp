/*
 * Keeps a table of statistics sorted by type id and publishes its named entries in the global
 * metadata registry. Register and Unregister change both; GetOrAdd touches the table alone. The
 * type id is read from the object itself.
 */
#include "libs/db/progression/GameStatsRegistry.h"

#include <utility>

#include "libs/genericlib/MetadataRegistryContext.h"

namespace dblib {

GameStatsRegistry::Entry* GameStatsRegistry::FindOrAdd(uint64_t typeId)
{
    size_t at = LowerBound(typeId);
    if (at < m_entries.Count() && m_entries[at].uiTypeId == typeId) return &m_entries[at];
    size_t count = m_entries.Count();
    // Doubles the room with a floor of 16: 3 entries ask for 16, 16 ask for 32.
    size_t wanted = count * 2 > 16 ? count * 2 : 16;
    if (count + 1 > m_entries.Capacity() && !m_entries.Reserve(wanted)) return nullptr;
    Entry added;
    added.uiTypeId = typeId;
    if (!m_entries.InsertAt(at, std::move(added))) return nullptr;
    return &m_entries[at];
}

// The slot lies inside the growable table, so a later insertion or removal may leave the pointer
// stale.
Statistic** GameStatsRegistry::GetOrAdd(uint64_t typeId)
{
    Entry* entry = FindOrAdd(typeId);
    return entry ? &entry->pObject : nullptr;
}

bool GameStatsRegistry::Register(const char* name, Statistic* object, ZUN::Metadata::Class* cls)
{
    if (!object || !name) return false;
    Entry* entry = FindOrAdd(*object->GetTypeId());
    if (!entry) return false;
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    // The replaced object's name would otherwise go on pointing at it.
    if (!entry->szName.empty() && entry->szName != name) registry->Unregister(entry->szName.c_str());
    // Filled before publishing, so Find knows the object even when Insert fails and false is
    // returned.
    entry->pObject = object;
    entry->szName = name;
    entry->pClass = cls;
    return registry->Insert(name, static_cast<void*>(object), cls, 0) != nullptr;
}

void GameStatsRegistry::Unregister(Statistic* object, ZUN::Metadata::Class* cls)
{
    if (!object) return;
    uint64_t typeId = *object->GetTypeId();
    size_t at = LowerBound(typeId);
    if (at >= m_entries.Count() || m_entries[at].uiTypeId != typeId) return;
    // Unpublished first, because the name is stored in the entry about to go.
    if (!m_entries[at].szName.empty()) GetGlobalMetadataRegistry()->Unregister(m_entries[at].szName.c_str());
    m_entries.RemoveAt(at);
}

GameStatsRegistry* GetGameStatsRegistry()
{
    static GameStatsRegistry s_registry;
    return &s_registry;
}

} // namespace dblib
