// The physics properties of track objects by the 64-bit id of their name: the templates of
// the configuration and one derived entry per distinct scene-object id. Ordered by id (high
// word, then low word, unsigned) and searched by bisection. Reflected, so that data paths
// from the published manager reach each entry's properties ("entries", each with its "key"
// and "properties") and tune them while a race runs.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/collisionlib/ObjectProperties.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"

class CollidableObjectPropertyMap {
public:
    struct Entry {
        uint64_t key = 0;
        Physics::ObjectProperties properties;
        ZUN_METADATA_DECLARE(Entry);
    };

    CollidableObjectPropertyMap() = default;
    CollidableObjectPropertyMap(const CollidableObjectPropertyMap&) = delete;
    CollidableObjectPropertyMap& operator=(const CollidableObjectPropertyMap&) = delete;
    ~CollidableObjectPropertyMap() { Clear(); }

    // The entry of the key, or null.
    Physics::ObjectProperties* Find(uint64_t key);
    const Physics::ObjectProperties* Find(uint64_t key) const;
    // Stores a copy under the key, replacing an entry already there.
    Physics::ObjectProperties* InsertOrReplace(uint64_t key, const Physics::ObjectProperties& properties);
    // The entry of the key, made with reset properties when there was none.
    Physics::ObjectProperties* FindOrInsert(uint64_t key);

    size_t Count() const { return m_entries.Count(); }
    Entry& At(size_t i) { return *m_entries[i]; }
    const Entry& At(size_t i) const { return *m_entries[i]; }
    bool IsEmpty() const { return m_entries.Count() == 0; }
    void Clear();

private:
    // Where the key is, or would go to keep the order.
    size_t LowerBound(uint64_t key) const;

    // Entries stay where they are while others are added: processors keep pointers to them.
    ZUN::CGrowableArray<Entry*> m_entries;

public:
    ZUN_METADATA_DECLARE(CollidableObjectPropertyMap);
};
