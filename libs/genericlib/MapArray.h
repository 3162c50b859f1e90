// The sorted table from a 64-bit id (an object id or a type-descriptor id) to an object
// pointer: creator tables, class tables, a macro controller's modules by interface.
#pragma once
#include <cstddef>
#include <utility>

#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/SortedIdMap.h"
#include "libs/genericlib/TypeDescriptor.h"

namespace ZUN {

class MapArray {
public:
    using Entry = SortedIdMap<void*>::Entry;
    static constexpr size_t kPreallocatedCapacity = 128;

    // Reserves room for `capacity` entries at once when not zero.
    explicit MapArray(size_t capacity = 0);

    size_t Count() const { return m_map.Count(); }
    bool Empty() const { return m_map.Empty(); }
    Entry* begin() { return m_map.begin(); }
    Entry* end() { return m_map.end(); }
    const Entry* begin() const { return m_map.begin(); }
    const Entry* end() const { return m_map.end(); }

    // The pointer stored under the id (the two hash words; the third is not compared),
    // or null.
    void* Find(const CObjectId& id) const;
    template <typename T>
    T* FindAs(const CObjectId& id) const
    {
        return static_cast<T*>(Find(id));
    }
    // The address of the pointer stored under the id; an absent id is inserted with a
    // null pointer at its sorted place. Null only when the table could not grow.
    void** FindOrInsert(const CObjectId& id);
    static Entry& MakeEntry(Entry& entry, const CObjectId& id, void* pointer);
    // Overwrites the hinted entry when it has the same key, else inserts in order.
    // Returns the stored entry (null when the table could not grow).
    Entry* InsertAtHint(Entry* hint, const Entry& entry);
    bool InsertOrAssign(const CObjectId& id, void* pointer);
    bool Erase(const CObjectId& id);
    void Clear() { m_map.Clear(); }

    // Files an object under every interface its descriptor derives from below "IModule"
    // (neither "IModule" itself nor the object's own class); a later object under the same
    // interface replaces the earlier one. False for null or for a non-module.
    bool RegisterByInterfaces(void* object, const TypeDescriptor* descriptor);
    template <typename T>
    bool RegisterByInterfaces(T* object)
    {
        return object && RegisterByInterfaces(static_cast<void*>(object), object->GetTypeDescriptor());
    }

    // When the id maps to a metadata class: a new instance from its instancer; else null.
    void* CreateInstanceById(const CObjectId& id) const;

private:
    SortedIdMap<void*> m_map;
};

} // namespace ZUN
