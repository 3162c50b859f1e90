/*
 * Keeps heap-allocated entries in an array sorted by ascending key, one entry per key. Lookup and
 * insertion share one binary search, so the order must hold after every change. The array stores
 * pointers, so an insertion shifts those and not the records, and a returned record stays in place
 * until its entry is freed.
 */
#include "game/race/trackobjects/CollidableObjectPropertyMap.h"

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(CollidableObjectPropertyMap::Entry, "CollidableObjectPropertyMap::Entry")
{
    c.NoInstancer();
    c.Member("key", &CollidableObjectPropertyMap::Entry::key).NotSaved();
    c.Member("properties", &CollidableObjectPropertyMap::Entry::properties).NotSaved();
}

// The entries are the map's: read and tuned through paths, never added or dropped there
// (nothing loads the map as a record).
ZUN_METADATA_DEFINE(CollidableObjectPropertyMap, "CollidableObjectPropertyMap")
{
    c.NoInstancer();
    c.Member("entries", &CollidableObjectPropertyMap::m_entries).NotSaved();
}

size_t CollidableObjectPropertyMap::LowerBound(uint64_t key) const
{
    // The 64-bit value orders by the high word first, then the low word, both unsigned.
    size_t lo = 0, hi = m_entries.Count();
    // Keys before lo are smaller than the wanted one, and keys from hi on are not. With keys 10,
    // 20, 30, a search for 20 sets hi to 1, then lo to 1, and returns 1. A search for 40 returns
    // 3, the count, so callers test the index before reading.
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (m_entries[mid]->key < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

Physics::ObjectProperties* CollidableObjectPropertyMap::Find(uint64_t key)
{
    const size_t at = LowerBound(key);
    return at < m_entries.Count() && m_entries[at]->key == key ? &m_entries[at]->properties : nullptr;
}

const Physics::ObjectProperties* CollidableObjectPropertyMap::Find(uint64_t key) const
{
    return const_cast<CollidableObjectPropertyMap*>(this)->Find(key);
}

Physics::ObjectProperties* CollidableObjectPropertyMap::InsertOrReplace(uint64_t key,
                                                                        const Physics::ObjectProperties& properties)
{
    if (Physics::ObjectProperties* existing = Find(key)) {
        *existing = properties;
        return existing;
    }
    Physics::ObjectProperties* made = FindOrInsert(key);
    if (made) *made = properties;
    return made;
}

// The result does not tell whether the key was already there; null means that no entry could be
// added.
Physics::ObjectProperties* CollidableObjectPropertyMap::FindOrInsert(uint64_t key)
{
    const size_t at = LowerBound(key);
    if (at < m_entries.Count() && m_entries[at]->key == key) return &m_entries[at]->properties;
    Entry* entry = MemNew<Entry>();
    if (!entry) return nullptr;
    entry->key = key;
    // The array has not taken the entry when this fails, so it is freed here.
    if (!m_entries.InsertAt(at, entry)) {
        MemDeleteObject(entry);
        return nullptr;
    }
    return &entry->properties;
}

void CollidableObjectPropertyMap::Clear()
{
    for (Entry* e : m_entries) MemDeleteObject(e);
    m_entries.Destroy();
}
