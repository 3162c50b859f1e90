// Per-participant tables of the event containers and results (participant -> driver,
// participant -> configuration): a growable array kept in ParticipantId order and
// searched by lower bound, so a look-up during a race allocates nothing.
#pragma once
#include <algorithm>
#include <utility>

#include "game/gamedata/results/ParticipantId.h"
#include "libs/genericlib/GrowableArray.h"

namespace GameData {

template <typename V>
class ParticipantMap {
public:
    struct Entry {
        ParticipantId key;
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

    const Entry* LowerBound(const ParticipantId& key) const
    {
        return std::lower_bound(begin(), end(), key,
                                [](const Entry& e, const ParticipantId& k) { return e.key.IsLess(k); });
    }
    Entry* LowerBound(const ParticipantId& key)
    {
        return const_cast<Entry*>(static_cast<const ParticipantMap*>(this)->LowerBound(key));
    }
    // The entry whose key is the same participant (neither is less), else null.
    const Entry* Find(const ParticipantId& key) const
    {
        const Entry* e = LowerBound(key);
        return e != end() && !key.IsLess(e->key) ? e : nullptr;
    }
    Entry* Find(const ParticipantId& key)
    {
        return const_cast<Entry*>(static_cast<const ParticipantMap*>(this)->Find(key));
    }
    V* Get(const ParticipantId& key)
    {
        Entry* e = Find(key);
        return e ? &e->value : nullptr;
    }
    const V* Get(const ParticipantId& key) const
    {
        const Entry* e = Find(key);
        return e ? &e->value : nullptr;
    }

    // Overwrites the value of a participant already present (false) or inserts it at its
    // place (true). The entry is null when the storage could not grow.
    std::pair<Entry*, bool> InsertOrAssign(const ParticipantId& key, V value)
    {
        Entry* at = LowerBound(key);
        if (at != end() && !key.IsLess(at->key)) {
            at->value = std::move(value);
            return {at, false};
        }
        Entry* e = m_entries.InsertAt(size_t(at - begin()), Entry{key, std::move(value)});
        return {e, e != nullptr};
    }
    bool Erase(const ParticipantId& key)
    {
        Entry* e = Find(key);
        if (!e) return false;
        m_entries.RemoveAt(size_t(e - begin()));
        return true;
    }
    void Clear() { m_entries.Clear(); }
    bool Reserve(size_t n) { return m_entries.Reserve(n); }

private:
    ZUN::CGrowableArray<Entry> m_entries;
};

} // namespace GameData
