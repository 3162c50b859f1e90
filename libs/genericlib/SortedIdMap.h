// Tables keyed by object ids (the named-object registry, property tables, factories):
// a growable array kept in ascending id order and searched by lower bound.
#pragma once
#include <cstdint>
#include <utility>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

// First position in [first, last) whose key is not less than `id`; `keyOf` reads a key.
template <typename It, typename KeyOf>
It LowerBoundById(It first, It last, const ZUN::CObjectId& id, KeyOf keyOf)
{
    auto count = last - first;
    while (count > 0) {
        auto half = count / 2;
        It mid = first + half;
        if (keyOf(*mid).IsLess(id)) {
            first = mid + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return first;
}

// Linear search of an id array; the first equal id's index, or the count.
size_t FindObjectIdInArray(const ZUN::CGrowableArray<ZUN::CObjectId>& ids, const ZUN::CObjectId& id);

// An (id, pointer) pair, the value of several id-keyed tables.
struct ObjectIdPair {
    ZUN::CObjectId key;
    void* value = nullptr;
};

template <typename V>
class SortedIdMap {
public:
    struct Entry {
        ZUN::CObjectId key;
        V value{};
    };

    size_t Count() const { return m_entries.Count(); }
    bool Empty() const { return m_entries.Empty(); }
    Entry* begin() { return m_entries.begin(); }
    Entry* end() { return m_entries.end(); }
    const Entry* begin() const { return m_entries.begin(); }
    const Entry* end() const { return m_entries.end(); }
    Entry& operator[](size_t i) { return m_entries[i]; }
    const Entry& operator[](size_t i) const { return m_entries[i]; }

    Entry* LowerBound(const ZUN::CObjectId& id)
    {
        return LowerBoundById(begin(), end(), id, [](const Entry& e) -> const ZUN::CObjectId& { return e.key; });
    }
    const Entry* LowerBound(const ZUN::CObjectId& id) const
    {
        return LowerBoundById(begin(), end(), id, [](const Entry& e) -> const ZUN::CObjectId& { return e.key; });
    }
    // The entry whose key equals the id, else end() (never a neighbour).
    Entry* Find(const ZUN::CObjectId& id)
    {
        Entry* e = LowerBound(id);
        return e != end() && e->key.IsEqual(id) ? e : end();
    }
    const Entry* Find(const ZUN::CObjectId& id) const
    {
        const Entry* e = LowerBound(id);
        return e != end() && e->key.IsEqual(id) ? e : end();
    }
    V* Get(const ZUN::CObjectId& id)
    {
        Entry* e = Find(id);
        return e != end() ? &e->value : nullptr;
    }
    const V* Get(const ZUN::CObjectId& id) const
    {
        const Entry* e = Find(id);
        return e != end() ? &e->value : nullptr;
    }
    bool Contains(const ZUN::CObjectId& id) const { return Find(id) != end(); }

    // Overwrites the value of an existing key (false) or inserts at the sorted place (true).
    // The entry is null when the storage could not grow.
    std::pair<Entry*, bool> InsertOrAssign(const ZUN::CObjectId& id, V value)
    {
        Entry* at = LowerBound(id);
        if (at != end() && at->key.IsEqual(id)) {
            at->value = std::move(value);
            return {at, false};
        }
        Entry* e = m_entries.InsertAt(size_t(at - begin()), Entry{id, std::move(value)});
        return {e, e != nullptr};
    }
    bool Erase(const ZUN::CObjectId& id)
    {
        Entry* e = Find(id);
        if (e == end()) return false;
        m_entries.RemoveAt(size_t(e - begin()));
        return true;
    }
    void Clear() { m_entries.Clear(); }
    void Destroy() { m_entries.Destroy(); }
    bool Reserve(size_t n) { return m_entries.Reserve(n); }

private:
    ZUN::CGrowableArray<Entry> m_entries;
};

// A sorted table keyed by 32-bit unsigned keys.
template <typename V>
class SortedKeyMap {
public:
    struct Entry {
        uint32_t key;
        V value{};
    };

    size_t Count() const { return m_entries.Count(); }
    Entry* begin() { return m_entries.begin(); }
    Entry* end() { return m_entries.end(); }
    const Entry* begin() const { return m_entries.begin(); }
    const Entry* end() const { return m_entries.end(); }

    Entry* LowerBound(uint32_t key)
    {
        Entry* first = begin();
        size_t count = Count();
        while (count > 0) {
            size_t half = count / 2;
            if (first[half].key < key) {
                first += half + 1;
                count -= half + 1;
            } else {
                count = half;
            }
        }
        return first;
    }
    Entry* Find(uint32_t key)
    {
        Entry* e = LowerBound(key);
        return e != end() && e->key == key ? e : end();
    }
    // Overwrites an equal key's value (false) or inserts (true); null entry when out of memory.
    std::pair<Entry*, bool> Insert(uint32_t key, V value)
    {
        Entry* at = LowerBound(key);
        if (at != end() && at->key == key) {
            at->value = std::move(value);
            return {at, false};
        }
        Entry* e = m_entries.InsertAt(size_t(at - begin()), Entry{key, std::move(value)});
        return {e, e != nullptr};
    }
    // The key's value, inserted default-valued when absent (null when out of memory).
    V* GetOrInsert(uint32_t key)
    {
        Entry* at = LowerBound(key);
        if (at != end() && at->key == key) return &at->value;
        Entry* e = m_entries.InsertAt(size_t(at - begin()), Entry{key, V{}});
        return e ? &e->value : nullptr;
    }
    void Clear() { m_entries.Clear(); }

private:
    ZUN::CGrowableArray<Entry> m_entries;
};
